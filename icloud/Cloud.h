#pragma once
// The cloud-save facade: forwards to one plug-in, made on first use (Cloud_Editor inside the
// editor, Cloud_Android elsewhere) and kept for the process.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/task/Task.h"
#include "icloud/CloudMetadata.h"
#include "icloud/ICloud.h"

namespace vexa {

class Cloud {
 public:
  using Bytes = std::vector<uint8_t>;

  // Initialize, then Synchronize.
  static void Init();
  static void Initialize();
  static void Synchronize();
  static void SetString(const std::string& key, const std::string& value);
  [[nodiscard]] static std::string GetString(const std::string& key);
  static void SetFloat(const std::string& key, float value);
  [[nodiscard]] static float GetFloat(const std::string& key);
  static void SetInt(const std::string& key, int32_t value);
  [[nodiscard]] static int32_t GetInt(const std::string& key);
  // The plug-in's answer (whether the write started) is dropped.
  static eng::Task<> SaveData(Bytes data, std::shared_ptr<const CloudMetadata> metadata = nullptr);
  // The plug-in's bytes, or none; its failure reaches the awaiting caller.
  [[nodiscard]] static eng::Task<std::optional<Bytes>> GetData();

  [[nodiscard]] static ICloud& plugin();
  // Test reset: drops the plug-in (the next use makes a new one), or installs the given one.
  static void ResetPlugin(std::unique_ptr<ICloud> plugin = nullptr);
};

}  // namespace vexa
