/*
 * Makes, prints and reads identifiers held as sixteen bytes in text order. Generation takes four
 * 32-bit draws, from a shared engine or a caller's function, and stamps the version and variant
 * bits over them. Printing and parsing both walk the bytes from first to last with a hyphen due
 * before bytes 4, 6, 8 and 10, so the two loops must agree on those positions.
 */
#include "engine/time/Guid.h"

#include <mutex>
#include <random>

#include "engine/core/Exceptions.h"

namespace eng {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

Guid Guid::NewGuid() {
  static std::mutex mutex;
  static std::mt19937_64 engine{[] {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device(), device(), device(), device(), device()};
    return std::mt19937_64(seed);
  }()};
  // Each draw changes the shared engine's state, so the lock has to cover all four draws made
  // inside the call below.
  std::lock_guard<std::mutex> lock(mutex);
  return NewGuid([&] { return static_cast<uint32_t>(engine()); });
}

Guid Guid::NewGuid(const std::function<uint32_t()>& next32) {
  Bytes b{};
  for (size_t i = 0; i < 16; i += 4) {
    uint32_t v = next32();
    // Lowest byte first: a draw of 0x11223344 is stored as 44 33 22 11 whatever the machine's byte
    // order.
    for (size_t k = 0; k < 4; ++k) b[i + k] = static_cast<uint8_t>(v >> (8 * k));
  }
  // Only the top bits are replaced: 0xAB here becomes 0x4B, and 0xFF in byte 8 becomes 0xBF.
  b[6] = static_cast<uint8_t>((b[6] & 0x0F) | 0x40);  // version 4
  b[8] = static_cast<uint8_t>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
  return Guid(b);
}

std::string Guid::ToString(std::string_view format) const {
  std::string out;
  AppendFormatted(out, format, Culture::Invariant());
  return out;
}

void Guid::AppendFormatted(std::string& out, std::string_view format, const Culture&) const {
  char f = format.empty() ? 'D' : format[0];
  // Checked before anything is appended, so a bad format leaves out as it was.
  if (format.size() > 1 ||
      (f != 'D' && f != 'd' && f != 'N' && f != 'n' && f != 'B' && f != 'b' && f != 'P' && f != 'p')) {
    throw FormatError("Format string can be only \"D\", \"d\", \"N\", \"n\", \"P\", \"p\", \"B\" or \"b\".");
  }
  static constexpr char kHex[] = "0123456789abcdef";
  bool hyphens = f != 'N' && f != 'n';
  if (f == 'B' || f == 'b') out.push_back('{');
  if (f == 'P' || f == 'p') out.push_back('(');
  for (size_t i = 0; i < 16; ++i) {
    if (hyphens && (i == 4 || i == 6 || i == 8 || i == 10)) out.push_back('-');
    out.push_back(kHex[bytes_[i] >> 4]);
    out.push_back(kHex[bytes_[i] & 15]);
  }
  if (f == 'B' || f == 'b') out.push_back('}');
  if (f == 'P' || f == 'p') out.push_back(')');
}

bool Guid::TryParse(std::string_view text, Guid& result) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  if (text.size() == 38 &&
      ((text.front() == '{' && text.back() == '}') || (text.front() == '(' && text.back() == ')'))) {
    text = text.substr(1, 36);
  }
  bool hyphens = text.size() == 36;
  if (!hyphens && text.size() != 32) return false;
  Bytes b{};
  size_t pos = 0;
  for (size_t i = 0; i < 16; ++i) {
    if (hyphens && (i == 4 || i == 6 || i == 8 || i == 10)) {
      if (text[pos++] != '-') return false;
    }
    // The length test above keeps pos + 1 in range: 32 digits, plus 4 hyphens in the long form,
    // are used up exactly.
    int hi = HexValue(text[pos]), lo = HexValue(text[pos + 1]);
    if (hi < 0 || lo < 0) return false;
    b[i] = static_cast<uint8_t>(hi * 16 + lo);
    pos += 2;
  }
  // Assigned only after all sixteen bytes are read, so a failed parse leaves the caller's value
  // alone.
  result = Guid(b);
  return true;
}

Guid Guid::Parse(std::string_view text) {
  Guid g;
  if (!TryParse(text, g)) {
    throw FormatError("Unrecognized Guid format.");
  }
  return g;
}

}  // namespace eng
