// Any bytes read into a record with lists, dictionaries, enums, nested and nullable members end
// in a value or an error (never a crash or a hang); the text written for a value read always
// reads back, and once normalised (floats keep 7 digits) it writes the same text again.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "tests/vjson/MapperRecords.h"
#include "vjson/JsonMapper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static eng::LogCapture quiet;  // the mapper logs arrays it cannot take
  const std::string text(reinterpret_cast<const char*>(data), size);
  mappertest::FuzzRecord record;
  try {
    record = vexa::JsonMapper::ToObject<mappertest::FuzzRecord>(text);
  } catch (const std::exception&) {
    return 0;
  }
  using vexa::JsonMapper;
  const std::string written = JsonMapper::ToJson(record);
  const std::string again = JsonMapper::ToJson(JsonMapper::ToObject<mappertest::FuzzRecord>(written));
  const std::string third = JsonMapper::ToJson(JsonMapper::ToObject<mappertest::FuzzRecord>(again));
  if (third != again) __builtin_trap();
  return 0;
}
