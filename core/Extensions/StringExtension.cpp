/*
 * Answers text queries, edits strings and lists of lines, generates random text, and keeps two
 * process-wide caches of derived strings. Views come in as UTF-8; code that looks at characters
 * works on UTF-16 units, either by converting and mapping back or by visiting units one by one, so
 * offsets and lengths are never byte counts. The two caches fill on a miss and hand out references
 * to the stored strings. The containment overloads share two templates that differ in how they
 * treat empty input and empty lists.
 */
#include "core/Extensions/StringExtension.h"

#include <functional>
#include <unordered_map>

#include "core/Extensions/ArrayExtension.h"
#include "core/VexaLogger.h"
#include "engine/core/Exceptions.h"
#include "engine/math/Random.h"
#include "engine/text/CaseMap.h"
#include "engine/text/Format.h"
#include "engine/text/Strings.h"
#include "engine/text/Utf.h"

namespace vexa::StringExtension {

namespace {

using eng::text::StringComparison;

// number times the format text's hash, wrapping.
int32_t IndexHash(int32_t number, std::string_view format) noexcept {
  // The hash is cut to 32 bits and multiplied unsigned, because signed overflow would be
  // undefined. Number 0 gives 0 for every format, so such keys share a hash and only the equality
  // test tells them apart.
  const auto formatHash = static_cast<uint32_t>(std::hash<std::string_view>{}(format));
  return static_cast<int32_t>(static_cast<uint32_t>(number) * formatHash);
}

// A key to look up without copying the format text.
struct IndexView {
  // Borrows the caller's text, so it may serve for a lookup but must not be stored.
  int32_t number;
  std::string_view format;
  int32_t hashCode;
};

// The map accepts an IndexView in find only because both this type and TransparentEqual declare
// is_transparent. Equal keys must hash alike in either form, so both overloads widen the same
// 32-bit value through uint32_t, without sign extension.
struct TransparentHash {
  using is_transparent = void;
  size_t operator()(const Index& x) const noexcept { return IndexComparer{}(x); }
  size_t operator()(const IndexView& x) const noexcept { return static_cast<uint32_t>(x.hashCode); }
};
struct TransparentEqual {
  using is_transparent = void;
  bool operator()(const Index& x, const Index& y) const { return IndexComparer{}(x, y); }
  // Compares the fields themselves, since different keys can have the same hash.
  bool operator()(const IndexView& x, const Index& y) const {
    return x.number == y.number && x.format == y.format;
  }
  bool operator()(const Index& x, const IndexView& y) const { return (*this)(y, x); }
};

// Node-based maps: stored strings keep their address for the life of the process.
std::unordered_map<int32_t, std::string>& IndentStringCache() {
  static std::unordered_map<int32_t, std::string> cache;
  return cache;
}
std::unordered_map<Index, std::string, TransparentHash, TransparentEqual>& stringTable() {
  static std::unordered_map<Index, std::string, TransparentHash, TransparentEqual> table;
  return table;
}

std::u16string Units(std::string_view text) { return eng::text::ToUtf16(text); }

// True only for a unit that has a different lower-case form, so digits and punctuation are not
// upper.
bool IsUpper(char16_t c) { return eng::text::ToLowerInvariant(static_cast<char32_t>(c)) != c; }
// Not the same test as IsUpper: a digit such as '2' has no other upper-case form, so it passes
// here and fails there.
bool IsNotLower(char16_t c) { return eng::text::ToUpperInvariant(static_cast<char32_t>(c)) == c; }
char16_t Upper(char16_t c) {
  return static_cast<char16_t>(eng::text::ToUpperInvariant(static_cast<char32_t>(c)));
}
char16_t Lower(char16_t c) {
  return static_cast<char16_t>(eng::text::ToLowerInvariant(static_cast<char32_t>(c)));
}

bool Contains(std::string_view input, std::string_view searched, bool ignoreCase) {
  return eng::text::Contains(input, searched,
                             ignoreCase ? StringComparison::OrdinalIgnoreCase : StringComparison::Ordinal);
}

template <typename List>
bool ContainsAllImpl(std::string_view input, bool ignoreCase, const List& searchedStrings) {
  // This test comes before the one for empty input, so an empty list is satisfied even by empty
  // input.
  if (searchedStrings.size() == 0) return true;
  // Holds even when the only searched text is itself empty.
  if (input.empty()) return false;
  for (const auto& s : searchedStrings) {
    if (!Contains(input, s, ignoreCase)) return false;
  }
  return true;
}

template <typename List>
bool ContainsAnyImpl(std::string_view input, bool ignoreCase, const List& searchedStrings) {
  if (input.empty() || searchedStrings.size() == 0) return false;
  for (const auto& s : searchedStrings) {
    if (Contains(input, s, ignoreCase)) return true;
  }
  return false;
}

// Needs at least one unit, as units[0] is written unconditionally; both callers deal with empty
// input first.
std::string FirstCharMapped(std::string_view input, char16_t (*map)(char16_t)) {
  std::u16string units = Units(input);
  units[0] = map(units[0]);
  return eng::text::ToUtf8(units);
}

}  // namespace

// The hash is fixed here, by the same function that Format uses for its lookup key. Changing
// number or format afterwards would leave hashCode stale.
Index::Index(std::string_view format_, int32_t number_)
    : number(number_), format(format_), hashCode(IndexHash(number_, format_)) {}

std::string Index::GetString() const { return eng::text::Format(format, number); }

const std::string& GetIndent(int32_t indentLevel) {
  auto& cache = IndentStringCache();
  auto it = cache.find(indentLevel);
  if (it != cache.end()) return it->second;
  // The level is widened before the multiplication: 600,000,000 levels would need 2,400,000,000
  // spaces, more than an int32_t holds.
  std::string text(indentLevel > 0 ? static_cast<size_t>(indentLevel) * 4 : 0, ' ');
  return cache.emplace(indentLevel, std::move(text)).first->second;
}

const std::string& Format(std::string_view format, int32_t number) {
  auto& table = stringTable();
  // A hit costs no copy of the format text; only a miss builds an owning Index.
  const IndexView key{number, format, IndexHash(number, format)};
  auto it = table.find(key);
  if (it != table.end()) return it->second;
  Index index(format, number);
  // The text must be made before index is moved into the table, because GetString reads its
  // format. The key holds no culture, so a stored text stays as it was first formatted.
  std::string text = index.GetString();
  return table.emplace(std::move(index), std::move(text)).first->second;
}

std::string IfNull(std::string_view input, std::string_view ifnull) {
  return std::string(input.empty() ? ifnull : input);
}

// Offsets for "a[b]c[d]": the first pass finds a = 1 and r = 3, cuts one unit from 2 (or three
// from 1 with the patterns) and resumes at 4; the second finds 5 and 7.
std::vector<std::string> Matches(std::string_view input, std::string_view leftMatch,
                                 std::string_view rightMatch, bool includePatterns) {
  std::vector<std::string> result;
  const auto leftLength = static_cast<int32_t>(eng::text::Utf16Length(leftMatch));
  const auto rightLength = static_cast<int32_t>(eng::text::Utf16Length(rightMatch));
  int32_t start = 0;
  while (true) {
    const int32_t a = eng::text::IndexOf(input, leftMatch, StringComparison::Ordinal, start);
    if (a < 0) break;
    // The search starts behind the left delimiter, so equal delimiters can still form a pair.
    // Nesting is not tracked: "[a[b]" gives "a[b".
    const int32_t r = eng::text::IndexOf(input, rightMatch, StringComparison::Ordinal, a + leftLength);
    // An unclosed left delimiter ends the scan and the matches found so far are returned. A result
    // of 0 also stops it, which takes an empty left delimiter and a right one at the very start.
    if (r <= 0) break;
    if (includePatterns) {
      result.push_back(
          eng::text::Utf16Substring(input, static_cast<size_t>(a), static_cast<size_t>(r + rightLength - a)));
    } else {
      result.push_back(eng::text::Utf16Substring(input, static_cast<size_t>(a + leftLength),
                                                 static_cast<size_t>(r - a - leftLength)));
    }
    start = r + rightLength;
  }
  return result;
}

std::string ReplaceFirst(std::string_view input, std::string_view search, std::string_view replace) {
  const int32_t at = eng::text::IndexOf(input, search);
  if (at < 0) return std::string(input);
  // The index found is in UTF-16 units, so the length to skip must be too; search.size() would
  // count bytes. The inserted text is not searched again.
  const auto searchLength = eng::text::Utf16Length(search);
  std::string result = eng::text::Utf16Substring(input, 0, static_cast<size_t>(at));
  result += replace;
  result += eng::text::Utf16Substring(input, static_cast<size_t>(at) + searchLength);
  return result;
}

std::vector<uint8_t> ToUTF8Bytes(std::string_view s) {
  std::string text;
  text.reserve(s.size());
  size_t pos = 0;
  while (pos < s.size()) {
    char32_t cp = eng::text::DecodeNext(s, pos);
    // A surrogate on its own has no valid UTF-8 form, so it is replaced before being encoded.
    if (eng::text::IsHighSurrogate(cp) || eng::text::IsLowSurrogate(cp)) cp = eng::text::kReplacement;
    eng::text::AppendUtf8(text, cp);
  }
  return std::vector<uint8_t>(text.begin(), text.end());
}

int32_t Count(std::string_view s, char16_t c) {
  int32_t count = 0;
  // A character outside the basic plane is visited as two surrogate units, so no single c can
  // stand for it.
  eng::text::ForEachUtf16Unit(s, [&](char16_t unit) { count += unit == c ? 1 : 0; });
  return count;
}

std::string Wrap(std::string_view input, int32_t lineLength, std::string_view newLineSeparator) {
  const std::vector<std::string> pieces = eng::text::Split(input, newLineSeparator);
  // The comparison is strict: with lineLength 10, a piece of 9 units passes and one of 10 forces a
  // new layout.
  const bool allShort = ArrayUtilityVexa::All(pieces, [lineLength](const std::string& piece) {
    return static_cast<int64_t>(eng::text::Utf16Length(piece)) < lineLength;
  });
  if (allShort) return std::string(input);

  const std::string spaced = eng::text::Replace(input, newLineSeparator, " ");
  const std::vector<std::string> words = eng::text::Split(spaced, ' ');
  std::string result;
  result.reserve(input.size() + input.size() / 8);
  int64_t n = 0;
  for (const std::string& word : words) {
    const auto length = static_cast<int64_t>(eng::text::Utf16Length(word));
    // n is the length of the current line and the 1 is for the joining space. With lineLength 10,
    // "hello world" puts "hello" at n = 5, then 5 + 5 + 1 = 11 exceeds 10 and "world" starts a new
    // line. Words of 4 and 5 units make exactly 10 and stay together.
    if (lineLength < n + length + 1) {
      result += '\n';
      n = length;
    } else {
      // n is 0 while the line is still empty, so no space is put at its start; empty words from
      // leading spaces vanish there, while double spaces inside a line survive.
      if (n != 0) {
        result += ' ';
        ++n;
      }
      n += length;
    }
    result += word;
  }
  return result;
}

void ReplaceWithLine(std::vector<std::string>& lines, std::string_view searched, std::string_view newValue,
                     bool findAll) {
  for (std::string& line : lines) {
    if (!eng::text::Contains(line, searched)) continue;
    // The whole line is replaced, not just the match. Finding nothing is silent here, unlike in
    // InsertBefore and RemoveBetween.
    line = std::string(newValue);
    if (!findAll) return;
  }
}

void InsertBefore(std::vector<std::string>& lines, std::string_view searchedElement,
                  std::string_view insertElement) {
  // The signed index lets the countdown end properly for short lists: with fewer than three lines
  // the loop is skipped and the error is logged.
  for (auto i = static_cast<int64_t>(lines.size()) - 1; i >= 2; --i) {
    if (!eng::text::Contains(lines[static_cast<size_t>(i)], searchedElement)) continue;
    const std::vector<std::string> pieces = eng::text::Split(insertElement, '\n');
    // Insertion shifts the later lines and may invalidate iterators, so the function returns
    // straight after it.
    lines.insert(lines.begin() + i, pieces.begin(), pieces.end());
    return;
  }
  VexaLogger::LogError("InsertBefore: element not found: " + std::string(searchedElement));
}

void RemoveBetween(std::vector<std::string>& lines, std::string_view start, std::string_view end) {
  int64_t startIndex = -1;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (eng::text::Contains(lines[i], start)) {
      startIndex = static_cast<int64_t>(i);
    } else if (startIndex >= 0 && eng::text::Contains(lines[i], end)) {
      lines.erase(lines.begin() + startIndex, lines.begin() + static_cast<int64_t>(i) + 1);
      return;
    }
  }
  VexaLogger::Log("Unable to find element: " + std::string(start) + " " + std::string(end));
}

