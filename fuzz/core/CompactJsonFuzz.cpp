// Any bytes read as compact JSON end in a value or an eng error; whatever value the reader makes,
// the writer's text reads back without error and writes the same text again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/Json.h"
#include "engine/core/Exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using vexa::MiniJSON::Json;
  const std::string text(reinterpret_cast<const char*>(data), size);
  eng::Box value;
  try {
    value = Json::Deserialize(text);
  } catch (const eng::Exception&) {
    return 0;  // a number that does not convert, a bad \u escape, too deep
  }
  const std::string written = Json::Serialize(value);
  const std::string again = Json::Serialize(Json::Deserialize(written));
  if (again != written) __builtin_trap();
  return 0;
}
