/*
 * Describes the Android settings assets to the engine's type system by pairing field names with
 * members, and passes a configuration switch on to the dependency entries. The descriptions are
 * static and touch no asset.
 */
#include "android_package/AndroidSettings.h"

namespace vexa {

void AndroidBuildSetting::DescribeType(eng::meta::Describer<AndroidBuildSetting>& d) {
  // Only the four flags are described here; the compression, architecture, texture and SDK members
  // are not.
  d.Name("Vexa.Android.AndroidBuildSetting")
      .Field("ConnectProfiler", &AndroidBuildSetting::ConnectProfiler)
      .Field("DeepProfile", &AndroidBuildSetting::DeepProfile)
      .Field("CreateAAB", &AndroidBuildSetting::CreateAAB)
      .Field("CreateSymbolsFile", &AndroidBuildSetting::CreateSymbolsFile);
}

void AndroidDependencySetting::DependencyFile::DescribeType(eng::meta::Describer<DependencyFile>& d) {
  // The plus sign joins the nested type's name to that of its outer type.
  d.Name("Vexa.Android.AndroidDependencySetting+DependencyFile")
      .Field("Name", &DependencyFile::Name)
      .Field("GUID", &DependencyFile::GUID)
      .Field("Enabled", &DependencyFile::Enabled);
}

void AndroidDependencySetting::OnSwitchConfig(bool on) {
  if (!on) return;
  // Iterates by reference so that the update acts on the stored entries, not on copies.
  for (DependencyFile& dependency : Dependencies) dependency.UpdateFileStateBasedOnEnable();
}

void AndroidDependencySetting::DescribeType(eng::meta::Describer<AndroidDependencySetting>& d) {
  d.Name("Vexa.Android.AndroidDependencySetting")
      .Field("Dependencies", &AndroidDependencySetting::Dependencies);
}

void AndroidKeystoreSetting::DescribeType(eng::meta::Describer<AndroidKeystoreSetting>& d) {
  d.Name("Vexa.Android.AndroidKeystoreSetting")
      .Field("KeyPath", &AndroidKeystoreSetting::KeyPath)
      .Field("KeyAlias", &AndroidKeystoreSetting::KeyAlias)
      .Field("KeyStorePass", &AndroidKeystoreSetting::KeyStorePass, PasswordFieldAttribute{})
      .Field("KeyAliasPass", &AndroidKeystoreSetting::KeyAliasPass, PasswordFieldAttribute{})
      .Field("EncryptionKey", &AndroidKeystoreSetting::EncryptionKey);
}

}  // namespace vexa
