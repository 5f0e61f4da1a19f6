/*
 * Kills a saving child at chosen points of a save and checks that the stored record is exactly the
 * old or the new one. The cases run in a chain, each starting from the value the one before left
 * on disk.
 */
#include <filesystem>

#include "core/PathHelper.h"
#include "tests/storagemanager/CrashFixture.h"
#include "tests/storagemanager/CrashPoints.h"

namespace {

using namespace storagetest;

using CrashSafetyTest = CrashFixture;

TEST_F(CrashSafetyTest, InterruptedWriteLeavesTheOldOrTheNewRecord) {
  struct Case {
    CrashPoint point;
    int save;      // which of the child's saves is interrupted
    size_t bytes;  // for a partial write
    bool expectNew;
  };
  const Case cases[] = {
      {CrashPoint::PartialWrite, 0, 0, false}, {CrashPoint::PartialWrite, 0, 1, false},
      {CrashPoint::PartialWrite, 3, 7, false}, {CrashPoint::PartialWrite, 2, 150, false},
      {CrashPoint::BeforeRename, 0, 0, false}, {CrashPoint::BeforeRename, 4, 0, false},
      {CrashPoint::AfterRename, 1, 0, true},
  };
  int value = 1000;
  SaveRecord(value);
  for (const Case& c : cases) {
    // Static because a lambda passed as a plain function pointer cannot capture; the child gets
    // its copy at the fork.
    static Case current;
    current = c;
    // With -1 no reports are written, which would otherwise count as file writes.
    const pid_t child = StartSavingChild(value + 1, -1, [] {
      ArmCrash(current.point, current.save, current.bytes);
      return 0;
    });
    ASSERT_GT(child, 0);
    ASSERT_TRUE(WaitKilled(child)) << static_cast<int>(c.point) << "@" << c.save;
    // Save k writes value + 1 + k, so from 1009 the last case, save 1 with its rename done, leaves
    // 1011.
    const int expected = value + c.save + (c.expectNew ? 1 : 0);
    EXPECT_EQ(StoredValue(), expected) << static_cast<int>(c.point) << "@" << c.save;
    EXPECT_FALSE(std::filesystem::exists(vexa::PathHelper::Documents() + "DuzeData.corrupt"));
    value = expected;
  }
}

}  // namespace
