#pragma once
// Crash points inside a whole-file write, for the crash-safety tests: the test executable
// wraps the write and rename calls of the process, and a process that arms a point kills itself
// with SIGKILL there. Disarmed, the wrappers pass straight through.
#include <sys/types.h>

#include <cstddef>

namespace storagetest {

enum class CrashPoint : int {
  None,
  PartialWrite,  // after `bytes` bytes of the data
  BeforeRename,  // the temporary file complete, the target untouched
  AfterRename,   // the target replaced
};

// Arms `point` for the `fileWrite`-th write (0-based) to a file (a descriptor above 2).
void ArmCrash(CrashPoint point, int fileWrite, size_t bytes = 0);

}  // namespace storagetest
