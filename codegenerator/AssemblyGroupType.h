#pragma once
// Assembly groups of the project and the source folders they live in.
#include <cstdint>
#include <string>
#include <string_view>

namespace vexa {

enum class AssemblyGroupType : int32_t {
  Unspecified = 0,
  External = 1,
  ExternalEditor = 2,
  LocalPlugins = 3,
  LocalPluginsEditor = 4,
  Local = 5,
  LocalEditor = 6,
};

namespace AssemblyGroupTypeHelper {
// The group's source folder; "" for the groups without one.
[[nodiscard]] std::string ToPath(AssemblyGroupType group);
// External for names containing "External" or the engine's own module prefix, else Local.
[[nodiscard]] AssemblyGroupType ToAssemblyGroupType(std::string_view assemblyName);
}  // namespace AssemblyGroupTypeHelper

// Play-mode notifications of an editor; nothing happens outside one.
namespace EditorApplicationUtility {
template <class Action>
void RegisterForExitingPlaymode(Action&&) {}
}  // namespace EditorApplicationUtility

}  // namespace vexa
