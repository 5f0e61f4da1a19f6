#pragma once
// The settings assets of Android builds and their enumerations. The signing secrets of the
// keystore setting are never set in code, logged, printed or written: they come from the asset.
#include <cstdint>
#include <string>
#include <vector>

#include "buildconfig/BuildConfigAttributes.h"
#include "buildconfig/IBuildConfig.h"
#include "catalog-extension/CatalogDataAsset.h"
#include "engine/meta/Describer.h"
#include "engine/platform/ApplicationState.h"

namespace vexa {

namespace Android {

enum class ArchitectureType : uint32_t { ARMv7 = 1, ARM64 = 2, X86 = 4, X86_64 = 8, All = 4294967295u };

enum class MobileTextureSubtarget : int32_t { Generic = 0, DXT = 1, PVRTC = 2, ETC = 3, ETC2 = 4, ASTC = 5 };

enum class AndroidSdkVersions : int32_t {
  AndroidApiLevelAuto = 0,
  AndroidApiLevel23 = 23,
  AndroidApiLevel24 = 24,
  AndroidApiLevel25 = 25,
  AndroidApiLevel26 = 26,
  AndroidApiLevel27 = 27,
  AndroidApiLevel28 = 28,
  AndroidApiLevel29 = 29,
  AndroidApiLevel30 = 30,
  AndroidApiLevel31 = 31,
  AndroidApiLevel32 = 32,
  AndroidApiLevel33 = 33,
};

// Start-up hook after the first scene; nothing to record in the game.
struct AndroidBuildInformationDataLogger {
  static void OnStarted() {}
};

}  // namespace Android

class AndroidBuildSetting : public CatalogDataAsset<AndroidBuildSetting>, public IEditorBuildConfig {
 public:
  eng::BuildCompression Compression = eng::BuildCompression::Default;
  std::vector<Android::ArchitectureType> Architectures;
  std::vector<Android::MobileTextureSubtarget> TextureTypes;
  bool ConnectProfiler = false;
  bool DeepProfile = false;
  bool CreateAAB = false;
  bool CreateSymbolsFile = false;
  Android::AndroidSdkVersions MinSdkVersion = Android::AndroidSdkVersions::AndroidApiLevel23;
  Android::AndroidSdkVersions TargetSdkVersion = Android::AndroidSdkVersions::AndroidApiLevelAuto;

  void OnSwitchConfig(bool = true) override {}
  [[nodiscard]] bool IsValid() const override { return true; }
  static void DescribeType(eng::meta::Describer<AndroidBuildSetting>& d);
};

class AndroidDependencySetting : public CatalogDataAsset<AndroidDependencySetting>, public IBuildConfig {
 public:
  class DependencyFile {
   public:
    std::string Name;
    std::string GUID;
    bool Enabled = false;
    // Switches the dependency's file on or off in the project; nothing to do in the game.
    void UpdateFileStateBasedOnEnable() {}
    static void DescribeType(eng::meta::Describer<DependencyFile>& d);
  };

  std::vector<DependencyFile> Dependencies;

  AndroidDependencySetting() : isValid_(true) {}

  // On: visits every dependency (nothing to do for each in the game); off: nothing.
  void OnSwitchConfig(bool on = true) override;
  [[nodiscard]] bool IsValid() const override { return isValid_; }
  static void DescribeType(eng::meta::Describer<AndroidDependencySetting>& d);

 private:
  static constexpr const char* TAG_DISABLE = ".DISABLED";
  bool isValid_;
};

class AndroidKeystoreSetting : public CatalogDataAsset<AndroidKeystoreSetting>, public IEditorBuildConfig {
 public:
  std::string KeyPath;
  std::string KeyAlias;
  std::string KeyStorePass;   // secret: masked in the inspector, never logged or written
  std::string KeyAliasPass;   // secret
  std::string EncryptionKey;  // secret

  void OnSwitchConfig(bool = true) override {}
  [[nodiscard]] bool IsValid() const override { return !KeyPath.empty() && !KeyAlias.empty(); }
  static void DescribeType(eng::meta::Describer<AndroidKeystoreSetting>& d);
};

}  // namespace vexa
