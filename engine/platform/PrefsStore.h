#pragma once
// Player preferences of one world: typed key-value pairs kept in a JSON file in the persistent
// data folder. Read lazily on first use; written by Save (and when the owner shuts down with
// unsaved changes). A key holds one type; reading it as another gives the default. The file
// follows eng::DataFile's rule: one that is not JSON of preferences reads as empty (warning; it
// is kept as "playerprefs.json.corrupt"); one that cannot be read at all reads as empty (error)
// and is not saved over in this run. No operation raises for the file.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace eng {

class PrefsStore {
 public:
  static constexpr const char* kFileName = "playerprefs.json";

  // folder() is asked on every access, so a changed data path is followed.
  explicit PrefsStore(std::function<std::string()> folder);

  [[nodiscard]] std::string GetString(std::string_view key, std::string_view defaultValue = "");
  [[nodiscard]] float GetFloat(std::string_view key, float defaultValue = 0.f);
  [[nodiscard]] int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
  void SetString(std::string_view key, std::string_view value);
  void SetFloat(std::string_view key, float value);
  void SetInt(std::string_view key, int32_t value);
  [[nodiscard]] bool HasKey(std::string_view key);
  void DeleteKey(std::string_view key);
  void DeleteAll();
  // Writes the file (atomically: a temporary file renamed over it). Failures are logged.
  void Save();
  // Saves when there are unsaved changes.
  void Flush();

  [[nodiscard]] std::filesystem::path filePath() const;

 private:
  using Value = std::variant<int32_t, float, std::string>;
  void EnsureLoaded();
  void Load(const std::filesystem::path& file);
  // Writes the values to the file they were read from; failures are logged.
  void Write();
  void WriteFile();

  std::function<std::string()> folder_;
  std::filesystem::path loadedFrom_;
  bool loaded_ = false;
  bool dirty_ = false;
  std::map<std::string, Value, std::less<>> values_;
};

}  // namespace eng
