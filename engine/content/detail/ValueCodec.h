#pragma once
// Field values of content files <-> described values (internal to engine/content).
//
// Kinds: booleans; integers (range-checked); floats (also "NaN", "Infinity", "-Infinity");
// texts; characters as one-character texts; enums by name (a number only for a value without
// a name); engine value types as arrays of their fields (an object of named fields is read
// too; a layer mask is its integer); lists, arrays and sets as arrays; dictionaries as
// objects (text keys) or arrays of [key, value]; optionals and shared records as null or the
// value; records as objects of their stored fields; handles as null or a handle object (see
// SceneFiles.h). Boxed values and calendar times are not file values.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/HandleType.h"
#include "engine/content/detail/JsonTree.h"
#include "engine/meta/TypeInfo.h"

namespace eng::content {

// What files are written as; they are read as a JsonTree.
using Json = nlohmann::ordered_json;

// A place in a file: a chain of keys and indices, rendered as a JSON pointer on error. A
// place points at its parent: keep each link alive (a named local) while children use it.
struct JsonPlace {
  const JsonPlace* parent = nullptr;
  std::string_view key;
  int index = -1;

  [[nodiscard]] JsonPlace Key(std::string_view k) const { return {this, k, -1}; }
  [[nodiscard]] JsonPlace Index(int i) const { return {this, {}, i}; }
  [[nodiscard]] std::string Pointer() const;
};

// Raised by the codec; the reader adds the file name.
struct ValueError {
  std::string where;
  std::string problem;
};
[[noreturn]] void Fail(const JsonPlace& place, std::string problem);

// A handle value met while decoding: where the Ref lives and the JSON that names its target.
struct PendingHandle {
  void* ref = nullptr;
  const HandleAttribute* handle = nullptr;
  const JsonValue* spec = nullptr;
  std::string where;  // JSON pointer, for messages
};

// Decodes `j` into the live value at `at` of type `t`. Handles are not set: each is appended
// to `handles` (its JSON form checked only). Raises ValueError. With `at` null the value
// is only checked, with the same errors, and each handle's `ref` is null.
void Decode(const JsonValue& j, void* at, const meta::TypeInfo& t, const JsonPlace& place,
            std::vector<PendingHandle>& handles);

// A described type a file can hold (checked once per field type when a component registers).
[[nodiscard]] bool IsFileType(const meta::TypeInfo& t);

// Encodes the value; handles go through `handleJson` (null for an absent handle).
using HandleWriter = std::function<Json(Object* target, const HandleAttribute& handle)>;
[[nodiscard]] Json Encode(const void* at, const meta::TypeInfo& t, const HandleWriter& handleJson);

// The file text of a document: two-space indent, keys in insertion order, an array of
// numbers, texts and booleans on one line; ends with a newline.
[[nodiscard]] std::string FileText(const Json& j);

// The stored members of a record: public instance fields and those marked StoredField.
[[nodiscard]] bool IsStoredMember(const meta::TypeInfo& owner, const meta::Member& m);

// "a number", "a text", ... for messages.
[[nodiscard]] std::string JsonKindName(const JsonValue& j);

}  // namespace eng::content
