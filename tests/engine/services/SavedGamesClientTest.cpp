/*
 * Exercises a simulated cloud save client: opening, committing, reading and listing saved games,
 * each answered in a scripted frame through a callback. Answers are queued per kind of request,
 * with a default for when the queue is empty, and may carry an error, leave out the data, never
 * come, or throw from the request itself. Successful commits change the client's store, which the
 * tests inspect directly beside what the callbacks deliver. A game is opened first, and the
 * metadata received is then passed on to commit and read.
 */
#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "engine/services/GameServices.h"
#include "engine/testing/TestWorld.h"

namespace {

using namespace eng;
using Status = SavedGameRequestStatus;
using Kind = SavedGameRequestKind;

// Builds the vector from an iterator pair, one byte per character and no terminating zero, so
// "hello" gives 5 bytes.
std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

class SavedGamesClientTest : public ::testing::Test {
 protected:
  eng::testing::TestWorld world;
  GameServices& services = GameServices::Of(world.world());
  // Declared after `services`, and that after `world`, because each is initialised from the one
  // before.
  SavedGamesClient& client = services.client();
};

TEST_F(SavedGamesClientTest, AbsentWhenUnavailable) {
  EXPECT_EQ(services.savedGames(), &client);
  // Makes savedGames() return null, so callers must check the pointer. The services object itself
  // remains and is still the current one.
  services.SetSavedGamesAvailable(false);
  EXPECT_EQ(services.savedGames(), nullptr);
  EXPECT_EQ(&GameServices::Current(), &services);
}

TEST_F(SavedGamesClientTest, AnswersInTheScriptedFrame) {
  struct Case {
    SavedGameAnswer answer;
    int expectedFrame;  // -1: never
  };
  const Case cases[] = {
      {SavedGameAnswer::After(0), 0},
      {SavedGameAnswer::After(1), 1},
      {SavedGameAnswer::After(3, Status::InternalError), 3},
      {SavedGameAnswer::Never(), -1},
  };
  for (const Case& c : cases) {
    eng::testing::TestWorld w;
    SavedGamesClient& cl = GameServices::Of(w.world()).client();
    cl.QueueAnswer(Kind::Open, c.answer);
    // Keeps -1 if no answer comes, which is also the value expected for Never. An answer after 0
    // frames arrives inside the call and stores 0.
    int answeredIn = -1;
    Status got = Status::Success;
    cl.OpenWithAutomaticConflictResolution("slot", SavedGameDataSource::ReadNetworkOnly,
                                           ConflictResolutionStrategy::UseLastKnownGood,
                                           [&](Status s, std::optional<SavedGameMetadata>) {
                                             answeredIn = w->clocks().frameCount;
                                             got = s;
                                           });
    w.Frames(5);
    EXPECT_EQ(answeredIn, c.expectedFrame);
    // Without an answer `got` still holds its starting value, so the status is compared for
    // answered cases only.
    if (c.expectedFrame >= 0) {
      EXPECT_EQ(got, c.answer.status);
    }
  }
}

TEST_F(SavedGamesClientTest, CommitStoresBytesAndUpdateThenReadReturnsThem) {
  std::optional<SavedGameMetadata> opened;
  client.OpenWithAutomaticConflictResolution("cloudData", SavedGameDataSource::ReadNetworkOnly,
                                             ConflictResolutionStrategy::UseLastKnownGood,
                                             [&](Status, std::optional<SavedGameMetadata> m) { opened = m; });
  world.Frame();
  ASSERT_TRUE(opened);
  EXPECT_TRUE(opened->isOpen);
  EXPECT_EQ(opened->fileName, "cloudData");

  // Leaves the cover image unset on purpose of the later checks: it must be absent from both the
  // stored game and the recorded request.
  auto update = SavedGameMetadataUpdate::Builder()
                    .WithUpdatedDescription("desc")
                    .WithUpdatedPlayedTime(TimeSpan::FromSeconds(5))
                    .Build();
  // Starts as an error so that Success can come from the callback alone.
  Status committed = Status::InternalError;
  client.CommitUpdate(*opened, update, Bytes("hello"),
                      [&](Status s, std::optional<SavedGameMetadata>) { committed = s; });
  // Opening has already created the slot, which is why it can be found here, still empty.
  EXPECT_EQ(client.Find("cloudData")->bytes.size(), 0u);  // written when the platform answers
  world.Frame();
  EXPECT_EQ(committed, Status::Success);
  ASSERT_NE(client.Find("cloudData"), nullptr);
  EXPECT_EQ(client.Find("cloudData")->bytes, Bytes("hello"));
  EXPECT_EQ(client.Find("cloudData")->metadata.description, "desc");
  EXPECT_FALSE(client.Find("cloudData")->pngCoverImage);

  std::optional<std::vector<uint8_t>> read;
  client.ReadBinaryData(*opened, [&](Status, std::optional<std::vector<uint8_t>> b) { read = b; });
  world.Frame();
  // An optional equals a plain value only when it holds one, so this also fails if the callback
  // never ran or delivered none.
  EXPECT_EQ(read, Bytes("hello"));

  // Requests are kept in call order: open, commit, read. Source and strategy are checked on the
  // open, the update on the commit.
  ASSERT_EQ(client.requests().size(), 3u);
  EXPECT_EQ(client.requests()[0].source, SavedGameDataSource::ReadNetworkOnly);
  EXPECT_EQ(client.requests()[0].strategy, ConflictResolutionStrategy::UseLastKnownGood);
  EXPECT_EQ(client.requests()[1].update->description, "desc");
  EXPECT_FALSE(client.requests()[1].update->pngCoverImage);
}

TEST_F(SavedGamesClientTest, FailedAnswersChangeNothingAndWithoutDataDeliversNone) {
  // Puts the game in the store directly, with no request or frame.
  client.Store("cloudData", Bytes("old"));
  client.QueueAnswer(Kind::Open, SavedGameAnswer::After(1).WithoutData());
  // Starts true, so that false proves the callback ran and got no metadata.
  bool sawMetadata = true;
  client.OpenWithAutomaticConflictResolution(
      "cloudData", SavedGameDataSource::ReadNetworkOnly, ConflictResolutionStrategy::UseLastKnownGood,
      [&](Status, std::optional<SavedGameMetadata> m) { sawMetadata = m.has_value(); });
  world.Frame();
  EXPECT_FALSE(sawMetadata);

  // A copy of the stored metadata, marked open by hand because the open above delivered none to
  // use.
  SavedGameMetadata game = client.Find("cloudData")->metadata;
  game.isOpen = true;
  client.QueueAnswer(Kind::Commit, SavedGameAnswer::After(1, Status::AuthenticationError));
  // The error answer must leave the stored bytes at "old". The null callback shows that a caller
  // may ignore the outcome.
  client.CommitUpdate(game, {}, Bytes("new"), nullptr);
  world.Frame();
  EXPECT_EQ(client.Find("cloudData")->bytes, Bytes("old"));

  // Answers within the call, so no frame is run before the check. The status is Success even
  // though the bytes are absent, so a reader has to test both.
  client.QueueAnswer(Kind::Read, SavedGameAnswer::After(0).WithoutData());
  bool hadBytes = true;
  client.ReadBinaryData(game, [&](Status s, std::optional<std::vector<uint8_t>> b) {
    EXPECT_EQ(s, Status::Success);
    hadBytes = b.has_value();
  });
  EXPECT_FALSE(hadBytes);
}

TEST_F(SavedGamesClientTest, RaisingRequestThrowsAndDefaultAnswerApplies) {
  // The exception comes out of the request itself, not through the callback, and uses up the
  // queued answer: the later fetch gets the default.
  client.QueueAnswer(Kind::FetchAll, SavedGameAnswer::Raises("boom"));
  EXPECT_THROW(client.FetchAllSavedGames(SavedGameDataSource::ReadNetworkOnly, nullptr), InvalidOperation);

  client.Store("a", Bytes("1"));
  client.Store("b", Bytes("2"));
  client.SetDefaultAnswer(Kind::FetchAll, SavedGameAnswer::After(2));
  std::vector<std::string> names;
  client.FetchAllSavedGames(SavedGameDataSource::ReadNetworkOnly,
                            [&](Status, std::vector<SavedGameMetadata> list) {
                              for (auto& m : list) names.push_back(m.fileName);
                            });
  world.Frame();
  // The default takes two frames, so the list is still empty after the first and holds both names
  // after the second.
  EXPECT_TRUE(names.empty());
  world.Frame();
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));
}

