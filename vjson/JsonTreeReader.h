#pragma once
// Text -> JsonData tree straight from the UTF-8 bytes, without the token stream, for the common
// text: plain JSON (double-quoted strings, no comments, well-formed UTF-8, no lone surrogate
// escape, numbers the reader converts exactly, nesting within the mapper's limit). It gives up on
// anything else, and the token reader then reads the text from its start, so every error and
// every lenient form keeps the token reader's result and message. Nesting costs heap, not stack.
#include <string_view>

#include "vjson/JsonData.h"

namespace vexa::detail {

// The tree of the text's first value, when this reader takes the text whole; false (out
// untouched) when the token reader has to decide.
[[nodiscard]] bool TryReadTree(std::string_view text, JsonData::Ptr& out);

// The same tree through the token reader alone (JsonMapper::ToObject(JsonReader&)).
[[nodiscard]] JsonData::Ptr ReadTreeByTokens(std::string_view text);

}  // namespace vexa::detail