void RemoveFromLine(std::vector<std::string>& lines, std::string_view removeElement, bool findAll) {
  for (std::string& line : lines) {
    if (!eng::text::Contains(line, removeElement)) continue;
    // The line itself remains in the list, even if nothing is left of it.
    line = eng::text::Replace(line, removeElement, "");
    if (!findAll) return;
  }
}

std::string GenerateBase64(int32_t length) {
  std::string result;
  if (length <= 0) return result;
  result.reserve(static_cast<size_t>(length));
  auto& random = eng::Random::Shared();
  for (int32_t i = 0; i < length; ++i) {
    // The upper bound is exclusive, giving indices 0 to 64. The last one is '=', which can
    // therefore turn up at any position: this is random text, not encoded data.
    result += BASE64[static_cast<size_t>(random.Range(0, static_cast<int32_t>(BASE64.size())))];
  }
  return result;
}

std::string GenerateUnicode(int32_t length) {
  // A fresh generator seeded from the clock, as a newly made runtime one is.
  eng::Random random = eng::Random::TimeSeeded();
  std::u16string units;
  // A negative length cast to size_t would be a huge reservation; the guard skips it and the loop
  // then yields an empty text.
  if (length > 0) units.reserve(static_cast<size_t>(length));
  for (int32_t i = 0; i < length; ++i) units += static_cast<char16_t>(random.Range(0, 55295));
  return eng::text::ToUtf8(units);
}

