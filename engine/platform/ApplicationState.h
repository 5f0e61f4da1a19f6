#pragma once
// What the game knows about its application: folders, start-up arguments, build flags, and
// the requests it makes of the platform (open a web address, quit), which are recorded.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class RuntimePlatform : int { Android = 11 };

// How a build packs its data; recorded by build settings, never applied here.
enum class BuildCompression : int32_t { Default = 0, LZ4 = 1, LZ4HC = 2 };

// The symbol an editor build defines, and the prefix of the engine's own modules' names.
inline constexpr const char* kEditorDefine = "ENGINE_EDITOR";
inline constexpr const char* kEngineModulePrefix = "Engine";

class ApplicationState {
 public:
  // Persistent data path from DUZE_DATA_DIR, else $XDG_DATA_HOME/duze, else ~/.local/share/duze.
  // Content folders come from the build's content/ folder.
  ApplicationState();

  [[nodiscard]] const std::string& persistentDataPath() const { return persistentDataPath_; }
  [[nodiscard]] const std::string& dataPath() const { return dataPath_; }
  [[nodiscard]] const std::string& streamingAssetsPath() const { return streamingAssetsPath_; }
  [[nodiscard]] const std::string& temporaryCachePath() const { return temporaryCachePath_; }
  void SetPersistentDataPath(std::string path);
  void SetDataPath(std::string path) { dataPath_ = std::move(path); }
  void SetStreamingAssetsPath(std::string path) { streamingAssetsPath_ = std::move(path); }
  void SetTemporaryCachePath(std::string path) { temporaryCachePath_ = std::move(path); }

  // The first entry is the program name, as on the original platform.
  [[nodiscard]] const std::vector<std::string>& commandLineArgs() const { return commandLineArgs_; }
  void SetCommandLineArgs(std::vector<std::string> args) { commandLineArgs_ = std::move(args); }

  [[nodiscard]] bool isDevelopmentBuild() const { return developmentBuild_; }
  void SetDevelopmentBuild(bool on) { developmentBuild_ = on; }
  [[nodiscard]] const std::string& identifier() const { return identifier_; }
  void SetIdentifier(std::string id) { identifier_ = std::move(id); }
  [[nodiscard]] const std::string& version() const { return version_; }
  void SetVersion(std::string v) { version_ = std::move(v); }
  // The operating system's version text and the machine's name; placeholders unless scripted.
  [[nodiscard]] const std::string& operatingSystem() const { return operatingSystem_; }
  void SetOperatingSystem(std::string text) { operatingSystem_ = std::move(text); }
  [[nodiscard]] const std::string& machineName() const { return machineName_; }
  void SetMachineName(std::string name) { machineName_ = std::move(name); }
  // The device's language as a two-letter code ("en" unless scripted).
  [[nodiscard]] const std::string& systemLanguage() const { return systemLanguage_; }
  void SetSystemLanguage(std::string code) { systemLanguage_ = std::move(code); }
  [[nodiscard]] int targetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

  // Recorded, never opened: nothing here touches the network.
  void OpenURL(std::string_view url) { openedUrls_.emplace_back(url); }
  [[nodiscard]] const std::vector<std::string>& openedUrls() const { return openedUrls_; }
  void Quit(int exitCode = 0);
  [[nodiscard]] bool quitRequested() const { return quitRequested_; }
  [[nodiscard]] int quitExitCode() const { return quitExitCode_; }

 private:
  std::string persistentDataPath_;
  std::string dataPath_;
  std::string streamingAssetsPath_;
  std::string temporaryCachePath_;
  std::vector<std::string> commandLineArgs_;
  bool developmentBuild_ = false;
  std::string identifier_ = "com.vexa.duze";
  std::string version_ = "1.0";
  std::string operatingSystem_ = "Android OS 13 / API-33";
  std::string machineName_ = "duze-device";
  std::string systemLanguage_ = "en";
  int targetFrameRate_ = -1;
  std::vector<std::string> openedUrls_;
  bool quitRequested_ = false;
  int quitExitCode_ = 0;
};

}  // namespace eng
