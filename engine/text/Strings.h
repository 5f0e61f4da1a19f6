#pragma once
// Ordinal text helpers over UTF-8 strings. Positions, lengths and comparisons are in UTF-16 code
// units, as the game counts them; "ignore case" compares the invariant upper-case forms unit by
// unit (CaseMap.h). Searches that would be culture-sensitive elsewhere are ordinal here.
#include <string>
#include <string_view>
#include <vector>

namespace eng::text {

enum class StringComparison { Ordinal, OrdinalIgnoreCase };

// < 0, 0 or > 0 as a sorts before, equal to or after b by UTF-16 code units.
[[nodiscard]] int Compare(std::string_view a, std::string_view b,
                          StringComparison comparison = StringComparison::Ordinal);
[[nodiscard]] bool Equals(std::string_view a, std::string_view b,
                          StringComparison comparison = StringComparison::Ordinal);

// UTF-16 index of the first match at or after startIndex, or -1. An empty value matches at
// startIndex. startIndex beyond the length raises ArgumentOutOfRange.
[[nodiscard]] int IndexOf(std::string_view text, std::string_view value,
                          StringComparison comparison = StringComparison::Ordinal, int startIndex = 0);
[[nodiscard]] int IndexOf(std::string_view text, char16_t unit, int startIndex = 0);
// UTF-16 index of the last match, or -1 (an empty value matches at the end).
[[nodiscard]] int LastIndexOf(std::string_view text, std::string_view value,
                              StringComparison comparison = StringComparison::Ordinal);
[[nodiscard]] bool Contains(std::string_view text, std::string_view value,
                            StringComparison comparison = StringComparison::Ordinal);
[[nodiscard]] bool StartsWith(std::string_view text, std::string_view value,
                              StringComparison comparison = StringComparison::Ordinal);
[[nodiscard]] bool EndsWith(std::string_view text, std::string_view value,
                            StringComparison comparison = StringComparison::Ordinal);

// Every non-overlapping match, left to right, replaced. An empty oldValue raises ArgumentError.
[[nodiscard]] std::string Replace(std::string_view text, std::string_view oldValue, std::string_view newValue,
                                  StringComparison comparison = StringComparison::Ordinal);

// White space (IsWhiteSpace) removed from both ends / the start / the end.
[[nodiscard]] std::string Trim(std::string_view text);
[[nodiscard]] std::string TrimStart(std::string_view text);
[[nodiscard]] std::string TrimEnd(std::string_view text);
// The listed characters (code points of `chars`) removed from both ends.
[[nodiscard]] std::string Trim(std::string_view text, std::string_view chars);

enum class SplitOptions { None = 0, RemoveEmptyEntries = 1, TrimEntries = 2, RemoveEmptyAndTrim = 3 };

// Pieces between separators (an empty separator gives the whole text as one piece).
[[nodiscard]] std::vector<std::string> Split(std::string_view text, std::string_view separator,
                                             SplitOptions options = SplitOptions::None);
[[nodiscard]] std::vector<std::string> Split(std::string_view text, char separator,
                                             SplitOptions options = SplitOptions::None);

[[nodiscard]] std::string Join(std::string_view separator, const std::vector<std::string>& parts);

}  // namespace eng::text
