#pragma once
// The settings assets that describe a build. Each (but the store identifier) is a catalogue
// data asset reached through its static Instance once the preload has run; values come from
// the asset data.
#include <cstdint>
#include <string>
#include <vector>

#include "buildconfig/BuildConfigAttributes.h"
#include "buildconfig/IBuildConfig.h"
#include "catalog-extension/CatalogDataAsset.h"
#include "engine/meta/Describer.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Ref.h"

namespace vexa {

class DefineSetting : public CatalogDataAsset<DefineSetting>, public IEditorBuildConfig {
 public:
  std::string Value;
  std::vector<eng::Ref<DefineSetting>> AdditionalDefinesToUse;

  void OnSwitchConfig(bool = true) override {}
  [[nodiscard]] bool IsValid() const override { return !Value.empty(); }
  static void DescribeType(eng::meta::Describer<DefineSetting>& d);
};

class NativeBuildSetting : public CatalogDataAsset<NativeBuildSetting>, public IBuildConfig {
 public:
  int32_t NativeCompilerConfigurationType = 0;
  int32_t NativeCodeGenerationType = 0;

  void OnSwitchConfig(bool = true) override {}
  [[nodiscard]] bool IsValid() const override { return true; }
  static void DescribeType(eng::meta::Describer<NativeBuildSetting>& d);
};

class PhysicsLayerGeneratorSettings : public CatalogDataAsset<PhysicsLayerGeneratorSettings>,
                                      public IEditorBuildConfig {
 public:
  // A folder of the project; absent in the game.
  eng::Ref<eng::Object> OutputDirectory;
  std::string GeneratedNamespace;
  std::string GeneratedClassName;

  void OnSwitchConfig(bool = true) override {}
  [[nodiscard]] bool IsValid() const override { return true; }
  static void DescribeType(eng::meta::Describer<PhysicsLayerGeneratorSettings>& d);
};

class ReleaseTypeSetting : public CatalogDataAsset<ReleaseTypeSetting>, public IBuildConfig {
 public:
  bool IsDevelopmentBuild = false;
  bool IsNative = false;

  void OnSwitchConfig(bool = true) override {}
  [[nodiscard]] bool IsValid() const override { return true; }
  static void DescribeType(eng::meta::Describer<ReleaseTypeSetting>& d);
};

// A plain data asset, not a catalogue one.
class StoreApplicationIdentifierSetting : public eng::DataAsset, public IBuildConfig {
 public:
  std::string ApplicationIdentifier;

  void OnSwitchConfig(bool = true) override {}
  [[nodiscard]] bool IsValid() const override { return !ApplicationIdentifier.empty(); }
  static void DescribeType(eng::meta::Describer<StoreApplicationIdentifierSetting>& d);
};

class StoreIdSetting : public CatalogDataAsset<StoreIdSetting>, public IBuildConfig {
 public:
  std::string Value;

  void OnSwitchConfig(bool = true) override {}
  [[nodiscard]] bool IsValid() const override { return !Value.empty(); }
  static void DescribeType(eng::meta::Describer<StoreIdSetting>& d);
};

// No settings interface; its IsValid is a plain member.
class StoreVersionSetting : public CatalogDataAsset<StoreVersionSetting> {
 public:
  std::string MainVersion;
  std::string SubVersion;
  bool OverridePipelineNumber = false;
  std::string PipelineNumber;

  [[nodiscard]] bool IsValid() const { return !MainVersion.empty() && !SubVersion.empty(); }
  static void DescribeType(eng::meta::Describer<StoreVersionSetting>& d);
};

// Paths and commands of the build-flow check; no behaviour.
class BuildFlowTester : public eng::DataAsset {
 public:
  std::string ProjectPath;
  std::string PreprocessLogFilePath;
  std::string BuildLogFilePath;
  std::string PreprocessCommand;
  std::string BuildCommand;
  static void DescribeType(eng::meta::Describer<BuildFlowTester>& d);
};

}  // namespace vexa
