/*
 * Loads and saves of Cloud_Android are played out against a scripted saved-games client, in a test
 * world where time moves by whole frames. A test queues an answer for a request kind, with a
 * delay, a status, missing data or a raised error, then starts the call, runs frames and checks
 * the task, the log, the recorded requests and the stored slot. Loading goes through a listing, an
 * open and a read; saving goes through an open and a commit. The last test reaches the same
 * plug-in through the Cloud facade.
 */
#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/services/GameServices.h"
#include "engine/testing/TestWorld.h"
#include "icloud/Cloud.h"
#include "icloud/Cloud_Android.h"

namespace {

using namespace vexa;
using eng::LogType;
using eng::SavedGameAnswer;
using Kind = eng::SavedGameRequestKind;
using Status = eng::SavedGameRequestStatus;
using Bytes = std::vector<uint8_t>;

Bytes B(std::string_view s) { return {s.begin(), s.end()}; }

// Frames of one second: the time limits count whole frames.
constexpr float kSecond = 1.f;

class CloudAndroidTest : public ::testing::Test {
 protected:
  // At one second a frame the default allows 200 seconds, far beyond the ten-second load limits,
  // so running out of frames points to a task that hangs.
  template <class T>
  bool RunUntilDone(const eng::Task<T>& task, int maxFrames = 200) {
    return world.RunUntil([&] { return task.IsCompleted(); }, maxFrames, kSecond);
  }
  bool Logged(std::string_view text) { return world.log().Contains(LogType::Message, text); }