TEST_F(SavedGamesClientTest, ACallbackThatThrowsIsLoggedAndOthersStillArrive) {
  bool second = false;
  client.FetchAllSavedGames(SavedGameDataSource::ReadNetworkOnly, [](Status, std::vector<SavedGameMetadata>) {
    throw InvalidOperation("bad callback");
  });
  client.FetchAllSavedGames(SavedGameDataSource::ReadNetworkOnly,
                            [&](Status, std::vector<SavedGameMetadata>) { second = true; });
  // Both answers are due in this frame. The first callback's exception goes to the log and the
  // second callback must still run.
  world.Frame();
  EXPECT_TRUE(second);
  EXPECT_TRUE(world.log().Contains(LogType::Exception, "bad callback"));
}

TEST(SavedGameStatusNameTest, NamesEveryCode) {
  EXPECT_EQ(SavedGameStatusName(Status::Success), "Success");
  EXPECT_EQ(SavedGameStatusName(Status::TimeoutError), "TimeoutError");
  EXPECT_EQ(SavedGameStatusName(Status::InternalError), "InternalError");
  EXPECT_EQ(SavedGameStatusName(Status::AuthenticationError), "AuthenticationError");
  EXPECT_EQ(SavedGameStatusName(Status::BadInputError), "BadInputError");
  // A value outside the named codes is given as its number, so an unknown status remains readable
  // in a message.
  EXPECT_EQ(SavedGameStatusName(static_cast<Status>(7)), "7");
}

}  // namespace
