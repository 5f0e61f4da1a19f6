#pragma once
// A cloud-save plug-in: key-values and one saved-game slot of the platform.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/task/Task.h"
#include "icloud/CloudMetadata.h"

namespace vexa {

class ICloud {
 public:
  using Bytes = std::vector<uint8_t>;

  virtual ~ICloud() = default;

  virtual void Initialize() = 0;
  virtual void Synchronize() = 0;
  [[nodiscard]] virtual std::string GetString(const std::string& key) = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;
  [[nodiscard]] virtual float GetFloat(const std::string& key) = 0;
  virtual void SetFloat(const std::string& key, float value) = 0;
  [[nodiscard]] virtual int32_t GetInt(const std::string& key) = 0;
  virtual void SetInt(const std::string& key, int32_t value) = 0;
  // The bytes of the cloud copy; none when there is no usable copy.
  [[nodiscard]] virtual eng::Task<std::optional<Bytes>> GetData() = 0;
  [[nodiscard]] virtual eng::Task<bool> SaveData(Bytes data,
                                                 std::shared_ptr<const CloudMetadata> metadata = nullptr) = 0;
};

}  // namespace vexa
