#pragma once
// Invariant, one-to-one case mapping: ASCII, Latin-1, Latin Extended-A (á/Á, ő/Ő, ű/Ű, ...), basic
// Greek and Cyrillic. Characters without a simple one-to-one partner stay as they are (ß, ŉ, and the
// dotted / dotless i pair İ ı, which invariant casing leaves alone).
#include <string>
#include <string_view>

namespace eng::text {

[[nodiscard]] char32_t ToUpperInvariant(char32_t c) noexcept;
[[nodiscard]] char32_t ToLowerInvariant(char32_t c) noexcept;
// Whole texts; malformed UTF-8 comes back as U+FFFD, lone surrogates are kept.
[[nodiscard]] std::string ToUpperInvariant(std::string_view text);
[[nodiscard]] std::string ToLowerInvariant(std::string_view text);
// UTF-16 view of the same mapping (surrogates map to themselves).
[[nodiscard]] std::u16string ToUpperInvariant(std::u16string_view text);

// Unicode white space (what Trim removes): the ASCII controls 9-13, space, U+0085, U+00A0,
// U+1680, U+2000-U+200A, U+2028, U+2029, U+202F, U+205F, U+3000.
[[nodiscard]] bool IsWhiteSpace(char32_t c) noexcept;

}  // namespace eng::text
