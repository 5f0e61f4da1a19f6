/*
 * Signs in against a simulated games service and checks which status comes back and in which
 * frame. An answer is taken from a queue first and from a default when the queue is empty, and is
 * then handed to the caller's callback once its frames have passed. Callbacks note status and
 * frame together, so a right answer at the wrong time also fails. Queue or default must be set
 * before the sign-in that is to use it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/services/GameServices.h"
#include "engine/testing/TestWorld.h"

namespace {

using namespace eng;

struct Heard {
  SignInStatus status = SignInStatus::Success;
  int64_t frame = 0;
};

class SignInServicesTest : public ::testing::Test {
 protected:
  // Signs in now; the answers heard land in `heard`.
  void SignIn() {
    // The frame is read when the callback runs, so it gives the time of the answer and not of the
    // request.
    services.Authenticate([this](SignInStatus s) { heard.push_back({s, world->clocks().frameCount}); });
  }

  eng::testing::TestWorld world;
  GameServices& services = GameServices::Of(world.world());
  std::vector<Heard> heard;
};

TEST_F(SignInServicesTest, ActivationIsRecorded) {
  EXPECT_FALSE(services.isActivated());
  services.Activate();
  services.Activate();
  EXPECT_TRUE(services.isActivated());
  // The second call leaves the flag as it was but is still counted.
  EXPECT_EQ(services.activationCount(), 2);
}

TEST_F(SignInServicesTest, AnswersWithTheScriptedStatusInItsFrame) {
  struct Case {
    SignInAnswer answer;
    std::optional<SignInStatus> status;  // none: never answers
    int64_t frame;
    bool authenticated;
  } cases[] = {
      {SignInAnswer::After(0), SignInStatus::Success, 0, true},
      {SignInAnswer::After(1), SignInStatus::Success, 1, true},
      {SignInAnswer::After(10), SignInStatus::Success, 10, true},
      {SignInAnswer::After(4, SignInStatus::InternalError), SignInStatus::InternalError, 4, false},
      {SignInAnswer::After(2, SignInStatus::Canceled), SignInStatus::Canceled, 2, false},
      {SignInAnswer::After(-3, SignInStatus::Canceled), SignInStatus::Canceled, 0, false},
      {SignInAnswer::Never(), std::nullopt, 0, false},
  };
  // A new world for each case starts the frame count at 0, so the scripted delay equals the frame
  // heard. A delay of -3 is treated as 0 and answers inside the call.
  for (const auto& c : cases) {
    eng::testing::TestWorld w;
    GameServices& gs = GameServices::Of(w.world());
    std::vector<Heard> got;
    gs.QueueSignInAnswer(c.answer);
    gs.Authenticate([&](SignInStatus s) { got.push_back({s, w->clocks().frameCount}); });
    w.Frames(30);
    // Stops the test on a mismatch, because got[0] is read next. The 30 frames run are well past
    // the longest delay of 10.
    ASSERT_EQ(got.size(), c.status ? 1u : 0u) << c.frame;
    if (c.status) {
      EXPECT_EQ(got[0].status, *c.status);
      EXPECT_EQ(got[0].frame, c.frame);
    }
    EXPECT_EQ(gs.isAuthenticated(), c.authenticated);
    EXPECT_EQ(gs.signInRequests(), std::vector<int64_t>{0});
  }
}

TEST_F(SignInServicesTest, QueuedAnswersComeFirstThenTheDefault) {
  services.SetDefaultSignInAnswer(SignInAnswer::After(2, SignInStatus::Canceled));
  // The first sign-in uses up this answer and the second falls back on the default, whose two
  // frames put it at frame 2.
  services.QueueSignInAnswer(SignInAnswer::After(1, SignInStatus::InternalError));
  SignIn();
  SignIn();
  world.Frames(3);
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0].status, SignInStatus::InternalError);
  EXPECT_EQ(heard[1].status, SignInStatus::Canceled);
  EXPECT_EQ(heard[1].frame, 2);
}

TEST_F(SignInServicesTest, TheDefaultIsASuccessAfterOneFrame) {
  world.Frames(2);
  SignIn();
  world.Frame();
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].status, SignInStatus::Success);
  // Asked in frame 2, answered one frame later.
  EXPECT_EQ(heard[0].frame, 3);
  EXPECT_EQ(services.signInRequests(), std::vector<int64_t>{2});
}

TEST_F(SignInServicesTest, AFailingCallbackIsLoggedAndOthersStillHear) {
  // Due in the same frame as the sign-in below and ahead of it, so its exception must not stop the
  // second callback.
  services.Authenticate([](SignInStatus) { throw InvalidOperation("callback broke"); });
  SignIn();
  world.Frame();
  EXPECT_EQ(heard.size(), 1u);
  EXPECT_TRUE(world.log().Contains(LogType::Exception, "callback broke"));
}

TEST_F(SignInServicesTest, ACallbackMaySignInAgain) {
  services.QueueSignInAnswer(SignInAnswer::After(1, SignInStatus::Canceled));
  // The queued answer arrives in frame 1 and starts a second sign-in; with the queue empty that
  // one takes the one-frame default and is heard in frame 2. The first answer itself isn't stored.
  services.Authenticate([this](SignInStatus) { SignIn(); });
  world.Frames(3);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].frame, 2);
}

}  // namespace