  // The order of these members matters: services and client are references taken out of the world,
  // so the world is built first. Destruction runs backwards, so the plug-in goes before the world.
  eng::testing::TestWorld world;
  eng::GameServices& services = eng::GameServices::Of(world.world());
  eng::SavedGamesClient& client = services.client();
  Cloud_Android cloud;
};

// ---------------------------------------------------------------- GetData

TEST_F(CloudAndroidTest, GetDataGivesStoredBytesOnlyAboveFiveBytes) {
  struct Case {
    std::optional<std::string> stored;  // none: the read delivers no bytes
    bool expectBytes;
    const char* sizeText;
  };
  const Case cases[] = {
      {"123456", true, "Binary size: 6"},
      {"12345", false, "Binary size: 5"},
      {"", false, "Binary size: 0"},
      {std::nullopt, false, "Binary size: !NULL!"},
  };
  for (const Case& c : cases) {
    // A world of its own for each row keeps queued answers and log lines apart; one row's "empty
    // save file" line would otherwise satisfy the next.
    eng::testing::TestWorld w;
    auto& cl = eng::GameServices::Of(w.world()).client();
    // The slot exists even in the row without bytes, so the open succeeds there and it is the read
    // that comes back without data.
    cl.Store("cloudData", c.stored ? B(*c.stored) : Bytes{}, "desc");
    if (!c.stored) cl.QueueAnswer(Kind::Read, SavedGameAnswer::After(1).WithoutData());
    Cloud_Android android;
    auto task = android.GetData();
    ASSERT_TRUE(w.RunUntil([&] { return task.IsCompleted(); }, 50, kSecond));
    const auto result = task.GetResult();
    // The limit is exclusive: six bytes are handed out, while five are read successfully but then
    // treated as an empty save.
    EXPECT_EQ(result.has_value(), c.expectBytes) << c.sizeText;
    if (c.expectBytes) {
      EXPECT_EQ(*result, B(*c.stored));
    } else {
      EXPECT_TRUE(w.log().Contains("[LOADGAME] Google data load resulted an empty save file!"));
    }
    EXPECT_TRUE(w.log().Contains(std::string("[LOADGAME] Retrieve binary succeded. ") + c.sizeText));
  }
}

TEST_F(CloudAndroidTest, GetDataLogsTheListingTheOpenAndItsMetadata) {
  client.Store("cloudData", B("saved progress"), "my save");
  client.Store("other", B("x"));
  auto task = cloud.GetData();
  ASSERT_TRUE(RunUntilDone(task));
  EXPECT_EQ(task.GetResult(), B("saved progress"));
  const auto texts = world.log().Texts(LogType::Message);
  ASSERT_GE(texts.size(), 7u);
  EXPECT_EQ(texts[0], "Authenticated to GooglePlay. Checking save file.");
  EXPECT_EQ(texts[1], "All save file status: Success");
  EXPECT_EQ(texts[2], "Save file detected: cloudData");
  EXPECT_EQ(texts[3], "Save file detected: other");
  EXPECT_EQ(texts[4], "[LOADGAME] Save game request finished with status: Success cloudData");
  // Searching backwards from position 0 can match only at the start, so this is a prefix test that
  // leaves the last access time unchecked.
  EXPECT_EQ(texts[5].rfind("[LOADGAME] Loaded savedata parameters: name: cloudData, desc: my save, time: "
                           "00:00:00, lastaccess: ",
                           0),
            0u)
      << texts[5];
  // Network-only reads, last-known-good conflicts, always the slot "cloudData".
  ASSERT_EQ(client.requests().size(), 3u);
  EXPECT_EQ(client.requests()[0].source, eng::SavedGameDataSource::ReadNetworkOnly);
  EXPECT_EQ(client.requests()[1].source, eng::SavedGameDataSource::ReadNetworkOnly);
  EXPECT_EQ(client.requests()[1].name, "cloudData");
  EXPECT_EQ(client.requests()[1].strategy, eng::ConflictResolutionStrategy::UseLastKnownGood);
}

TEST_F(CloudAndroidTest, GetDataWithoutClientGivesNone) {
  services.SetSavedGamesAvailable(false);
  auto task = cloud.GetData();
  // No frame has run yet: without a client the load ends inside GetData, with none rather than an
  // error.
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_FALSE(task.GetResult());
  EXPECT_TRUE(Logged("[LOADGAME] Error while retrieving Google Save plugin!"));
}

TEST_F(CloudAndroidTest, GetDataErrorStatusesGiveNone) {
  struct Case {
    Kind kind;
    SavedGameAnswer answer;
    const char* log;
  };
  const Case cases[] = {
      {Kind::Open, SavedGameAnswer::After(1, Status::AuthenticationError),
       "[LOADGAME] Google Error while opening online data: AuthenticationError"},
      {Kind::Read, SavedGameAnswer::After(1, Status::InternalError),
       "[LOADGAME] Retrieve binary data error: InternalError"},
      // An open without metadata: the read of nothing is refused by the client.
      {Kind::Open, SavedGameAnswer::After(1).WithoutData(), "[LOADGAME] Loaded savedata is empty!"},
  };
  for (const Case& c : cases) {
    eng::testing::TestWorld w;
    auto& cl = eng::GameServices::Of(w.world()).client();
    // Seven bytes are above the size limit, so a result of none comes from the queued answer and
    // not from a save that is too small.
    cl.Store("cloudData", B("1234567"));
    cl.QueueAnswer(c.kind, c.answer);
    Cloud_Android android;
    auto task = android.GetData();
    ASSERT_TRUE(w.RunUntil([&] { return task.IsCompleted(); }, 50, kSecond));
    EXPECT_FALSE(task.GetResult()) << c.log;
    EXPECT_TRUE(w.log().Contains(LogType::Message, c.log)) << c.log;
  }
}

TEST_F(CloudAndroidTest, GetDataOpenTimesOutAfterTenSeconds) {
  client.QueueAnswer(Kind::Open, SavedGameAnswer::Never());
  auto task = cloud.GetData();
  world.Frame(kSecond);  // the listing answers
  // Counting starts after the listing's frame, since the listing is timed apart from the open. The
  // open then gets ten frames, and the load ends on exactly the tenth.
  const int start = world->clocks().frameCount;
  ASSERT_TRUE(RunUntilDone(task));
  EXPECT_EQ(world->clocks().frameCount - start, 10);
  EXPECT_FALSE(task.GetResult());
  EXPECT_TRUE(Logged("[LOADGAME] Google version open timeout!"));
}

TEST_F(CloudAndroidTest, OpenAndReadShareOneBudgetButTheListingHasItsOwn) {
  // Delays are in frames of one second. In the second row 4 + 5 = 9 fits the ten seconds; in the
  // third 5 + 5 = 10 still fits, so an answer at the limit counts. In the last the open is
  // accepted at 10, which leaves nothing for the read, so the read is what times out.
  struct Case {
    int listingFrames, openFrames, readFrames;
    bool expectBytes;
  };
  const Case cases[] = {
      {9, 9, 2, false},   // 9 + 2 > 10: the read times out
      {9, 4, 5, true},    // the listing's 9 s do not count
      {11, 5, 5, true},   // a listing that times out is only informative
      {1, 10, 1, false},  // the open at the limit, no time left for the read
  };
  for (const Case& c : cases) {
    eng::testing::TestWorld w;
    auto& cl = eng::GameServices::Of(w.world()).client();
    cl.Store("cloudData", B("1234567"));
    cl.QueueAnswer(Kind::FetchAll, SavedGameAnswer::After(c.listingFrames));
    cl.QueueAnswer(Kind::Open, SavedGameAnswer::After(c.openFrames));
    cl.QueueAnswer(Kind::Read, SavedGameAnswer::After(c.readFrames));
    Cloud_Android android;
    auto task = android.GetData();
    ASSERT_TRUE(w.RunUntil([&] { return task.IsCompleted(); }, 100, kSecond));
    EXPECT_EQ(task.GetResult().has_value(), c.expectBytes)
        << c.listingFrames << "/" << c.openFrames << "/" << c.readFrames;
    if (!c.expectBytes) {
      EXPECT_TRUE(w.log().Contains("[LOADGAME] Google version read timeout!"));
    }
    EXPECT_EQ(w.log().Contains("Fetching all saved games failed!"), c.listingFrames > 10);
  }
}

TEST_F(CloudAndroidTest, GetDataFailsWithTheClientsError) {
  client.QueueAnswer(Kind::Open, SavedGameAnswer::Raises("client broke"));
  auto task = cloud.GetData();
  // A raised error completes the task and comes out of GetResult, unlike an error status, which
  // gives none.
  ASSERT_TRUE(RunUntilDone(task));
  EXPECT_THROW(task.GetResult(), eng::InvalidOperation);
}

// ---------------------------------------------------------------- SaveData

TEST_F(CloudAndroidTest, SaveStartsAtOnceAndRefusesAnOverlappingSave) {
  // The result tells that the save was started, not that it is stored: the task is complete before
  // a frame has run. The end of the save shows in isSaveInProgress and in the log.
  auto first = cloud.SaveData(B("progress-1"));
  ASSERT_TRUE(first.IsCompleted());
  EXPECT_TRUE(first.GetResult());
  EXPECT_TRUE(cloud.isSaveInProgress());
  auto second = cloud.SaveData(B("progress-2"));
  ASSERT_TRUE(second.IsCompleted());
  EXPECT_FALSE(second.GetResult());

  world.Frame(kSecond);  // open answers, commit requested
  EXPECT_TRUE(cloud.isSaveInProgress());
  EXPECT_TRUE(Logged("[SAVEGAME] Open file status: Success"));
  world.Frame(kSecond);  // commit answers
  EXPECT_FALSE(cloud.isSaveInProgress());
  EXPECT_TRUE(Logged("[SAVEGAME] save status: Success"));
  ASSERT_NE(client.Find("cloudData"), nullptr);
  EXPECT_EQ(client.Find("cloudData")->bytes, B("progress-1"));
  EXPECT_EQ(client.Find("cloudData")->metadata.description.rfind("Save game time: ", 0), 0u);
}

TEST_F(CloudAndroidTest, SaveMetadataDecidesNameAndUpdatedFields) {
  struct Case {
    CloudMetadata metadata;
    const char* slot;
    bool description, playTime, cover;
  };
  // The two cases cover the fallbacks: a missing description gets a default one, an empty cover
  // counts as no cover, and an empty destination name means the slot "cloudData".
  CloudMetadata other;
  other.DestinationFileName = "other";
  other.PNGCover = Bytes{};
  CloudMetadata full;
  full.DestinationFileName = "";
  full.SaveFileDescription = "level 3";
  full.PlayTime = eng::TimeSpan::FromSeconds(90);
  full.PNGCover = B("png");
  const Case cases[] = {
      {other, "other", true, false, false},
      {full, "cloudData", true, true, true},
  };
  for (const Case& c : cases) {
    eng::testing::TestWorld w;
    auto& cl = eng::GameServices::Of(w.world()).client();
    Cloud_Android android;
    EXPECT_TRUE(android.SaveData(B("bytes"), std::make_shared<CloudMetadata>(c.metadata)).GetResult());
    w.Frames(2, kSecond);
    // A save asks for no listing, so the open is request 0 and the commit, which carries the
    // metadata update, is request 1.
    ASSERT_EQ(cl.requests().size(), 2u);
    EXPECT_EQ(cl.requests()[0].name, c.slot);
    const auto& update = *cl.requests()[1].update;
    EXPECT_EQ(update.description.has_value(), c.description);
    EXPECT_EQ(update.playedTime.has_value(), c.playTime);
    EXPECT_EQ(update.pngCoverImage.has_value(), c.cover);
    if (c.metadata.SaveFileDescription) {
      EXPECT_EQ(update.description, *c.metadata.SaveFileDescription);
    }
    EXPECT_EQ(cl.Find(c.slot)->bytes, B("bytes"));
  }
}

TEST_F(CloudAndroidTest, SaveWithoutClientOrAfterFailedOpenReleasesTheFlag) {
  services.SetSavedGamesAvailable(false);
  EXPECT_FALSE(cloud.SaveData(B("x")).GetResult());
  EXPECT_FALSE(cloud.isSaveInProgress());
  EXPECT_TRUE(Logged("[SAVEGAME] Error while retrieving Google Save plugin!"));

  services.SetSavedGamesAvailable(true);
  client.QueueAnswer(Kind::Open, SavedGameAnswer::After(1, Status::TimeoutError));
  // The save reports true because its open was requested; the failure arrives a frame later and
  // shows in the log and the cleared flag.
  EXPECT_TRUE(cloud.SaveData(B("x")).GetResult());
  world.Frame(kSecond);
  EXPECT_TRUE(Logged("[SAVEGAME] Open file status: TimeoutError"));
  EXPECT_FALSE(cloud.isSaveInProgress());
  EXPECT_EQ(client.requests().size(), 1u);  // no commit
}

TEST_F(CloudAndroidTest, SaveThatRaisesWhileStartingReleasesTheFlag) {
  client.QueueAnswer(Kind::Open, SavedGameAnswer::Raises("no open"));
  auto task = cloud.SaveData(B("x"));
  // The error raised by the open is carried in the task instead of being thrown out of SaveData.
  EXPECT_TRUE(task.IsFaulted());
  (void)task.Exception();
  EXPECT_FALSE(cloud.isSaveInProgress());
  EXPECT_TRUE(cloud.SaveData(B("y")).GetResult());
}

TEST_F(CloudAndroidTest, UnansweredSaveIsReleasedAfterSixtySecondsAndItsLateAnswerIsDropped) {
  // Seconds run from here: the open would answer at 70, the save is given up at 60, and at 59 it
  // still blocks another one.
  client.QueueAnswer(Kind::Open, SavedGameAnswer::After(70));
  EXPECT_TRUE(cloud.SaveData(B("stale")).GetResult());
  world.Frames(59, kSecond);
  EXPECT_TRUE(cloud.isSaveInProgress());
  EXPECT_FALSE(cloud.SaveData(B("refused")).GetResult());
  world.Frame(kSecond);
  EXPECT_FALSE(cloud.isSaveInProgress());
  EXPECT_TRUE(Logged("[SAVEGAME] No answer to the cloud save; giving it up."));

  // A newer save goes through; the old open's answer then arrives and must change nothing.
  client.QueueAnswer(Kind::Open, SavedGameAnswer::After(1));
  // The fresh save starts at 60, opens at 61 and commits at 81. The slow commit keeps it running
  // when the stale open answers at 70, so at 72 a flag cleared by the wrong save would show; ten
  // more frames reach 82.
  client.QueueAnswer(Kind::Commit, SavedGameAnswer::After(20));
  EXPECT_TRUE(cloud.SaveData(B("fresh")).GetResult());
  world.Frames(12, kSecond);              // the stale open answers at 70 s
  EXPECT_TRUE(cloud.isSaveInProgress());  // still the fresh save's turn
  world.Frames(10, kSecond);
  EXPECT_FALSE(cloud.isSaveInProgress());
  EXPECT_EQ(client.Find("cloudData")->bytes, B("fresh"));
  size_t commits = 0;
  // Adds 1 for a commit and 0 for other kinds. A stale open that went on would have made a second
  // commit.
  for (const auto& r : client.requests()) commits += r.kind == Kind::Commit;
  EXPECT_EQ(commits, 1u);
}

// ---------------------------------------------------------------- the facade

TEST_F(CloudAndroidTest, FacadeUsesTheDevicePluginHeadless) {
  Cloud::ResetPlugin();
  EXPECT_NE(dynamic_cast<Cloud_Android*>(&Cloud::plugin()), nullptr);
  Cloud::Init();
  EXPECT_TRUE(services.debugLogEnabled());

  Cloud::SetInt("k", 4);
  EXPECT_EQ(Cloud::GetInt("k"), 4);
  EXPECT_EQ(eng::PlayerPrefs::GetInt("k"), 4);

  client.Store("cloudData", B("abcdefg"));
  auto get = Cloud::GetData();
  ASSERT_TRUE(RunUntilDone(get));
  EXPECT_EQ(get.GetResult(), B("abcdefg"));

  auto save = Cloud::SaveData(B("new bytes"));
  EXPECT_TRUE(save.IsCompletedSuccessfully());
  world.Frames(2, kSecond);
  EXPECT_EQ(client.Find("cloudData")->bytes, B("new bytes"));

  // A listing that raises fails the whole load, while one that merely times out does not. No frame
  // is run before GetResult, so the task has already failed when GetData returns.
  client.QueueAnswer(Kind::FetchAll, SavedGameAnswer::Raises("listing broke"));
  auto failing = Cloud::GetData();
  EXPECT_THROW(failing.GetResult(), eng::InvalidOperation);
  Cloud::ResetPlugin();
}

}  // namespace
