#pragma once
// eng::testing::TempFolder: a fresh folder under the system's temporary folder, made for one
// test and removed with everything in it when the folder object goes.
#include <filesystem>
#include <string>
#include <vector>

namespace eng::testing {

class TempFolder {
 public:
  // IOError when no folder can be made.
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  [[nodiscard]] const std::filesystem::path& path() const { return path_; }
  // The path as text, with '/' separators.
  [[nodiscard]] std::string str() const { return path_.generic_string(); }
  // The path of `name` inside the folder, as text.
  [[nodiscard]] std::string operator/(const std::string& name) const { return str() + "/" + name; }

  // Writes `bytes` to `file`, making its folders.
  static void Put(const std::string& file, const std::string& bytes);
  // The bytes of `file` ("" when it cannot be read).
  static std::string Get(const std::string& file);
  // Names directly in a folder, sorted.
  static std::vector<std::string> Names(const std::string& dir);

 private:
  std::filesystem::path path_;
};

}  // namespace eng::testing
