#pragma once
// The editor plug-in: key-values in the player preferences; the cloud copy is the file named by
// the preference SAVE_FILE_KEY, and saving writes nothing.
#include "icloud/ICloud.h"

namespace vexa {

class Cloud_Editor : public ICloud {
 public:
  static constexpr const char* SAVE_FILE_KEY = "Cloud.Editor.SaveFilePath";

  void Initialize() override {}
  void Synchronize() override {}
  [[nodiscard]] std::string GetString(const std::string& key) override;
  void SetString(const std::string& key, const std::string& value) override;
  [[nodiscard]] float GetFloat(const std::string& key) override;
  void SetFloat(const std::string& key, float value) override;
  [[nodiscard]] int32_t GetInt(const std::string& key) override;
  void SetInt(const std::string& key, int32_t value) override;
  // The whole file the preference names; none when the preference is empty or the file missing.
  [[nodiscard]] eng::Task<std::optional<Bytes>> GetData() override;
  [[nodiscard]] eng::Task<bool> SaveData(Bytes data,
                                         std::shared_ptr<const CloudMetadata> metadata = nullptr) override;
};

}  // namespace vexa
