/*
 * Checks that the static logging calls reach the engine log when VEXA_LOGGING_ENABLED is set, and
 * that otherwise they log nothing and do not even evaluate their arguments. Every test opens a
 * LogCapture before its first call and then compares the captured texts, with the expectations
 * chosen by the same build setting.
 */
#include <gtest/gtest.h>

#include "core/VexaLogger.h"
#include "engine/core/Exceptions.h"
#include "engine/meta/Box.h"
#include "engine/text/Culture.h"

namespace {
// Shared by the whole file, so a test zeroes it before counting. Side effects inside a logging
// call are lost in a build without logging.
int evaluations = 0;
[[maybe_unused]] std::string Counted(std::string text) {
  ++evaluations;
  return text;
}
}  // namespace

TEST(LoggingFacade, CallsReachTheEngineLogOnlyInLoggingBuilds) {
  eng::LogCapture capture;
  evaluations = 0;
  VexaLogger::Log(Counted("hello"));
  VexaLogger::LogWarning(Counted("careful"));
  VexaLogger::LogError(Counted("broken"));
  VexaLogger::LogException(eng::InvalidOperation("bad"));
  VexaLogger::Log(2.5f);
  // One decimal of 2.25 gives 2.3: the tie is rounded away from zero, not to the even digit.
  VexaLogger::LogFormat("{0} of {1:F1}", 3, 2.25);
  // The unbraced branches need each call to act as a single statement in either build, or the else
  // would not compile.
  if (evaluations >= 0)
    VexaLogger::Log("inside an if");
  else
    VexaLogger::Log("inside its else");
#if VEXA_LOGGING_ENABLED
  EXPECT_EQ(evaluations, 3);
  EXPECT_EQ(capture.AllTexts(),
            (std::vector<std::string>{"hello", "careful", "broken", "System.InvalidOperationException: bad",
                                      "2.5", "3 of 2.3", "inside an if"}));
#else
  EXPECT_EQ(evaluations, 0);
  EXPECT_TRUE(capture.AllTexts().empty());
#endif
}

TEST(LoggingFacade, ActivateLoggerChangesNothing) {
  eng::LogCapture capture;
  vexa::VexaLoggerImpl::ActivateLogger(&vexa::EngineLogger::Instance());
  VexaLogger::Log("direct");
#if VEXA_LOGGING_ENABLED
  EXPECT_EQ(capture.AllTexts(), std::vector<std::string>{"direct"});
#endif
}

TEST(LoggingFacade, TheEngineLoggerLogsStringsAndTheTextOfObjects) {
  eng::LogCapture capture;
  // Hungarian writes a decimal comma, so the boxed 0.5 is logged as 0,5.
  eng::CurrentCultureScope hungarian(eng::Culture::Get("hu-HU"));
  vexa::ICustomLogger& logger = vexa::EngineLogger::Instance();
  logger.Log("text");
  logger.Log(eng::Box(0.5f));  // the object's own text, in the current culture
  logger.LogWarning(std::string("careful"));
  logger.LogWarning(eng::Box(int32_t{3}));
  logger.LogError("broken");
  // An empty box has no object to ask for a text and is logged as Null.
  logger.LogError(eng::Box());
#if VEXA_LOGGING_ENABLED
  EXPECT_EQ(capture.Texts(eng::LogType::Message), (std::vector<std::string>{"text", "0,5"}));
  EXPECT_EQ(capture.Texts(eng::LogType::Warning), (std::vector<std::string>{"careful", "3"}));
  EXPECT_EQ(capture.Texts(eng::LogType::Error), (std::vector<std::string>{"broken", "Null"}));
#else
  EXPECT_TRUE(capture.AllTexts().empty());
#endif
}
