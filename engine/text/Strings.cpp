/*
 * Compares, searches, replaces, trims, splits and joins UTF-8 text. Apart from byte-wise shortcuts
 * in Equals and Contains, comparing, searching and replacing first convert their arguments to
 * UTF-16, upper-cased when case is ignored, so positions count UTF-16 units. Trimming walks code
 * points in the UTF-8 bytes, while splitting and joining work on the bytes as they stand. No state
 * is kept between calls.
 */
#include "engine/text/Strings.h"

#include "engine/core/Exceptions.h"
#include "engine/text/CaseMap.h"
#include "engine/text/Utf.h"

namespace eng::text {
namespace {

std::u16string Units(std::string_view s, StringComparison c) {
  std::u16string u = ToUtf16(s);
  return c == StringComparison::OrdinalIgnoreCase ? ToUpperInvariant(u) : u;
}

int Find(const std::u16string& text, const std::u16string& value, size_t start) {
  size_t r = text.find(value, start);
  return r == std::u16string::npos ? -1 : static_cast<int>(r);
}

// Decodes the list afresh for each query, so a multi-byte character in it matches as a whole and
// not by its separate bytes.
bool IsListed(char32_t c, std::string_view chars) {
  size_t pos = 0;
  while (pos < chars.size()) {
    if (DecodeNext(chars, pos) == c) return true;
  }
  return false;
}

// Byte range [begin, end) left after dropping code points that match from both ends.
template <typename Pred>
std::string TrimBy(std::string_view text, bool start, bool end, Pred drop) {
  size_t b = 0;
  size_t e = text.size();
  if (start) {
    while (b < e) {
      // Decoding moves a copy of the position, so that b stays in front of the first code point
      // that is kept.
      size_t next = b;
      if (!drop(DecodeNext(text, next))) break;
      b = next;
    }
  }
  if (end) {
    while (e > b) {
      // Step back to the start of the last code point.
      size_t p = e - 1;
      while (p > b && (static_cast<unsigned char>(text[p]) & 0xC0) == 0x80 && e - p < 4) --p;
      size_t q = p;
      char32_t c = DecodeNext(text, q);
      // For "a" followed by a stray 0x80, p steps back to the "a", whose decoding ends at 1 while
      // e is 2, so the tail stays.
      if (q != e) {  // not one whole code point (malformed tail): stop there
        break;
      }
      if (!drop(c)) break;
      e = p;
    }
  }
  return std::string(text.substr(b, e - b));
}

std::string TrimSpaces(std::string_view text, bool start, bool end) {
  return TrimBy(text, start, end, [](char32_t c) { return IsWhiteSpace(c); });
}

}  // namespace

int Compare(std::string_view a, std::string_view b, StringComparison comparison) {
  std::u16string x = Units(a, comparison), y = Units(b, comparison);
  // Unit order is not UTF-8 byte order: U+1F600 starts with unit 0xD83D and sorts before U+FF01,
  // though its first byte 0xF0 is greater than 0xEF.
  int r = x.compare(y);
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

bool Equals(std::string_view a, std::string_view b, StringComparison comparison) {
  if (comparison == StringComparison::Ordinal) return a == b;
  return Compare(a, b, comparison) == 0;
}

int IndexOf(std::string_view text, std::string_view value, StringComparison comparison, int startIndex) {
  std::u16string t = Units(text, comparison);
  // A start equal to the length is valid: in "abc" from 3, an empty value is found at 3 and any
  // other gives -1.
  if (startIndex < 0 || static_cast<size_t>(startIndex) > t.size()) throw ArgumentOutOfRange("startIndex");
  return Find(t, Units(value, comparison), static_cast<size_t>(startIndex));
}

int IndexOf(std::string_view text, char16_t unit, int startIndex) {
  std::u16string t = ToUtf16(text);
  if (startIndex < 0 || static_cast<size_t>(startIndex) > t.size()) throw ArgumentOutOfRange("startIndex");
  // The unit may be one half of a surrogate pair, which is then found inside a character beyond
  // U+FFFF.
  size_t r = t.find(unit, static_cast<size_t>(startIndex));
  return r == std::u16string::npos ? -1 : static_cast<int>(r);
}

int LastIndexOf(std::string_view text, std::string_view value, StringComparison comparison) {
  std::u16string t = Units(text, comparison);
  size_t r = t.rfind(Units(value, comparison));
  return r == std::u16string::npos ? -1 : static_cast<int>(r);
}

bool Contains(std::string_view text, std::string_view value, StringComparison comparison) {
  // A byte match settles the ordinal case without converting. A miss does not: a lone high
  // surrogate in value has other bytes than the full character in text, yet matches its first
  // UTF-16 unit.
  if (comparison == StringComparison::Ordinal && text.find(value) != std::string_view::npos) return true;
  return IndexOf(text, value, comparison) >= 0;
}

bool StartsWith(std::string_view text, std::string_view value, StringComparison comparison) {
  std::u16string t = Units(text, comparison), v = Units(value, comparison);
  return t.size() >= v.size() && t.compare(0, v.size(), v) == 0;
}

bool EndsWith(std::string_view text, std::string_view value, StringComparison comparison) {
  std::u16string t = Units(text, comparison), v = Units(value, comparison);
  // The size test must come first, because the subtraction would wrap around for a value longer
  // than the text.
  return t.size() >= v.size() && t.compare(t.size() - v.size(), v.size(), v) == 0;
}

std::string Replace(std::string_view text, std::string_view oldValue, std::string_view newValue,
                    StringComparison comparison) {
  // An empty match would never move pos forward, so the loop below could not end.
  if (oldValue.empty()) throw ArgumentError("String cannot be of zero length.", "oldValue");
  std::u16string original = ToUtf16(text);
  // Matches are found in t but the kept text is copied from original, so both must have the same
  // number of units at the same positions. Replacing "b" by "x" in "abcABC" without regard to case
  // searches "ABCABC", hits 1 and 4, and gives "axcAxC".
  std::u16string t =
      comparison == StringComparison::OrdinalIgnoreCase ? ToUpperInvariant(original) : original;
  std::u16string v = Units(oldValue, comparison);
  std::u16string n = ToUtf16(newValue);
  std::u16string out;
  size_t pos = 0;
  for (size_t hit = t.find(v); hit != std::u16string::npos; hit = t.find(v, pos)) {
    out.append(original, pos, hit - pos);
    out += n;
    // The search goes on behind the match in t and never looks at out, so inserted text is not
    // replaced again.
    pos = hit + v.size();
  }
  out.append(original, pos, std::u16string::npos);
  return ToUtf8(out);
}

std::string Trim(std::string_view text) { return TrimSpaces(text, true, true); }
std::string TrimStart(std::string_view text) { return TrimSpaces(text, true, false); }
std::string TrimEnd(std::string_view text) { return TrimSpaces(text, false, true); }
std::string Trim(std::string_view text, std::string_view chars) {
  return TrimBy(text, true, true, [&](char32_t c) { return IsListed(c, chars); });
}

std::vector<std::string> Split(std::string_view text, std::string_view separator, SplitOptions options) {
  bool removeEmpty = (static_cast<int>(options) & 1) != 0;
  bool trim = (static_cast<int>(options) & 2) != 0;
  std::vector<std::string> out;
  auto add = [&](std::string_view piece) {
    // Trimming comes before the emptiness test: "a, ,b" split at "," gives two pieces with both
    // options, but three with RemoveEmptyEntries alone, as " " is not empty.
    std::string p = trim ? Trim(piece) : std::string(piece);
    if (!(removeEmpty && p.empty())) out.push_back(std::move(p));
  };
  if (separator.empty()) {
    add(text);
    return out;
  }
  size_t pos = 0;
  for (size_t hit = text.find(separator); hit != std::string_view::npos; hit = text.find(separator, pos)) {
    add(text.substr(pos, hit - pos));
    pos = hit + separator.size();
  }
  // The rest is added even when it is empty, so "a," gives "a" and "" unless empty pieces are
  // removed.
  add(text.substr(pos));
  return out;
}

std::vector<std::string> Split(std::string_view text, char separator, SplitOptions options) {
  return Split(text, std::string_view(&separator, 1), options);
}

std::string Join(std::string_view separator, const std::vector<std::string>& parts) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    // Empty parts still get their separator: "a", "" and "b" joined with "," give "a,,b".
    if (i > 0) out += separator;
    out += parts[i];
  }
  return out;
}

}  // namespace eng::text
