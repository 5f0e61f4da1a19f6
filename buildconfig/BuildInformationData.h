#pragma once
// What the build process records about a build ("buildinfo.txt"); nothing in the game makes one.
#include <cstdint>
#include <optional>
#include <string>

namespace vexa {

class BuildInformationData {
 public:
  static constexpr const char* FILE_NAME = "buildinfo.txt";
  static constexpr const char* KEY_PIPELINE_NUMER = "-pipelineNumber";
  static constexpr const char* KEY_RELEASETYPE = "-releaseType";
  static constexpr const char* KEY_APPEND = "-append";
  static constexpr const char* KEY_OUTPUT_FILE = "-outputFile";

  std::optional<std::string> ReleaseType;
  std::string OSVersion;
  std::string MachineName;
  int64_t Tick = 0;
  std::string Time;
  std::optional<std::string> OutputFile;
  std::optional<std::string> PipelineNumber;
  bool Append = false;

  // The current UTC time plus two hours: its ticks and "<long date> <long time>" in the current
  // culture; the OS version and machine name of the device.
  BuildInformationData();

  // ReleaseType, Append, OutputFile and PipelineNumber from the command line.
  void ParseCommandLine();
};

}  // namespace vexa
