#include "android_package/AndroidExtensions.h"

#include "core/FastString.h"

namespace vexa::AndroidExtensions {

std::string GetVersionNumberFromBuildID(std::string_view id) {
  const size_t last = id.rfind('.');
  if (last == std::string_view::npos) return {};
  // Every part but the last, rejoined with points: the text before the last point.
  return FastString::Get().Append(id.substr(0, last)).ToString();
}

}  // namespace vexa::AndroidExtensions
