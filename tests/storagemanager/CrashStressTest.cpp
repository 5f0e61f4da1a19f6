// Kills a child that saves in a loop at random moments; the stored record must always load whole
// and be the last one the child finished or the one it was writing, and the next start must
// leave no temporary file of the killed save behind. Bounded in count and time.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <thread>

#include "core/PathHelper.h"
#include "tests/storagemanager/CrashFixture.h"

namespace {

using namespace storagetest;

using CrashStressTest = CrashFixture;

// Temporary files of the atomic writer in the documents folder.
int Temporaries(const std::string& folder) {
  int n = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    n += entry.path().filename().string().rfind(".DuzeData.tmp", 0) == 0;
  return n;
}

TEST_F(CrashStressTest, RandomKillsNeverLeaveATornRecord) {
  constexpr int kMaxRounds = 150;
  constexpr auto kBudget = std::chrono::seconds(3);
  std::mt19937 random(20240611u);
  std::uniform_int_distribution<int> delayMicros(0, 4000);

  int value = 1;
  SaveRecord(value);
  const auto start = std::chrono::steady_clock::now();
  int rounds = 0;
  int savedBeforeReport = 0;
  int temporariesLeftByKills = 0;
  const std::string documents = vexa::PathHelper::Documents();
  while (rounds < kMaxRounds && std::chrono::steady_clock::now() - start < kBudget) {
    ++rounds;
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = StartSavingChild(value + 1, fds[1]);
    ASSERT_GT(child, 0);
    ::close(fds[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
    ::kill(child, SIGKILL);
    ASSERT_TRUE(WaitKilled(child));

    int last = value;  // the last record the child reported as saved
    for (int32_t v; ::read(fds[0], &v, sizeof v) == static_cast<ssize_t>(sizeof v);) last = v;
    ::close(fds[0]);

    temporariesLeftByKills += Temporaries(documents);
    const std::optional<int> stored = StoredValue();  // the next start
    ASSERT_EQ(Temporaries(documents), 0)
        << "round " << rounds << ": a temporary file outlived the next start";
    ASSERT_TRUE(stored) << "round " << rounds << ": the record did not load whole";
    ASSERT_TRUE(*stored == last || *stored == last + 1)
        << "round " << rounds << ": stored " << *stored << ", last finished " << last;
    savedBeforeReport += *stored == last + 1;
    value = *stored;
  }
  EXPECT_GT(rounds, 10);
  RecordProperty("rounds", rounds);
  RecordProperty("savedBeforeReport", savedBeforeReport);
  RecordProperty("temporariesLeftByKills", temporariesLeftByKills);
}

}  // namespace
