#pragma once
#include <string>
#include <string_view>

namespace vexa::AndroidExtensions {

// Every point-separated part of id but the last, joined with points: "1.2.3.45" gives "1.2.3";
// an id without a point gives "".
[[nodiscard]] std::string GetVersionNumberFromBuildID(std::string_view id);

}  // namespace vexa::AndroidExtensions
