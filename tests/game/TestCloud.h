#pragma once
// A cloud plug-in for tests: no keys, no cloud copy; a test class decides what its saves do.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/task/Task.h"
#include "icloud/ICloud.h"

namespace game::testing {

class TestCloudBase : public vexa::ICloud {
 public:
  using Bytes = std::vector<uint8_t>;
  void Initialize() override {}
  void Synchronize() override {}
  std::string GetString(const std::string&) override { return ""; }
  void SetString(const std::string&, const std::string&) override {}
  float GetFloat(const std::string&) override { return 0.f; }
  void SetFloat(const std::string&, float) override {}
  int32_t GetInt(const std::string&) override { return 0; }
  void SetInt(const std::string&, int32_t) override {}
  eng::Task<std::optional<Bytes>> GetData() override {
    return eng::Task<std::optional<Bytes>>::FromResult(std::nullopt);
  }
};

}  // namespace game::testing
