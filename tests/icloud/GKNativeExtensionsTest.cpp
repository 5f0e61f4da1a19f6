/*
 * Checks the callback bridge of GKNativeExtensions by playing the native side: a test starts a
 * request, then calls the matching completion function with native records or bytes. A request
 * stores its callback and sets the running flag of its kind, which the completion clears; a second
 * request meanwhile is answered at once with false or none. Flags and callbacks are static, so
 * tests would share them without a reset.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "icloud/GKNativeExtensions.h"

namespace {

using namespace vexa;
using GK = GKNativeExtensions;

class GKNativeExtensionsTest : public ::testing::Test {
 protected:
  // Static state outlives a fixture, so it is cleared both before and after a test; the second
  // reset also drops callbacks that refer to locals of a finished test.
  void SetUp() override { GK::Reset(); }
  void TearDown() override { GK::Reset(); }
  eng::LogCapture log;
};

TEST_F(GKNativeExtensionsTest, OneRequestOfAKindAtATime) {
  int calls = 0;
  std::optional<GK::Records> got;
  GK::GKFetchSavedGames([&](std::optional<GK::Records> r) {
    ++calls;
    got = std::move(r);
  });
  EXPECT_TRUE(GK::isRunningFetchGames);
  EXPECT_TRUE(log.Contains("GKFetchSavedGames"));
  bool refused = false;
  // The refused callback runs inside this call with none, and the first one stays waiting, so
  // calls is still 0.
  GK::GKFetchSavedGames([&](std::optional<GK::Records> r) { refused = !r; });
  EXPECT_TRUE(refused);
  EXPECT_EQ(calls, 0);

  const GK::NativeRecord records[] = {{"phone", "slot1", 12.5}, {"pad", "slot2", 3.0}};
  GK::fetchSavesCompleteCalled(records, 2);
  EXPECT_FALSE(GK::isRunningFetchGames);
  ASSERT_EQ(calls, 1);
  ASSERT_TRUE(got);
  ASSERT_EQ(got->size(), 2u);
  EXPECT_EQ((*got)[1].name, "slot2");
  EXPECT_TRUE(log.Contains("fetchSavesCompleteCalled:2"));
  EXPECT_TRUE(log.Contains("Cloud save:deviceName: phone, name: slot1, modificationDate: 12.5"));
}

TEST_F(GKNativeExtensionsTest, RefusalsOfEachKind) {
  // Starting from true shows that the callback really ran, since a dropped one would leave it
  // unchanged. The first call, with a null callback, still takes the turn for its kind.
  bool boolResult = true;
  GK::GKDeleteGame("a", nullptr);
  GK::GKDeleteGame("a", [&](bool ok) { boolResult = ok; });
  EXPECT_FALSE(boolResult);

  boolResult = true;
  GK::GKResolveConflicts({{"d", "n", 1.0}}, {1, 2}, nullptr);
  GK::GKResolveConflicts({}, {}, [&](bool ok) { boolResult = ok; });
  EXPECT_FALSE(boolResult);

  bool noneGiven = false;
  GK::GKSaveGame({1}, "slot", nullptr);
  EXPECT_TRUE(log.Contains("SaveName: slot"));
  GK::GKSaveGame({1}, "slot", [&](std::optional<SavedGameDataGameCenter> r) { noneGiven = !r; });
  EXPECT_TRUE(noneGiven);

  noneGiven = false;
  GK::GKLoadGame({"d", "slot", 0.0}, nullptr);
  EXPECT_TRUE(log.Contains("GKLoadGame: slot"));
  GK::GKLoadGame({"d", "slot", 0.0}, [&](std::optional<std::vector<uint8_t>> b) { noneGiven = !b; });
  EXPECT_TRUE(noneGiven);

  bool conflictNone = false;
  GK::GKInit(nullptr, nullptr);
  EXPECT_TRUE(GK::isInited);
  GK::GKInit([&](std::optional<GK::Records> r) { conflictNone = !r; }, nullptr);
  EXPECT_TRUE(conflictNone);
}

TEST_F(GKNativeExtensionsTest, CompletionsClearTheFlagAndPassTheResult) {
  std::optional<std::vector<uint8_t>> loaded;
  GK::GKLoadGame({"d", "slot", 0.0}, [&](std::optional<std::vector<uint8_t>> b) { loaded = std::move(b); });
  const uint8_t data[] = {9, 8, 7};
  GK::loadCompleteCalled(data, 3);
  EXPECT_FALSE(GK::isRunningLoadGame);
  EXPECT_EQ(loaded, (std::vector<uint8_t>{9, 8, 7}));
  // The load callback is still held after its first completion, so this second answer reaches it
  // and replaces the three bytes with none.
  GK::loadCompleteCalled(nullptr, 4);  // a broken native answer gives no bytes
  EXPECT_FALSE(loaded);

  // A save completion with nothing waiting is only logged; a missing record passes none.
  GK::saveCompleteCalled(nullptr);
  EXPECT_TRUE(log.Contains("Save complete called but there's no callback registered yet."));
  bool none = false;
  GK::GKSaveGame({1}, "slot", [&](std::optional<SavedGameDataGameCenter> r) { none = !r; });
  GK::saveCompleteCalled(nullptr);
  EXPECT_TRUE(none);
  EXPECT_FALSE(GK::isRunningSaveGame);

  // Notifications clear no flag.
  std::optional<GK::Records> conflicts;
  GK::GKInit([&](std::optional<GK::Records> r) { conflicts = std::move(r); }, nullptr);
  GK::GKFetchSavedGames(nullptr);
  const GK::NativeRecord rec[] = {{"phone", "slot1", 1.0}};
  GK::conflictCallbackCalled(rec, 1);
  EXPECT_TRUE(GK::isRunningFetchGames);
  EXPECT_TRUE(log.Contains("conflictCallbackCalled Length:1"));
  ASSERT_TRUE(conflicts);
  EXPECT_EQ(conflicts->size(), 1u);
  GK::modifiedCallbackCalled(rec);
  EXPECT_TRUE(log.Contains("modifiedCallbackCalled "));
  // Lines were logged after the save notice, yet it is still the last one of type Message, so
  // those carry another type.
  EXPECT_EQ(log.Texts(eng::LogType::Message).back(),
            "Save complete called but there's no callback registered yet.");
}

}  // namespace
