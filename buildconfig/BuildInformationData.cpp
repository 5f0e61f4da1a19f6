/*
 * Fills a build record in two steps: the constructor takes the device's details and a clock
 * reading, and ParseCommandLine, called separately, adds the values passed as arguments.
 */
#include "buildconfig/BuildInformationData.h"

#include "buildconfig/CommandLineArgParser.h"
#include "engine/platform/Application.h"
#include "engine/time/DateTime.h"

namespace vexa {

BuildInformationData::BuildInformationData()
    : OSVersion(eng::SystemInfo::operatingSystem()), MachineName(eng::SystemInfo::deviceName()) {
  // One reading serves both Tick and Time, so the two agree.
  const eng::DateTime now = eng::DateTime::UtcNow().AddHours(2);
  Tick = now.Ticks();
  Time = now.ToString("D") + " " + now.ToString("T");
}

void BuildInformationData::ParseCommandLine() {
  ReleaseType = CommandLineArgParser::GetStringKey(KEY_RELEASETYPE);
  Append = CommandLineArgParser::HasKey(KEY_APPEND);
  OutputFile = CommandLineArgParser::GetStringKey(KEY_OUTPUT_FILE);
  PipelineNumber = CommandLineArgParser::GetStringKey(KEY_PIPELINE_NUMER);
}

}  // namespace vexa
