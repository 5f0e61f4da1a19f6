#pragma once
// Text helpers of the core library: a memoised indentation and number format, substring and
// line-list edits for code generation, word wrapping, random texts, case conversions, an
// identifier sanitiser and a hash that is the same in every run.
//
// Texts are UTF-8; counting, cutting and indexing are in UTF-16 code units, and every search is
// ordinal. The memo maps and the shared Indent level are unguarded statics: main thread only.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace vexa::StringExtension {

inline constexpr std::string_view WindowNewLine = "\r\n";
inline constexpr std::string_view UnixNewLine = "\n";
// The base-64 alphabet with the padding sign (65 characters).
inline constexpr std::string_view BASE64 =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";

// The indentation level shared by every text builder (StringBuilderExtension::Indent).
inline int32_t Indent = 0;

// Four spaces per level (empty for 0 or less). Memoised: every call for a level returns the same
// string, which lives for the whole process.
[[nodiscard]] const std::string& GetIndent(int32_t indentLevel);

// The composite format applied to number in the current culture, memoised by (format, number):
// every later call returns the same string. The memo is never cleared, so keep to a small set.
[[nodiscard]] const std::string& Format(std::string_view format, int32_t number);

// ifnull when input is empty.
[[nodiscard]] std::string IfNull(std::string_view input, std::string_view ifnull);

// The texts between each leftMatch and the next rightMatch after it ("a[b]c[d]" with [ and ]
// gives b and d); with includePatterns the delimiters are kept ([b] and [d]).
[[nodiscard]] std::vector<std::string> Matches(std::string_view input, std::string_view leftMatch,
                                               std::string_view rightMatch, bool includePatterns = false);

// input with its first occurrence of search replaced; unchanged when there is none.
[[nodiscard]] std::string ReplaceFirst(std::string_view input, std::string_view search,
                                       std::string_view replace);

// The UTF-8 bytes; a lone surrogate becomes U+FFFD, as the runtime's encoder writes it.
[[nodiscard]] std::vector<uint8_t> ToUTF8Bytes(std::string_view s);

// Number of UTF-16 units equal to c.
[[nodiscard]] int32_t Count(std::string_view s, char16_t c);

// Greedy word wrap: input comes back unchanged when every piece between newLineSeparator is
// shorter than lineLength; otherwise separators become spaces and the words are laid out again,
// each line break being "\n". A word of lineLength or more units is always preceded by a break,
// also the first one.
[[nodiscard]] std::string Wrap(std::string_view input, int32_t lineLength,
                               std::string_view newLineSeparator = "\n");

// Every line containing searched becomes newValue (only the first such line unless findAll).
void ReplaceWithLine(std::vector<std::string>& lines, std::string_view searched, std::string_view newValue,
                     bool findAll = false);
// Inserts the lines of insertElement (split at line feeds) before the last line, from the third
// on, that contains searchedElement. None: logs "InsertBefore: element not found: ..." as an
// error and changes nothing.
void InsertBefore(std::vector<std::string>& lines, std::string_view searchedElement,
                  std::string_view insertElement);
// Removes the lines from the line that contains start (the latest one seen) through the first
// later line that contains end. None: logs "Unable to find element: <start> <end>" and changes
// nothing.
void RemoveBetween(std::vector<std::string>& lines, std::string_view start, std::string_view end);
// Removes every occurrence of removeElement from the first line that contains it, or from every
// such line when findAll.
void RemoveFromLine(std::vector<std::string>& lines, std::string_view removeElement, bool findAll = false);

// length characters drawn from BASE64 with the engine's shared random source.
[[nodiscard]] std::string GenerateBase64(int32_t length);
// length UTF-16 units, each uniform in 0..55294 (below the surrogates), from a new generator
// seeded from the engine's monotonic clock.
[[nodiscard]] std::string GenerateUnicode(int32_t length);

// Ordinal, case-insensitive containment.
[[nodiscard]] bool ContainsIgnore(std::string_view input, std::string_view searched);
// Every searched text is contained; true for an empty list, false for an empty input otherwise.
[[nodiscard]] bool ContainsAll(std::string_view input,
                               std::initializer_list<std::string_view> searchedStrings);
[[nodiscard]] bool ContainsAll(std::string_view input, bool ignoreCase,
                               std::initializer_list<std::string_view> searchedStrings);
[[nodiscard]] bool ContainsAll(std::string_view input, bool ignoreCase,
                               const std::vector<std::string>& searchedStrings);
// Any searched text is contained; false for an empty input or an empty list.
[[nodiscard]] bool ContainsAny(std::string_view input, bool ignoreCase,
                               std::initializer_list<std::string_view> searchedStrings);
[[nodiscard]] bool ContainsAny(std::string_view input, bool ignoreCase,
                               const std::vector<std::string>& searchedStrings);

// Non-empty pieces between single spaces.
[[nodiscard]] int32_t WordCount(std::string_view input);
// A space before each upper-case letter that follows one that is not, except at the first and
// the last place: "TotalCount" gives "Total Count", "ItemA" stays.
[[nodiscard]] std::string AddSpacesToColumnName(std::string_view columnCaption);
// input without its first occurrence of removeme.
[[nodiscard]] std::string Remove(std::string_view input, std::string_view removeme);
[[nodiscard]] bool StartsWithFast(std::string_view input, std::string_view end);
[[nodiscard]] bool EndsWithFast(std::string_view input, std::string_view end);
// Each UTF-16 unit that is not an ASCII letter or digit becomes '_' (é gives one), with a '_'
// in front of a leading digit: "3d-model" gives "_3d_model".
[[nodiscard]] std::string ToCodeIdentifier(std::string_view input);
// The text from after the first leftDelimiter up to the first rightDelimiter. A missing
// delimiter, or a right one that does not follow the left one, raises ArgumentOutOfRange.
[[nodiscard]] std::string Between(std::string_view input, std::string_view leftDelimiter,
                                  std::string_view rightDelimiter);
// The first UTF-16 unit lowered / raised (invariant), the rest unchanged. ToLowerFirstChar of an
// empty text raises IndexOutOfRange; ToUpperFirstChar gives it back empty.
[[nodiscard]] std::string ToLowerFirstChar(std::string_view input);
[[nodiscard]] std::string ToUpperFirstChar(std::string_view input);
// Upper case with separationCharacter wherever a character that is not lower case follows a
// lower-case one: "myURL" gives "MY_URL", "value2" "VALUE_2".
[[nodiscard]] std::string ToUpperSeparated(std::string_view input,
                                           std::string_view separationCharacter = "_");
// djb2 in two interleaved lanes over the UTF-16 units: the same value in every run and on every
// device.
[[nodiscard]] int32_t GetStableHashCode(std::string_view str);

// The memo key of Format: equal for the same number and the same format text (ordinal).
struct Index {
  Index(std::string_view format, int32_t number);
  [[nodiscard]] bool Equals(const Index& other) const {
    return number == other.number && format == other.format;
  }
  [[nodiscard]] int32_t GetHashCode() const noexcept { return hashCode; }
  [[nodiscard]] std::string GetString() const;

  int32_t number;
  std::string format;

 private:
  int32_t hashCode;
};

struct IndexComparer {
  [[nodiscard]] bool operator()(const Index& x, const Index& y) const { return x.Equals(y); }
  [[nodiscard]] size_t operator()(const Index& x) const noexcept {
    return static_cast<uint32_t>(x.GetHashCode());
  }
};

}  // namespace vexa::StringExtension
