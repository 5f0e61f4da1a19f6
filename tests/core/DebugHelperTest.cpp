/*
 * Tests the timing groups, the caller names and the console call of DebugHelper. The fixture gives
 * each test a world with a manual clock, which Spend moves forward, so measured times are exact
 * instead of depending on the machine. DebugHelper keeps its groups in static state, so the
 * fixture resets it before and after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DebugHelper.h"
#include "engine/core/Log.h"
#include "engine/platform/DebugDraw.h"
#include "engine/platform/PlatformServices.h"
#include "engine/testing/TestWorld.h"

namespace {

using vexa::DebugHelper;

class DebugHelperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DebugHelper::ResetForTests();
    world->platform().clock().UseManual();
  }
  void TearDown() override { DebugHelper::ResetForTests(); }
  // Takes milliseconds, while the clock advances in seconds.
  void Spend(double ms) { world->platform().clock().Advance(ms / 1000.0); }

  eng::testing::TestWorld world;
};

TEST_F(DebugHelperTest, GroupTimingAndItsLog) {
  eng::LogCapture log;
  // An unknown group is reported as a log line, not as an exception.
  DebugHelper::TimeMethodLog("never");
  EXPECT_EQ(log.AllTexts(), std::vector<std::string>{"Invalid group"});
  log.Clear();

  DebugHelper::TimeMethod([this] { Spend(2); }, "load");
  DebugHelper::TimeMethod([this] { Spend(4); }, "load");
  // Both runs are appended to the same group in call order. A millisecond is 10000 ticks, so 2 ms
  // gives 20000.
  EXPECT_EQ(DebugHelper::Ticks().At("load"), (std::vector<float>{20000.f, 40000.f}));
  EXPECT_EQ(DebugHelper::Milliseconds().At("load"), (std::vector<float>{2.f, 4.f}));
  DebugHelper::TimeMethodLog("load");
  EXPECT_EQ(log.AllTexts(),
            (std::vector<std::string>{"load: Count: 2", "Ticks: Min: 20000, Max: 40000, Avg: 30000",
                                      "Milliseconds: Min: 2, Max: 4, Avg: 3"}));
  // Without a group name the timing comes back as text.
  EXPECT_EQ(DebugHelper::TimeMethod([this] { Spend(3); }), "Tick: 30000 Ms: 3");
  EXPECT_EQ(DebugHelper::TimeMethodTickWithGC([this] { Spend(1); }), 10000);
}

// Level 1 names the function that makes the call, so the call has to sit inside this helper.
void NamedCaller(std::string& name) { name = DebugHelper::CurrentMethodName(1); }

TEST_F(DebugHelperTest, CallerNamesComeFromTheCallSite) {
  std::string name;
  NamedCaller(name);
  EXPECT_EQ(name, "NamedCaller");
  // Level 0 is the helper itself.
  EXPECT_EQ(DebugHelper::CurrentMethodName(0), "CurrentMethodName");
  EXPECT_EQ(DebugHelper::CurrentMethodName(), "cannot find method");  // the caller's caller

  eng::LogCapture log;
  DebugHelper::LogMethodName(std::string("ready"));
  DebugHelper::LogMethodName(1, "x");
  DebugHelper::LogMethodName(5);
  // The test macro generates the enclosing method, so its name is taken from the compiler rather
  // than spelled out.
  const std::string self = __builtin_FUNCTION();
  EXPECT_EQ(log.AllTexts(), (std::vector<std::string>{self + ": ready", self + ": x", "cannot find method"}));

  // These two calls must stay on separate lines, or they would return the same number.
  const int32_t a = DebugHelper::GetLineNumber();
  const int32_t b = DebugHelper::GetLineNumber();
  EXPECT_NE(a, b);
  DebugHelper::ClearConsole();
  EXPECT_EQ(eng::DebugDraw::Of(world.world()).consoleClears(), 1);
}

}  // namespace
