#pragma once
// A 128-bit identifier. Text is lower-case hexadecimal; the default "D" form is 8-4-4-4-12 digits
// joined by hyphens (36 characters).
#include <array>
#include <compare>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/text/Culture.h"

namespace eng {

class Guid {
 public:
  using Bytes = std::array<uint8_t, 16>;

  // The empty identifier (all zeros).
  constexpr Guid() noexcept = default;
  // Bytes in text order: bytes[0] gives the first two hex digits.
  constexpr explicit Guid(const Bytes& bytes) noexcept : bytes_(bytes) {}

  [[nodiscard]] static constexpr Guid Empty() noexcept { return Guid(); }
  // A random (version 4) identifier from a process-wide generator seeded from the system's
  // entropy source. Identifiers are not secrets; nothing here is meant for cryptography.
  [[nodiscard]] static Guid NewGuid();
  // The same from a caller's source of 32-bit draws (an engine random source, a test script).
  [[nodiscard]] static Guid NewGuid(const std::function<uint32_t()>& next32);

  // Reads the "D" form, 32 bare digits ("N"), or the "D" form in braces ("B") or parentheses
  // ("P"); digits in either case, surrounding white space allowed. Anything else raises
  // FormatError.
  [[nodiscard]] static Guid Parse(std::string_view text);
  [[nodiscard]] static bool TryParse(std::string_view text, Guid& result);

  [[nodiscard]] constexpr const Bytes& bytes() const noexcept { return bytes_; }
  [[nodiscard]] constexpr bool IsEmpty() const noexcept { return *this == Guid(); }

  // "D" (default), "N", "B" or "P"; any other format raises FormatError.
  [[nodiscard]] std::string ToString(std::string_view format = "D") const;
  void AppendFormatted(std::string& out, std::string_view format, const Culture& culture) const;

  friend constexpr bool operator==(const Guid&, const Guid&) noexcept = default;
  friend constexpr auto operator<=>(const Guid&, const Guid&) noexcept = default;

 private:
  Bytes bytes_{};
};

}  // namespace eng
