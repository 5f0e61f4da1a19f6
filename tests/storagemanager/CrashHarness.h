#pragma once
// A child process that saves the progress record over and over through the store, for the
// crash-safety tests. Record v has coins = v and a name whose length and letters follow v, so a
// file mixed from two records is caught.
#include <sys/types.h>

#include <optional>
#include <string>

namespace storagetest {

[[nodiscard]] std::string NameFor(int value);
// Saves records first, first + 1, ... for ever; after each save returns, writes the value as
// 4 bytes to reportFd (when >= 0). Never returns in the child; returns its id in the parent.
pid_t StartSavingChild(int first, int reportFd, int (*beforeLoop)() = nullptr);
// Waits for the child; true when SIGKILL ended it.
bool WaitKilled(pid_t child);
// The value of the stored record as a fresh store reads it; none when the file did not load
// whole (a fresh record came instead, or the name does not match the coins).
[[nodiscard]] std::optional<int> StoredValue();

}  // namespace storagetest
