// Any bytes read as a JsonData tree through the mapper's wrapper read end in a tree or an error
// (never a crash or a hang), the same one whether the plain text is read straight into the tree
// or through the token reader; the text written for a tree always reads back, and once
// normalised (a -0 double reads back as the integer 0) it writes the same text again.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "tests/vjson/TreeOutcome.h"
#include "vjson/JsonMapper.h"
#include "vjson/JsonTreeReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string direct = treetest::Outcome([&] { return vexa::JsonMapper::ToObject(text); });
  if (direct != treetest::Outcome([&] { return vexa::detail::ReadTreeByTokens(text); })) __builtin_trap();
  std::shared_ptr<vexa::JsonData> tree;
  try {
    tree = vexa::JsonMapper::ToObject(text);
  } catch (const std::exception&) {
    return 0;
  }
  if (!tree || tree->GetJsonType() == vexa::JsonType::None) return 0;
  const auto back = vexa::JsonMapper::ToObject(tree->ToJson());
  if (!back) __builtin_trap();
  const std::string again = back->ToJson();
  const auto third = vexa::JsonMapper::ToObject(again);
  if (!third || third->ToJson() != again) __builtin_trap();
  return 0;
}
