// The content files' JSON reader takes the common case itself and hands the rest to
// nlohmann-json: for every input both must accept or refuse alike, and an accepted text must
// give the same values in the same order.
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/content/detail/JsonTree.h"

namespace {

using Ordered = nlohmann::ordered_json;
using eng::content::JsonValue;

bool Same(const JsonValue& v, const Ordered& j) {
  switch (j.type()) {
    case Ordered::value_t::null:
      return v.IsNull();
    case Ordered::value_t::boolean:
      return v.IsBool() && v.Bool() == j.get<bool>();
    case Ordered::value_t::number_integer:
      return v.type() == JsonValue::Type::Integer && v.Int() == j.get<int64_t>();
    case Ordered::value_t::number_unsigned:
      return v.type() == JsonValue::Type::Unsigned && v.UInt() == j.get<uint64_t>();
    case Ordered::value_t::number_float:
      return v.type() == JsonValue::Type::Float && v.Number() == j.get<double>();
    case Ordered::value_t::string:
      return v.IsString() && v.Text() == j.get_ref<const std::string&>();
    case Ordered::value_t::array:
      if (!v.IsArray() || v.size() != j.size()) return false;
      for (size_t i = 0; i < j.size(); ++i) {
        if (!Same(v[i], j[i])) return false;
      }
      return true;
    case Ordered::value_t::object: {
      if (!v.IsObject() || v.size() != j.size()) return false;
      size_t i = 0;
      for (auto it = j.begin(); it != j.end(); ++it, ++i) {
        if (v[i].key() != it.key() || !Same(v[i], *it)) return false;
      }
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  eng::content::JsonTree tree;
  std::string error;
  const bool read = tree.Parse(text, error, 64);
  Ordered parsed;
  bool accepted = true;
  try {
    parsed = Ordered::parse(text);
  } catch (const Ordered::exception&) {
    accepted = false;
  }
  // Deeper than the limit is refused by the tree only.
  if (read && (!accepted || !Same(tree.root(), parsed))) std::abort();
  if (!read && accepted && error.find("nested deeper") == std::string::npos) std::abort();
  return 0;
}
