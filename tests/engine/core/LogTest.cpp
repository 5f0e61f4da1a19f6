/*
 * Checks that a capture collects log entries of all four kinds used here, and that a nested
 * capture keeps its entries from the outer one.
 */
#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"

TEST(Log, CaptureSeesEveryLevelAndExceptionText) {
  eng::LogCapture capture;
  eng::Log::Message("hello");
  eng::Log::Warning("careful");
  eng::Log::Error("broken");
  eng::Log::Exception(eng::InvalidOperation("bad state"));
  ASSERT_EQ(capture.Entries().size(), 4u);
  EXPECT_EQ(capture.Texts(eng::LogType::Exception).at(0), "System.InvalidOperationException: bad state");
  EXPECT_TRUE(capture.Contains(eng::LogType::Warning, "care"));
  EXPECT_FALSE(capture.Contains(eng::LogType::Error, "care"));
}

TEST(Log, NestedCaptureTakesEntriesUntilItEnds) {
  eng::LogCapture outer;
  {
    // The block ends this capture before the next message, which therefore reaches the outer one
    // again.
    eng::LogCapture inner;
    eng::Log::Message("inner");
    EXPECT_EQ(inner.Count(eng::LogType::Message), 1u);
  }
  eng::Log::Message("outer");
  EXPECT_EQ(outer.AllTexts(), std::vector<std::string>{"outer"});
}
