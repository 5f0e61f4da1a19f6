/*
 * Takes over the process's write and rename calls and passes them on to the real ones until a
 * crash point is armed. ArmCrash sets plain globals that both wrappers read; the armed write
 * either dies part way or arms the next rename, which dies before or after the real call.
 */
#include "tests/storagemanager/CrashPoints.h"

#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>

namespace storagetest {

namespace {
CrashPoint g_point = CrashPoint::None;
int g_countdown = 0;  // file writes still to pass before the armed one
size_t g_bytes = 0;
bool g_renameArmed = false;

[[noreturn]] void Die() {
  ::kill(::getpid(), SIGKILL);
  ::_exit(99);
}

using WriteFn = ssize_t (*)(int, const void*, size_t);
using RenameFn = int (*)(const char*, const char*);
WriteFn RealWrite() {
  // RTLD_NEXT finds the definition after this one, so the wrapper does not call itself.
  static WriteFn fn = reinterpret_cast<WriteFn>(::dlsym(RTLD_NEXT, "write"));
  return fn;
}
RenameFn RealRename() {
  static RenameFn fn = reinterpret_cast<RenameFn>(::dlsym(RTLD_NEXT, "rename"));
  return fn;
}
}  // namespace

void ArmCrash(CrashPoint point, int fileWrite, size_t bytes) {
  g_point = point;
  g_countdown = fileWrite;
  g_bytes = bytes;
  g_renameArmed = false;
}

}  // namespace storagetest

using storagetest::CrashPoint;

extern "C" ssize_t write(int fd, const void* buf, size_t n) {
  using namespace storagetest;
  if (g_point == CrashPoint::None || fd <= 2) return RealWrite()(fd, buf, n);
  // A countdown of 3 lets writes 0, 1 and 2 through and catches the fourth.
  if (g_countdown > 0) {
    --g_countdown;
    return RealWrite()(fd, buf, n);
  }
  if (g_point == CrashPoint::PartialWrite) {
    (void)RealWrite()(fd, buf, std::min(n, g_bytes));
    Die();
  }
  g_renameArmed = true;  // the data of the armed write is complete; the rename decides
  return RealWrite()(fd, buf, n);
}

extern "C" int rename(const char* from, const char* to) {
  using namespace storagetest;
  if (!g_renameArmed) return RealRename()(from, to);
  if (g_point == CrashPoint::BeforeRename) Die();
  const int result = RealRename()(from, to);
  Die();
  return result;
}
