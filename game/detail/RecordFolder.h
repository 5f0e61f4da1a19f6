#pragma once
// The editor side of the per-name records: one JSON file per record in a folder under the data
// path, named <prefix><name>.json. Nothing in the game calls it.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "core/FileHelper.h"
#include "engine/json/RecordJson.h"
#include "engine/platform/Application.h"
#include "game/CustomComparer.h"

namespace game::detail {

template <class T>
class RecordFolder {
 public:
  // folder: "/Resources/Levels" under the data path; prefix: "LevelData_".
  RecordFolder(const char* folder, const char* prefix) : folder_(folder), prefix_(prefix) {}

  [[nodiscard]] std::string Folder() const { return eng::Application::dataPath() + folder_; }
  [[nodiscard]] std::string FileOf(const std::string& name) const {
    return Folder() + "/" + prefix_ + name + ".json";
  }

  // Indented, and the list of all records is cleared.
  void Save(const std::string& name, const T& record, std::optional<std::vector<T>>& all) const {
    vexa::FileHelper::WriteAllText(FileOf(name), eng::RecordJson::ToJson(record, true));
    all.reset();
  }
  // Compact, the folder made when missing; the list is left alone.
  void SaveBuild(const std::string& name, const T& record) const {
    std::error_code error;
    std::filesystem::create_directories(Folder(), error);
    vexa::FileHelper::WriteAllText(FileOf(name), eng::RecordJson::ToJson(record, false));
  }
  // The cached list, or every "*.json" of the folder in CustomComparer order, each parsed (a
  // file that does not parse is skipped).
  const std::vector<T>& All(std::optional<std::vector<T>>& all) const {
    if (all) return *all;
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (std::filesystem::directory_iterator it(Folder(), error), end; !error && it != end;
         it.increment(error)) {
      if (it->path().extension() == ".json") files.push_back(it->path());
    }
    std::stable_sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
      return CustomComparer::Compare(a.filename().string(), b.filename().string()) < 0;
    });
    all.emplace();
    for (const auto& file : files) {
      try {
        all->push_back(eng::RecordJson::FromJson<T>(vexa::FileHelper::ReadAllText(file.string())));
      } catch (const std::exception&) {
        // skipped
      }
    }
    return *all;
  }
  // Deletes every file whose name starts with <prefix><name>.json (a failing delete is skipped).
  void Delete(const std::string& name, std::optional<std::vector<T>>& all) const {
    const std::string stem = prefix_ + name + ".json";
    std::error_code error;
    for (std::filesystem::directory_iterator it(Folder(), error), end; !error && it != end;
         it.increment(error)) {
      const std::string file = it->path().filename().string();
      if (file.rfind(stem, 0) == 0) {
        std::error_code ignored;
        std::filesystem::remove(it->path(), ignored);
      }
    }
    all.reset();
  }

 private:
  const char* folder_;
  std::string prefix_;
};

}  // namespace game::detail
