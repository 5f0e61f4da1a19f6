// Any bytes read as a JsonData tree through the mapper's wrapper read end in a tree or an error
// (never a crash or a hang), and a tree read writes text that reads back to the same text.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "vjson/JsonMapper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::shared_ptr<vexa::JsonData> tree;
  try {
    tree = vexa::JsonMapper::ToObject(text);
  } catch (const std::exception&) {
    return 0;
  }
  if (!tree || tree->GetJsonType() == vexa::JsonType::None) return 0;
  const std::string written = tree->ToJson();
  const auto back = vexa::JsonMapper::ToObject(written);
  if (!back || back->ToJson() != written) __builtin_trap();
  return 0;
}