bool ContainsIgnore(std::string_view input, std::string_view searched) {
  return Contains(input, searched, true);
}

bool ContainsAll(std::string_view input, std::initializer_list<std::string_view> searchedStrings) {
  return ContainsAllImpl(input, false, searchedStrings);
}
bool ContainsAll(std::string_view input, bool ignoreCase,
                 std::initializer_list<std::string_view> searchedStrings) {
  return ContainsAllImpl(input, ignoreCase, searchedStrings);
}
bool ContainsAll(std::string_view input, bool ignoreCase, const std::vector<std::string>& searchedStrings) {
  return ContainsAllImpl(input, ignoreCase, searchedStrings);
}
bool ContainsAny(std::string_view input, bool ignoreCase,
                 std::initializer_list<std::string_view> searchedStrings) {
  return ContainsAnyImpl(input, ignoreCase, searchedStrings);
}
bool ContainsAny(std::string_view input, bool ignoreCase, const std::vector<std::string>& searchedStrings) {
  return ContainsAnyImpl(input, ignoreCase, searchedStrings);
}

int32_t WordCount(std::string_view input) {
  // Only spaces separate: "a  b" counts 2, but "a\nb" counts 1.
  return static_cast<int32_t>(
      eng::text::Split(input, ' ', eng::text::SplitOptions::RemoveEmptyEntries).size());
}

