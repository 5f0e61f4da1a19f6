/*
 * Checks the stopwatch profilers, the tick-counting profiler and the rectangle gizmo against exact
 * numbers. The fixture puts the world's monotonic clock under manual control, so measured time
 * moves only through Spend and can be compared without a tolerance. The factory's named profilers
 * and the profiler stack are static and would outlive a test, so the factory is reset before and
 * after each one.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/DebugDraw.h"
#include "engine/platform/PlatformServices.h"
#include "engine/testing/TestWorld.h"
#include "profiling/GizmoExtension.h"
#include "profiling/ProfilerFactory.h"
#include "profiling/SWProfiler.h"

namespace {

class ProfilingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vexa::ProfilerFactory::ResetForTests();
    clock().UseManual();
  }
  void TearDown() override { vexa::ProfilerFactory::ResetForTests(); }
  eng::MonotonicClock& clock() { return world->platform().clock(); }
  // Advance takes seconds: 4 ms goes in as 0.004.
  void Spend(double ms) { clock().Advance(ms / 1000.0); }

  eng::testing::TestWorld world;
};

TEST_F(ProfilingTest, NestedProfilerTimeIsNotTheParentsSelfTime) {
  auto* a = vexa::ProfilerFactory::GetAndStartProfiler("A");
  Spend(10);
  {
    // The scope stops B at the closing brace. B has to be off the stack by then, because the
    // StopProfiler below takes no name and stops whatever is on top.
    vexa::StopwatchProfiler::Scope scope(vexa::ProfilerFactory::GetProfiler("B"));
    Spend(4);
  }
  Spend(2);
  vexa::ProfilerFactory::StopProfiler();  // the top of the stack: A
  // A ran for 10 + 4 + 2 = 16 ms; the 4 ms spent in B are taken off its self time, leaving 12.
  EXPECT_DOUBLE_EQ(a->ElapsedMilliseconds(), 16.0);
  EXPECT_DOUBLE_EQ(a->ElapsedMillisecondsSelf(), 12.0);

  eng::LogCapture log;
  vexa::ProfilerFactory::DumpProfilerInfo();
  // B is listed before A although A was created first. The full time is 16, not 20, as B's 4 ms
  // already lie inside A's.
  const std::vector<std::string> expected{
      "Profiler B - Total: 4ms | Self - 4.00ms | Number of calls - 1 | Avg: 4ms | Self - 4.00ms",
      "Profiler A - Total: 16ms | Self - 12.00ms | Number of calls - 1 | Avg: 16ms | Self - 12.00ms",
      "Full stopwatch measured(ms): 16",
  };
  EXPECT_EQ(log.AllTexts(), expected);
  EXPECT_EQ(a->NumberOfCalls(), 0);  // reset
}

TEST_F(ProfilingTest, DoubleStartRunsOnceAndCountsTwice) {
  auto* p = vexa::ProfilerFactory::GetProfiler("P");
  p->Start();
  Spend(3);
  p->Start();
  Spend(3);
  p->Stop();
  Spend(3);
  p->Stop();
  Spend(3);
  // Of the 12 ms spent, 9 count: the second Start does not restart the watch, the first Stop
  // leaves it running, and only the second Stop ends it.
  EXPECT_DOUBLE_EQ(p->ElapsedMilliseconds(), 9.0);
  EXPECT_EQ(p->NumberOfCalls(), 2);
  EXPECT_EQ(vexa::StopwatchProfiler::ProfilerStack().size(), 1u);
}

TEST_F(ProfilingTest, DumpWithAThresholdLogsOnlyLargeCalledProfilersAndResetsAll) {
  vexa::ProfilerFactory::GetAndStartProfiler("small");
  Spend(2);
  vexa::ProfilerFactory::StopProfiler("small");
  vexa::ProfilerFactory::GetAndStartProfiler("large");
  Spend(7.5);
  vexa::ProfilerFactory::StopProfiler("large");
  (void)vexa::ProfilerFactory::GetProfiler("never");
  eng::LogCapture log;
  // The limit of 5 ms hides "small" from the lines, yet its 2 ms still count in the full time: 2 +
  // 7.5 = 9.5.
  vexa::ProfilerFactory::DumpProfilerInfo(5.f);
  const std::vector<std::string> expected{
      "Profiler large - Total: 7.5ms | Self - 7.50ms | Number of calls - 1 | Avg: 7.5ms | Self - 7.50ms",
      "Full stopwatch measured(ms): 9.5",
  };
  EXPECT_EQ(log.AllTexts(), expected);
  for (const auto& [name, profiler] : vexa::ProfilerFactory::profilers()) {
    EXPECT_EQ(profiler->ElapsedMilliseconds(), 0.0) << name;
  }
}

TEST_F(ProfilingTest, SWProfilerStatistics) {
  vexa::SWProfiler profiler;
  EXPECT_EQ(profiler.Min, 0);
  profiler.ResetStatistics();
  // Min starts at the largest value so that the first run can lower it.
  EXPECT_EQ(profiler.Min, std::numeric_limits<int64_t>::max());
  for (double ms : {1.0, 3.0}) {
    profiler.Start();
    Spend(ms);
    profiler.Stop();
  }
  profiler.Measure([this] { Spend(2); });
  // One millisecond is 10000 units. The runs last 1, 3 and 2 ms, so the last is 20000 and the
  // average 60000 / 3 = 20000.
  EXPECT_EQ(profiler.Last, 20000);
  EXPECT_EQ(profiler.Min, 10000);
  EXPECT_EQ(profiler.Max, 30000);
  EXPECT_EQ(profiler.Total, 60000);
  EXPECT_EQ(profiler.TotalFrames, 3);
  EXPECT_EQ(profiler.ToString(),
            "Last: 20000 | Min: 10000 | Max: 30000 | AVG: 20000 | Total: 60000 | Frames: 3");
}

TEST_F(ProfilingTest, DrawRectDrawsBottomLeftTopRight) {
  auto& draw = eng::DebugDraw::Of(world.world());
  draw.SetRecording(true);
  // The rectangle is x, y, width, height: its right edge is 1 + 3 = 4 and its top 2 + 4 = 6.
  vexa::GizmoExtension::DrawRect({1.f, 2.f, 3.f, 4.f});
  const std::vector<std::pair<eng::Vector3, eng::Vector3>> expected{
      {{1, 2, 0}, {4, 2, 0}}, {{1, 2, 0}, {1, 6, 0}}, {{1, 6, 0}, {4, 6, 0}}, {{4, 2, 0}, {4, 6, 0}}};
  // Stops here on a wrong count, as the loop would index past the recorded lines.
  ASSERT_EQ(draw.lines().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_TRUE(draw.lines()[i].from.ExactlyEquals(expected[i].first)) << i;
    EXPECT_TRUE(draw.lines()[i].to.ExactlyEquals(expected[i].second)) << i;
  }
}

}  // namespace
