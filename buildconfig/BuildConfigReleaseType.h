#pragma once
// Release and sub-platform kinds of a build configuration, named by a key.
#include <string>

namespace vexa {

class BuildConfigReleaseType {
 public:
  virtual ~BuildConfigReleaseType() = default;
  [[nodiscard]] virtual bool IsValid() const { return true; }
  [[nodiscard]] virtual std::string Key() const = 0;
};

class BuildConfigReleaseTypeMaster : public BuildConfigReleaseType {
 public:
  static constexpr const char* KEY = "master";
  [[nodiscard]] std::string Key() const override { return KEY; }
};

class BuildConfigSubPlatformType {
 public:
  virtual ~BuildConfigSubPlatformType() = default;
  [[nodiscard]] virtual bool IsValid() const { return true; }
  [[nodiscard]] virtual std::string Key() const = 0;
};

}  // namespace vexa