std::string AddSpacesToColumnName(std::string_view columnCaption) {
  const std::u16string units = Units(columnCaption);
  if (units.size() < 2) return std::string(columnCaption);
  std::u16string result;
  result.reserve(units.size() + units.size() / 2);
  result += units[0];
  for (size_t i = 1; i < units.size(); ++i) {
    // Runs of capitals stay together, and a digit counts as not upper: "HTTPCode" is unchanged,
    // "Q2Total" gives "Q2 Total". The first test leaves the last unit alone.
    if (i + 1 < units.size() && IsUpper(units[i]) && !IsUpper(units[i - 1])) result += u' ';
    result += units[i];
  }
  return eng::text::ToUtf8(result);
}

std::string Remove(std::string_view input, std::string_view removeme) {
  return ReplaceFirst(input, removeme, "");
}

bool StartsWithFast(std::string_view input, std::string_view end) {
  return eng::text::StartsWith(input, end);
}
bool EndsWithFast(std::string_view input, std::string_view end) { return eng::text::EndsWith(input, end); }

std::string ToCodeIdentifier(std::string_view input) {
  std::string result;
  result.reserve(input.size() + 1);
  bool first = true;
  eng::text::ForEachUtf16Unit(input, [&](char16_t c) {
    const bool digit = c >= u'0' && c <= u'9';
    const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    // Only the very first unit can trigger this; empty input stays empty.
    if (first && digit) result += '_';
    first = false;
    result += digit || letter ? static_cast<char>(c) : '_';
  });
  return result;
}

