/*
 * Forks a child that saves numbered records without end, waits for its death and reads back what
 * is on disk. StoredValue must run after WaitKilled, when the child can no longer write.
 */
#include "tests/storagemanager/CrashHarness.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>

#include "storagemanager/StorageManager.h"
#include "tests/storagemanager/StorageRecords.h"

namespace storagetest {

std::string NameFor(int value) {
  // Value 1000 gives 3000 letters 'm', so neighbouring records differ in length.
  return std::string(static_cast<size_t>(2000 + value % 9973), static_cast<char>('a' + value % 26));
}

pid_t StartSavingChild(int first, int reportFd, int (*beforeLoop)()) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  // Runs in the child alone, so whatever it arms leaves the parent untouched.
  if (beforeLoop) beforeLoop();
  for (int v = first;; ++v) {
    DuzeData d;
    d.coins = v;
    d.name = NameFor(v);
    vexa::StorageManager::Set(std::move(d), true);
    if (reportFd >= 0) {
      const int32_t value = v;
      // _exit skips the exit handlers inherited from the parent.
      if (::write(reportFd, &value, sizeof value) != sizeof value) ::_exit(3);
    }
  }
}

bool WaitKilled(pid_t child) {
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return false;
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

std::optional<int> StoredValue() {
  // Drops the records held in memory, so Data has to read the file.
  vexa::StorageManager::ResetForTests();
  Hooks().clear();
  const std::shared_ptr<DuzeData> d = vexa::StorageManager::Data<DuzeData>();
  const bool fresh = !Hooks().empty() && Hooks().front() == "DuzeData.OnCreateNew";
  if (!d || fresh) return std::nullopt;
  if (d->name != NameFor(d->coins)) return std::nullopt;
  return d->coins;
}

}  // namespace storagetest
