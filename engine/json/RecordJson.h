#pragma once
// The engine's JSON for plain records: the public instance fields of a described record and
// its non-public ones marked StoredField, recursively through nested records and lists or
// arrays of them. Properties, statics, constants, dictionaries, sets, nullables, references
// and boxed values are passed over. Numbers are JSON numbers (floats with their shortest
// round-trip text; NaN and the infinities as the strings "NaN", "Infinity", "-Infinity"), enums
// their integer values, characters one-character strings, engine value types objects of their
// fields.
//
// A root list or array of records (std::vector<T> of a record T: the settings tables) reads and
// writes as a JSON array of those records, by the same rules.
//
// Reading is lenient: members the text lacks keep their values, unknown members and values of
// the wrong JSON kind (or out of an integer's range) are ignored. Text that is not JSON, or
// whose root is not an object (an array for a root list), raises ArgumentError.
#include <string>
#include <string_view>

#include "engine/meta/Box.h"
#include "engine/meta/TypeInfo.h"
#include "engine/meta/TypeOf.h"

namespace eng {

struct RecordJson {
  // Compact text (pretty: indented by four spaces). The value must be a record (a reference or
  // box holding one is followed) or a list of records; anything else raises ArgumentError.
  [[nodiscard]] static std::string ToJson(const void* obj, const meta::TypeInfo& type, bool pretty = false);
  template <class T>
  [[nodiscard]] static std::string ToJson(const T& obj, bool pretty = false) {
    return ToJson(static_cast<const void*>(&obj), meta::TypeOf<T>(), pretty);
  }

  // A new record of `type` (its parameterless constructor), then the text's members.
  [[nodiscard]] static Box FromJson(std::string_view json, const meta::TypeInfo& type);
  template <class T>
  [[nodiscard]] static T FromJson(std::string_view json) {
    T result{};
    FromJsonOverwrite(json, static_cast<void*>(&result), meta::TypeOf<T>());
    return result;
  }
  // The text's members into the live record at obj.
  static void FromJsonOverwrite(std::string_view json, void* obj, const meta::TypeInfo& type);
};

}  // namespace eng
