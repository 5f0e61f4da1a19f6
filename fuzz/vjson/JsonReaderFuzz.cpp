// Every byte sequence ends in a token stream or a JsonException; the first byte picks the
// lexer's switches so both settings are explored.
#include <cstddef>
#include <cstdint>
#include <string>

#include "vjson/JsonException.h"
#include "vjson/JsonReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t flags = data[0];
  vexa::JsonReader reader(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  reader.SetAllowComments((flags & 1) == 0);
  reader.SetAllowSingleQuotedStrings((flags & 2) == 0);
  try {
    size_t tokens = 0;
    while (reader.Read()) {
      if (++tokens > size * 2 + 2) __builtin_trap();  // more tokens than the input can hold
    }
  } catch (const vexa::JsonException&) {
  }
  return 0;
}
