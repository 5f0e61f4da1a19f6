#pragma once
// Short texts copied into a std::string by a copy of fixed length, a few moves where a copy of any
// length is a library call: the string is made from the first kShortText bytes (what it holds
// without storage of its own), then cut to the text's size. That needs the bytes after a short
// text to be readable that far.
#include <cstddef>
#include <string_view>

namespace vexa::detail {

inline constexpr size_t kShortText = 15;

// Whether `text`, whose bytes are readable on to `window_end`, can be copied so.
inline bool FixedCopyFits(std::string_view text, const char* window_end) {
  return text.size() <= kShortText && static_cast<size_t>(window_end - text.data()) >= kShortText;
}

}  // namespace vexa::detail
