/*
 * Gives each settings class its described form: a type name, fields exposed under quoted names
 * and, on some, the IncludeBuildAttribute marker. The functions are static and only fill the
 * describer passed in, so none depends on another having run. The quoted names are separate from
 * the C++ identifiers, so renaming a member leaves its described name as it was until the string
 * is changed too.
 */
#include "buildconfig/BuildSettings.h"

namespace vexa {

void DefineSetting::DescribeType(eng::meta::Describer<DefineSetting>& d) {
  d.Name("Vexa.BuildConfig.DefineSetting").Attr(IncludeBuildAttribute{}).Field("Value", &DefineSetting::Value);
}

void NativeBuildSetting::DescribeType(eng::meta::Describer<NativeBuildSetting>& d) {
  d.Name("Vexa.BuildConfig.NativeBuildSetting")
      .Field("NativeCompilerConfigurationType", &NativeBuildSetting::NativeCompilerConfigurationType)
      .Field("NativeCodeGenerationType", &NativeBuildSetting::NativeCodeGenerationType);
}

// OutputDirectory isn't described, so only the two generated names are exposed here.
void PhysicsLayerGeneratorSettings::DescribeType(eng::meta::Describer<PhysicsLayerGeneratorSettings>& d) {
  d.Name("Vexa.BuildConfig.PhysicsLayerGeneratorSettings")
      .Field("GeneratedNamespace", &PhysicsLayerGeneratorSettings::GeneratedNamespace)
      .Field("GeneratedClassName", &PhysicsLayerGeneratorSettings::GeneratedClassName);
}

void ReleaseTypeSetting::DescribeType(eng::meta::Describer<ReleaseTypeSetting>& d) {
  d.Name("Vexa.BuildConfig.ReleaseTypeSetting")
      .Field("IsDevelopmentBuild", &ReleaseTypeSetting::IsDevelopmentBuild)
      .Field("IsNative", &ReleaseTypeSetting::IsNative);
}

void StoreApplicationIdentifierSetting::DescribeType(eng::meta::Describer<StoreApplicationIdentifierSetting>& d) {
  d.Name("Vexa.BuildConfig.StoreApplicationIdentifierSetting")
      .Attr(IncludeBuildAttribute{})
      .Field("ApplicationIdentifier", &StoreApplicationIdentifierSetting::ApplicationIdentifier);
}

void StoreIdSetting::DescribeType(eng::meta::Describer<StoreIdSetting>& d) {
  d.Name("Vexa.BuildConfig.StoreIdSetting").Attr(IncludeBuildAttribute{}).Field("Value", &StoreIdSetting::Value);
}

// The override flag and PipelineNumber are described beside the versions, but IsValid looks at
// neither: MainVersion "1" with SubVersion "2" is valid even when PipelineNumber is empty.
void StoreVersionSetting::DescribeType(eng::meta::Describer<StoreVersionSetting>& d) {
  d.Name("Vexa.BuildConfig.StoreVersionSetting")
      .Attr(IncludeBuildAttribute{})
      .Field("MainVersion", &StoreVersionSetting::MainVersion)
      .Field("SubVersion", &StoreVersionSetting::SubVersion)
      .Field("OverridePipelineNumber", &StoreVersionSetting::OverridePipelineNumber)
      .Field("PipelineNumber", &StoreVersionSetting::PipelineNumber);
}

// Carries no IncludeBuildAttribute, unlike the store settings above.
void BuildFlowTester::DescribeType(eng::meta::Describer<BuildFlowTester>& d) {
  d.Name("Vexa.BuildConfig.BuildFlowTester")
      .Field("ProjectPath", &BuildFlowTester::ProjectPath)
      .Field("PreprocessLogFilePath", &BuildFlowTester::PreprocessLogFilePath)
      .Field("BuildLogFilePath", &BuildFlowTester::BuildLogFilePath)
      .Field("PreprocessCommand", &BuildFlowTester::PreprocessCommand)
      .Field("BuildCommand", &BuildFlowTester::BuildCommand);
}

}  // namespace vexa
