/*
 * Maps assembly groups to source folders and sorts assembly names into groups. The two functions
 * are independent and keep no state.
 */
#include "codegenerator/AssemblyGroupType.h"

#include "engine/platform/ApplicationState.h"

namespace vexa::AssemblyGroupTypeHelper {

std::string ToPath(AssemblyGroupType group) {
  switch (group) {
    case AssemblyGroupType::ExternalEditor:
      return "Editor/";
    case AssemblyGroupType::LocalPlugins:
      return "Assets/Plugins/Scripts/";
    case AssemblyGroupType::LocalPluginsEditor:
      return "Assets/Plugins/Scripts/Editor/";
    case AssemblyGroupType::Local:
      return "Assets/Scripts/";
    case AssemblyGroupType::LocalEditor:
      return "Assets/Scripts/Editor";
    // Unspecified and External land here, as would a number outside the enum.
    default:
      return "";
  }
}

AssemblyGroupType ToAssemblyGroupType(std::string_view assemblyName) {
  // Both tests are case-sensitive and match anywhere in the name, so "MyExternalTools" counts as
  // External.
  if (assemblyName.find("External") != std::string_view::npos ||
      assemblyName.find(eng::kEngineModulePrefix) != std::string_view::npos) {
    return AssemblyGroupType::External;
  }
  return AssemblyGroupType::Local;
}

}  // namespace vexa::AssemblyGroupTypeHelper
