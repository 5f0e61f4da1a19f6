#pragma once
// Small helpers for byte-table tests: hex text to bytes, bytes to hex text, and a write
// captured as the bytes it produced.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "byteserializer/ByteSerializer.h"

namespace vexa::testing {

using Bytes = std::vector<std::uint8_t>;

// "0A 00 12 00" -> bytes; spaces are ignored.
inline Bytes Hex(std::string_view text) {
  Bytes out;
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  int high = -1;
  for (char c : text) {
    const int v = nibble(c);
    if (v < 0) continue;
    if (high < 0) {
      high = v;
    } else {
      out.push_back(static_cast<std::uint8_t>(high * 16 + v));
      high = -1;
    }
  }
  return out;
}

inline std::string ToHex(const Bytes& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i) out.push_back(' ');
    out.push_back(digits[bytes[i] >> 4]);
    out.push_back(digits[bytes[i] & 15]);
  }
  return out;
}

// The bytes that write() appends to a fresh message.
template <typename F>
Bytes Written(F&& write) {
  ByteSerializer::InitializeWrite();
  write();
  return ByteSerializer::ToArray();
}

// A read of data from its start, as a top-level message.
inline ByteSerializer::Data StartRead(const Bytes& data) {
  ByteSerializer::InitializeRead();
  return ByteSerializer::Data(data);
}

}  // namespace vexa::testing