std::string Between(std::string_view input, std::string_view leftDelimiter, std::string_view rightDelimiter) {
  const int32_t left = eng::text::IndexOf(input, leftDelimiter);
  if (left < 0) throw eng::ArgumentOutOfRange("startIndex", "The left delimiter was not found.");
  const int32_t start = left + static_cast<int32_t>(eng::text::Utf16Length(leftDelimiter));
  // Searched from the start of input, not from behind the left delimiter. In "f(x)" left is 1,
  // start 2 and right 3, giving "x"; with "|" on both sides right equals left, which is below
  // start, and the call throws.
  const int32_t right = eng::text::IndexOf(input, rightDelimiter);
  if (right < 0) throw eng::ArgumentOutOfRange("length", "The right delimiter was not found.");
  if (right < start)
    throw eng::ArgumentOutOfRange("length", "The right delimiter comes before the left one.");
  return eng::text::Utf16Substring(input, static_cast<size_t>(start), static_cast<size_t>(right - start));
}

std::string ToLowerFirstChar(std::string_view input) {
  if (input.empty()) throw eng::IndexOutOfRange();
  return FirstCharMapped(input, Lower);
}

std::string ToUpperFirstChar(std::string_view input) {
  // An empty label must not bring a screen down: it stays empty.
  if (input.empty()) return std::string();
  return FirstCharMapped(input, Upper);
}

std::string ToUpperSeparated(std::string_view input, std::string_view separationCharacter) {
  const std::u16string separator = Units(separationCharacter);
  std::u16string result;
  result.reserve(input.size() + input.size() / 4);
  // Starts as true so that a leading capital gets no separator.
  bool previousNotLower = true;
  eng::text::ForEachUtf16Unit(input, [&](char16_t c) {
    const bool notLower = IsNotLower(c);
    // Only a step from lower to not lower separates: "URLPath" gives "URLPATH", because P follows
    // another capital.
    if (notLower && !previousNotLower) result += separator;
    result += Upper(c);
    previousNotLower = notLower;
  });
  return eng::text::ToUtf8(result);
}

int32_t GetStableHashCode(std::string_view str) {
  // The seeds, the multiplier and the lane order all shape the result; changing one changes the
  // hash of existing texts. Unsigned arithmetic makes the wrap-around well defined.
  uint32_t h1 = (5381u << 16) + 5381u;
  uint32_t h2 = h1;
  bool odd = false;  // the next unit goes to the second lane
  eng::text::ForEachUtf16Unit(str, [&](char16_t c) {
    if (odd) {
      // The shift and add multiply by 33 before the unit is mixed in. Units at odd positions come
      // here, those at even positions go to h1.
      h2 = ((h2 << 5) + h2) ^ c;
    } else {
      h1 = ((h1 << 5) + h1) ^ c;
    }
    odd = !odd;
  });
  return static_cast<int32_t>(h1 + h2 * 1566083941u);
}

}  // namespace vexa::StringExtension
