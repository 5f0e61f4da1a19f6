/*
 * Passes key-values straight to the player preferences and answers both data calls with tasks
 * built from ready results; GetData reads only the file named in the preferences, so bytes given
 * to SaveData do not come back through it.
 */
#include "icloud/Cloud_Editor.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/platform/PlayerPrefs.h"

namespace vexa {

std::string Cloud_Editor::GetString(const std::string& key) { return eng::PlayerPrefs::GetString(key); }
void Cloud_Editor::SetString(const std::string& key, const std::string& value) {
  eng::PlayerPrefs::SetString(key, value);
}
float Cloud_Editor::GetFloat(const std::string& key) { return eng::PlayerPrefs::GetFloat(key); }
void Cloud_Editor::SetFloat(const std::string& key, float value) { eng::PlayerPrefs::SetFloat(key, value); }
int32_t Cloud_Editor::GetInt(const std::string& key) { return eng::PlayerPrefs::GetInt(key); }
void Cloud_Editor::SetInt(const std::string& key, int32_t value) { eng::PlayerPrefs::SetInt(key, value); }

eng::Task<std::optional<ICloud::Bytes>> Cloud_Editor::GetData() {
  const std::string path = eng::PlayerPrefs::GetString(SAVE_FILE_KEY);
  std::error_code ec;
  // The error_code overload turns a failed lookup into false instead of a throw, and a folder
  // fails the test as well.
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
    return eng::Task<std::optional<Bytes>>::FromResult(std::optional<Bytes>());
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return eng::Task<std::optional<Bytes>>::FromResult(std::optional<Bytes>());
  // A file of 0 bytes gives a present but empty vector, whereas a missing or unopenable file gives
  // no value.
  Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return eng::Task<std::optional<Bytes>>::FromResult(std::optional<Bytes>(std::move(bytes)));
}

eng::Task<bool> Cloud_Editor::SaveData(Bytes /*data*/, std::shared_ptr<const CloudMetadata> /*metadata*/) {
  return eng::Task<bool>::FromResult(true);
}

}  // namespace vexa
