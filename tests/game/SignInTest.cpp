/*
 * Checks how the saved record is chosen at start and how it is sent to the cloud afterwards.
 * StartAuthentication runs as a task over simulated frames: it looks for a local record, waits for
 * the sign-in, asks the cloud for its copy if signed in, and installs the record with more
 * completions. Failures along that path must still end in a usable record. The upload tests swap
 * in a cloud plug-in whose saves finish when the test says so, which lets them look at the
 * in-progress flag in the middle of an upload. The controller keeps its state in statics, so tests
 * that loop over whole starts reset it for each case.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/services/GameServices.h"
#include "engine/task/CompletionSource.h"
#include "game/DuzeDataController.h"
#include "icloud/Cloud.h"
#include "icloud/ICloud.h"
#include "tests/game/GameFixture.h"
#include "tests/game/SavedProgressHelpers.h"
#include "tests/game/TestCloud.h"

namespace game {
namespace {

using eng::LogType;
using eng::SavedGameAnswer;
using eng::SignInAnswer;
using eng::SignInStatus;
using Kind = eng::SavedGameRequestKind;
using testing::Bytes;
using testing::LocalFileExists;
using testing::LocalText;
using testing::Record;
using testing::RecordBytes;
using testing::ToBytes;
using testing::WriteLocal;

class SignInTest : public testing::GameFixture {
 protected:
  eng::Task<> Start() { return DuzeDataController::StartAuthentication(); }
  // Frames of 0.5 s: the sign-in's wait is 20 of them.
  bool RunUntilDone(const eng::Task<>& task, int maxFrames = 200, float dt = 0.5f) {
    // Two hundred frames of 0.5 s are 100 simulated seconds, far beyond the ten-second wait, so a
    // false result means that the task is stuck.
    return world.RunUntil([&] { return task.IsCompleted(); }, maxFrames, dt);
  }
  // Rebuilds are counted from the exact log line, so clearing the log during a test would also
  // reset this count.
  size_t Rebuilds() {
    size_t n = 0;
    for (const std::string& text : world.log().Texts(LogType::Message)) n += text == "Rebuild started";
    return n;
  }

  // This refers to the services of the fixture's own world. Tests that build a TestWorld for each
  // case must ask that world for its services instead.
  eng::GameServices& services = eng::GameServices::Of(world.world());
};

// ---------------------------------------------------------------- merge

TEST_F(SignInTest, TheRecordWithMoreCompletionsWinsAndIsInstalled) {
  // The cloud copy wins only with strictly more completions: 7 beats 2, while 4 against 4 keeps
  // the local record. The unusable copies and the fetch without an answer fall back to the local
  // record in the same way as a lower count does.
  struct Case {
    const char* name;
    int32_t local;
    std::optional<int32_t> cloud;  // none: `cloudBytes` is stored as it is
    const char* cloudBytes;
    bool openNeverAnswers;
    bool cloudWins;
  } cases[] = {
      {"equal counts keep the local record", 4, 4, "", false, false},
      {"more in the cloud", 2, 7, "", false, true},
      {"fewer in the cloud", 7, 2, "", false, false},
      {"unparsable cloud bytes", 2, std::nullopt, "this is not a saved record", false, false},
      {"a cloud copy of five bytes", 2, std::nullopt, "{\"a\":", false, false},
      {"a cloud copy that is another JSON value", 2, std::nullopt, "[1, 2, 3]", false, false},
      {"a cloud copy with a member of the wrong kind", 2, std::nullopt, R"({"CompletedLevels":"nine"})",
       false, false},
      {"a cloud copy of another shape", 2, std::nullopt, R"({"CompletedLevels":{"n":9}})", false, false},
      {"the fetch times out", 2, 7, "", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::ResetGameStatics();  // each case in a world of its own
    eng::testing::TestWorld w;
    auto& client = eng::GameServices::Of(w.world()).client();
    WriteLocal(Record(c.local, "local"));
    client.Store("cloudData", c.cloud ? RecordBytes(Record(*c.cloud, "cloud")) : ToBytes(c.cloudBytes));
    // The stored copy has 7 completions against 2 and would win if it arrived, so a local winner
    // here shows that the fetch was given up. The sign-in itself still counts as successful.
    if (c.openNeverAnswers) client.QueueAnswer(Kind::Open, SavedGameAnswer::Never());

    auto task = Start();
    ASSERT_TRUE(w.RunUntil([&] { return task.IsCompleted(); }, 200, 0.5f));
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_TRUE(DuzeDataController::gameCenterLoggedIn);

    const auto current = DuzeDataController::currentDuzeData();
    ASSERT_TRUE(current);
    EXPECT_EQ(current, vexa::StorageManager::Data<DuzeData>())
        << "the current record is the store's live one";
    const char* winner = c.cloudWins ? "cloud" : "local";
    // The user id serves as a marker for the record's source, since Record is given "local" or
    // "cloud" as its second argument.
    EXPECT_EQ(current->UserID, winner);
    EXPECT_NE(LocalText().find(std::string("\"UserID\":\"") + winner + "\""), std::string::npos)
        << "the chosen record is written to the local file";
    // Rebuilt on installation: the completions earn the sensors.
    EXPECT_TRUE(current->CanUseMineralSensors);
    // Broken cloud data is an expected input, so it must not reach the log as an exception.
    EXPECT_EQ(w.log().Count(LogType::Exception), 0u);
  }
}

TEST_F(SignInTest, ARecordWithThreeCompletionsGainsBothAbilitiesInOneStart) {
  WriteLocal(Record(3, "local"));
  // The cancelled sign-in keeps the cloud out of the test, so both abilities must come from the
  // local record's three completions.
  services.QueueSignInAnswer(SignInAnswer::After(1, SignInStatus::Canceled));
  auto task = Start();
  ASSERT_TRUE(RunUntilDone(task));
  const auto current = DuzeDataController::currentDuzeData();
  EXPECT_TRUE(current->CanUseMineralSensors);
  EXPECT_TRUE(current->CanUseShield);
  EXPECT_EQ(Rebuilds(), 2u);
}

TEST_F(SignInTest, AFreshInstallNotSignedInMakesAndWritesANewRecord) {
  // With no local file and a failed sign-in there is nothing to choose from, so the start has to
  // make a record. It has zero completions, which earn neither ability.
  services.QueueSignInAnswer(SignInAnswer::After(2, SignInStatus::InternalError));
  auto task = Start();
  ASSERT_TRUE(RunUntilDone(task));
  EXPECT_TRUE(LocalFileExists()) << "written before the task completed";
  const auto current = DuzeDataController::currentDuzeData();
  ASSERT_TRUE(current);
  EXPECT_EQ(current->CompletedLevels, 0);
  EXPECT_FALSE(current->CanUseMineralSensors);
  EXPECT_FALSE(current->CanUseShield);
  EXPECT_EQ(current->UserID.size(), 36u);
  EXPECT_TRUE(world.log().Contains("Creating new user..."));
  EXPECT_EQ(Rebuilds(), 2u);
  EXPECT_FALSE(DuzeDataController::gameCenterLoggedIn);
  // Not signed in: the cloud is not asked.
  EXPECT_TRUE(services.client().requests().empty());
}

TEST_F(SignInTest, WritesTheTwoLoadLinesExactly) {
  // The two cases vary the local file and the sign-in answer together, so each line is seen once
  // with True and once with False, in that capitalised spelling.
  struct Case {
    bool local;
    SignInStatus status;
    const char* first;
    const char* second;
  } cases[] = {
      {true, SignInStatus::Success, "[LOADGAME] Has old local state: True",
       "[LOADGAME] GameCenter login successful: True"},
      {false, SignInStatus::Canceled, "[LOADGAME] Has old local state: False",
       "[LOADGAME] GameCenter login successful: False"},
  };
  for (const Case& c : cases) {
    testing::ResetGameStatics();  // each case in a world of its own
    eng::testing::TestWorld w;
    if (c.local) WriteLocal(Record(1, "local"));
    eng::GameServices::Of(w.world()).QueueSignInAnswer(SignInAnswer::After(1, c.status));
    auto task = Start();
    ASSERT_TRUE(w.RunUntil([&] { return task.IsCompleted(); }, 200, 0.5f));
    const auto texts = w.log().Texts(LogType::Message);
    size_t at = 0;
    while (at < texts.size() && texts[at] != c.first) ++at;
    // The search stops at the end of the list if the first line is absent, so this check covers
    // both a missing first line and one with nothing after it. It has to be an ASSERT because the
    // next line indexes with at + 1.
    ASSERT_LT(at + 1, texts.size()) << c.first;
    EXPECT_EQ(texts[at + 1], c.second);
  }
}

TEST_F(SignInTest, AFetchThatRaisesIsLoggedAndKeepsTheLocalRecord) {
  WriteLocal(Record(2, "local"));
  services.client().Store("cloudData", RecordBytes(Record(7, "cloud")));
  // The cloud copy would win with 7 completions against 2, so keeping "local" shows that the error
  // ended the fetch. The task must complete normally all the same, with the error going to the
  // log.
  services.client().QueueAnswer(Kind::FetchAll, SavedGameAnswer::Raises("the client is broken"));
  auto task = Start();
  ASSERT_TRUE(RunUntilDone(task));
  EXPECT_TRUE(task.IsCompletedSuccessfully());
  EXPECT_EQ(DuzeDataController::currentDuzeData()->UserID, "local");
  EXPECT_TRUE(world.log().Contains(LogType::Exception, "the client is broken"));
}

// ---------------------------------------------------------------- the sign-in's wait

TEST_F(SignInTest, TheWaitEndsWithASuccessOrAfterTenSeconds) {
  struct Case {
    const char* name;
    SignInAnswer answer;
    // Only a success ends the wait early. A failure or a cancellation in frame 3 still lasts the
    // full ten seconds, which is 20 frames of 0.5 s, the same as no answer at all.
    int64_t loggedInFrame;  // the frame in which the load lines are written
    bool signedIn;
  } cases[] = {
      {"answering at frame 10", SignInAnswer::After(10), 10, true},
      {"answering inside the call", SignInAnswer::After(0), 0, true},
      {"failing", SignInAnswer::After(3, SignInStatus::InternalError), 20, false},
      {"cancelled", SignInAnswer::After(3, SignInStatus::Canceled), 20, false},
      {"never", SignInAnswer::Never(), 20, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::ResetGameStatics();  // each case in a world of its own
    eng::testing::TestWorld w;
    auto& gs = eng::GameServices::Of(w.world());
    gs.QueueSignInAnswer(c.answer);
    w.Frame(0.5f);  // frame 1: a delta is known from here on
    // Frame numbers are compared relative to this one, because the world has already run a frame.
    const int64_t start = w->clocks().frameCount;
    auto task = Start();
    // The activation and the single request are checked before another frame runs, so both happen
    // inside the call to Start.
    EXPECT_EQ(gs.activationCount(), 1);
    ASSERT_EQ(gs.signInRequests().size(), 1u);
    int64_t logged = -1;
    for (int i = 0; i < 100 && !task.IsCompleted(); ++i) {
      // The log is searched before each frame is run, so the number noted is that of the frame
      // which wrote the line. An answer given inside the call is found on the first pass and gives
      // 0.
      if (logged < 0 && w.log().Contains("[LOADGAME] GameCenter login successful"))
        logged = w->clocks().frameCount;
      w.Frame(0.5f);
    }
    // The task can complete in the very frame that writes the line, and the loop then ends before
    // looking again. Without this second look the result would stay at -1.
    if (logged < 0 && w.log().Contains("[LOADGAME] GameCenter login successful"))
      logged = w->clocks().frameCount;
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(logged - start, c.loggedInFrame);
    EXPECT_EQ(DuzeDataController::gameCenterLoggedIn, c.signedIn);
  }
}

TEST_F(SignInTest, ASignInThatNeverAnswersCostsTenSecondsAtAnyFrameRate) {
  // The steps range from 60 frames a second to one frame every three seconds, so a wait counted in
  // frames instead of time would fail.
  for (float dt : {1.f / 60.f, 0.02f, 0.3f, 3.f}) {
    SCOPED_TRACE(dt);
    testing::ResetGameStatics();  // each case in a world of its own
    eng::testing::TestWorld w;
    eng::GameServices::Of(w.world()).QueueSignInAnswer(SignInAnswer::Never());
    w.Frame(dt);
    auto task = Start();
    int frames = 0;
    while (!task.IsCompleted() && frames < 10000) {
      w.Frame(dt);
      ++frames;
    }
    ASSERT_TRUE(task.IsCompleted());
    const double waited = frames * static_cast<double>(dt);
    // The wait ends on the first frame that reaches ten seconds, so it may run over by less than
    // one frame. Steps of 0.3 s need 34 frames, or 10.2 s, and steps of 3 s need 4 frames, or 12
    // s. The small margin absorbs float rounding in the summed deltas.
    EXPECT_GE(waited, 10.0 - 1e-3);
    EXPECT_LT(waited, 10.0 + dt + 1e-3);
  }
}

// ---------------------------------------------------------------- upload

// A cloud plug-in whose saves wait for the test.
class HeldCloud : public testing::TestCloudBase {
 public:
  // The bytes are recorded before the raise, so a refused save still counts in saves. The function
  // is not a coroutine, so the exception leaves the call itself instead of arriving through the
  // task. Each accepted save gets a fresh source, and pending therefore belongs to the latest one.
  eng::Task<bool> SaveData(Bytes data, std::shared_ptr<const vexa::CloudMetadata>) override {
    saves.push_back(std::move(data));
    if (raise) throw eng::InvalidOperation("the save cannot start");
    pending = eng::CompletionSource<bool>();
    return pending.Task();
  }

  std::vector<Bytes> saves;
  eng::CompletionSource<bool> pending;
  bool raise = false;
};

class UploadTest : public testing::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    auto plugin = std::make_unique<HeldCloud>();
    // The plug-in's ownership moves to Cloud on the next line, so the raw pointer is taken first.
    // It is valid only while that plug-in stays installed.
    cloud = plugin.get();
    vexa::Cloud::ResetPlugin(std::move(plugin));
  }
  HeldCloud* cloud = nullptr;
};

TEST_F(UploadTest, ARequestDuringAnUploadIsDroppedAndOneAfterItUploads) {
  DuzeDataController::SetCompletedLevels();  // writes the local file
  DuzeDataController::SaveData(true);
  ASSERT_EQ(cloud->saves.size(), 1u);
  EXPECT_EQ(cloud->saves[0], ToBytes(LocalText())) << "the file as last written";
  EXPECT_TRUE(DuzeDataController::isCloudSaveInProgress);

  // The dropped request is not queued. The change reaches the local file, but the cloud sees it
  // only when a later request reads the file again.
  DuzeDataController::SetNoAdPurchased(true);  // saves and asks for an upload: dropped
  EXPECT_EQ(cloud->saves.size(), 1u);

  // Setting the result runs the rest of the upload at once, which is why the flag is already down
  // without a frame in between.
  cloud->pending.TrySetResult(true);
  EXPECT_FALSE(DuzeDataController::isCloudSaveInProgress);
  DuzeDataController::TrySaveToCloud();
  ASSERT_EQ(cloud->saves.size(), 2u);
  EXPECT_NE(std::string(cloud->saves[1].begin(), cloud->saves[1].end()).find("\"IsNoAdPurchased\":true"),
            std::string::npos);
  cloud->pending.TrySetResult(true);  // the upload ends before the world does
}

TEST_F(UploadTest, AMissingFileUploadsNothing) {
  // No save has been made in this test, so there is no local file to read. The flag must not stay
  // raised, or it would block later uploads.
  DuzeDataController::TrySaveToCloud();
  EXPECT_TRUE(cloud->saves.empty());
  EXPECT_FALSE(DuzeDataController::isCloudSaveInProgress);
}

TEST_F(UploadTest, AFailingSaveReleasesTheFlag) {
  // This writes the local file without asking for an upload, so the first save counted below comes
  // from TrySaveToCloud.
  DuzeDataController::SaveData(false);
  cloud->pending = eng::CompletionSource<bool>();
  DuzeDataController::TrySaveToCloud();
  ASSERT_EQ(cloud->saves.size(), 1u);
  // An upload can fail in two places, and each must lower the flag: here the save starts and its
  // task fails later, while further down the call itself throws.
  cloud->pending.TrySetException(std::make_exception_ptr(eng::InvalidOperation("the slot is gone")));
  EXPECT_FALSE(DuzeDataController::isCloudSaveInProgress);

  cloud->raise = true;
  DuzeDataController::TrySaveToCloud();
  EXPECT_FALSE(DuzeDataController::isCloudSaveInProgress) << "an error raised by the save call";
  // The second entry is the refused save, because HeldCloud stores the bytes before it throws.
  EXPECT_EQ(cloud->saves.size(), 2u);
  EXPECT_GE(world.log().Count(LogType::Exception), 2u) << "both failures are logged";

  cloud->raise = false;
  DuzeDataController::TrySaveToCloud();
  EXPECT_EQ(cloud->saves.size(), 3u) << "later uploads still run";
  cloud->pending.TrySetResult(true);  // the upload ends before the world does
}

}  // namespace
}  // namespace game
