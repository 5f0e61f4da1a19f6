/*
 * Turns described records into JSON text and back by walking their TypeInfo. RecordToJson and
 * ToJsonValue call each other to write, RecordFromJson and FromJsonValue mirror them to read, and
 * both directions pick members with the same two tests, so they agree on which members take part.
 * The public functions settle the root first, either a list of records or the single record
 * RootRecord finds, and then dump or parse. The text is parsed whole before a member is touched,
 * so malformed text leaves the target as it was; the depth error, in contrast, can come after
 * earlier members have been written.
 */
#include "engine/json/RecordJson.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/json/StoredField.h"
#include "engine/json/detail/RecordFields.h"
#include "engine/text/Utf.h"

namespace eng {
namespace {

using meta::Kind;
using meta::Member;
using meta::TypeInfo;
using Json = nlohmann::ordered_json;  // members in declaration order

// Deeper text is refused instead of being followed down the stack.
constexpr int kMaxDepth = 64;

using json::FloatJson;
using json::IsStoredMember;

// Lists and arrays hold these; containers of containers are not taken.
bool IsElementKind(Kind k) {
  // IsFieldKind builds on this test, so a kind refused here is also passed over as a plain field,
  // List and Array excepted.
  return k != Kind::List && k != Kind::Array && k != Kind::Dictionary && k != Kind::HashSet &&
         k != Kind::Nullable && k != Kind::Reference && k != Kind::Object && k != Kind::DateTime;
}

bool IsFieldKind(Kind k) { return k == Kind::List || k == Kind::Array || IsElementKind(k); }

Json ToJsonValue(const void* v, const TypeInfo& t);

Json RecordToJson(const void* obj, const TypeInfo& type) {
  Json out = Json::object();
  for (const Member& m : type.Members()) {
    if (!IsStoredMember(type, m) || !IsFieldKind(m.Type().kind())) continue;
    out[std::string(m.Name())] = ToJsonValue(m.Address(obj), m.Type());
  }
  return out;
}

Json ToJsonValue(const void* v, const TypeInfo& t) {
  switch (t.kind()) {
    case Kind::Bool:
      return *static_cast<const bool*>(v);
    case Kind::Char: {
      std::string s;
      text::AppendUtf16AsUtf8(s, std::u16string_view(static_cast<const char16_t*>(v), 1));
      return s;
    }
    case Kind::Byte:
      return *static_cast<const uint8_t*>(v);
    case Kind::SByte:
      return *static_cast<const int8_t*>(v);
    case Kind::Int16:
      return *static_cast<const int16_t*>(v);
    case Kind::UInt16:
      return *static_cast<const uint16_t*>(v);
    case Kind::Int32:
      return *static_cast<const int32_t*>(v);
    case Kind::UInt32:
      return *static_cast<const uint32_t*>(v);
    case Kind::Int64:
      return *static_cast<const int64_t*>(v);
    case Kind::UInt64:
      return *static_cast<const uint64_t*>(v);
    case Kind::Single:
      return FloatJson(*static_cast<const float*>(v), true);
    case Kind::Double:
      return FloatJson(*static_cast<const double*>(v), false);
    case Kind::String:
      return *static_cast<const std::string*>(v);
    case Kind::Enum:
      // Without the cast, an unsigned 64-bit value above the int64_t maximum would be written as a
      // negative number (all bits set as -1), which SetInteger<uint64_t> refuses on reading.
      if (t.UnderlyingType()->kind() == Kind::UInt64) return static_cast<uint64_t>(t.GetEnumValue(v));
      return t.GetEnumValue(v);
    case Kind::List:
    case Kind::Array: {
      Json arr = Json::array();
      const TypeInfo& e = *t.ElementType();
      // IsFieldKind looks at the outer kind only, so a list of lists gets this far and is written
      // as [].
      if (!IsElementKind(e.kind())) return arr;
      const int32_t n = t.Count(v);
      for (int32_t i = 0; i < n; ++i) arr.push_back(ToJsonValue(t.ElementAt(v, i), e));
      return arr;
    }
    default:
      return RecordToJson(v, t);  // records and engine values
  }
}

// Integers out of T's range leave the value as it was.
template <class T>
bool SetInteger(const Json& j, void* out) {
  // The parser stores non-negative integers as unsigned and negative ones as signed, so 5 takes
  // this branch and -5 the one below. For int8_t, 200 is above 127 and is refused here.
  if (j.is_number_unsigned()) {
    const uint64_t u = j.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<T>::max())) return false;
    *static_cast<T*>(out) = static_cast<T>(u);
    return true;
  }
  // A number written with a fraction or exponent is a float to the parser, so 3.0 is not taken for
  // an integer field.
  if (!j.is_number_integer()) return false;
  const int64_t i = j.get<int64_t>();
  if constexpr (std::numeric_limits<T>::is_signed) {
    if (i < std::numeric_limits<T>::min() || i > std::numeric_limits<T>::max()) return false;
  } else {
    // The sign is tested before the cast, which would otherwise turn -1 into a huge unsigned
    // value.
    if (i < 0 || static_cast<uint64_t>(i) > std::numeric_limits<T>::max()) return false;
  }
  *static_cast<T*>(out) = static_cast<T>(i);
  return true;
}

bool ReadFloat(const Json& j, double& out) {
  // Integers count as numbers too, so 1 is read as 1.0.
  if (j.is_number()) {
    out = j.get<double>();
    return true;
  }
  if (j.is_string()) {
    // These three spellings are the ones FloatJson writes, matched exactly; other strings return
    // false and the caller keeps the old value.
    const auto& s = j.get_ref<const std::string&>();
    if (s == "NaN")
      out = std::numeric_limits<double>::quiet_NaN();
    else if (s == "Infinity")
      out = std::numeric_limits<double>::infinity();
    else if (s == "-Infinity")
      out = -std::numeric_limits<double>::infinity();
    else
      return false;
    return true;
  }
  return false;
}

void FromJsonValue(const Json& j, void* out, const TypeInfo& t, int depth);

void RecordFromJson(const Json& j, void* obj, const TypeInfo& type, int depth) {
  if (!j.is_object()) return;
  // A record type that holds a list of itself can nest as deep as the text asks, hence the limit.
  // The root has depth 0 and each step into a member or an element adds one: a root record's list
  // is at 1 and the records in it at 2. Depth 64 is still read, 65 throws.
  if (depth > kMaxDepth) throw ArgumentError("JSON nests deeper than the engine's record JSON reads");
  for (const Member& m : type.Members()) {
    if (!IsStoredMember(type, m) || !IsFieldKind(m.Type().kind())) continue;
    const auto it = j.find(std::string(m.Name()));
    if (it != j.end()) FromJsonValue(*it, m.Address(obj), m.Type(), depth + 1);
  }
}

void FromJsonValue(const Json& j, void* out, const TypeInfo& t, int depth) {
  switch (t.kind()) {
    case Kind::Bool:
      if (j.is_boolean()) *static_cast<bool*>(out) = j.get<bool>();
      return;
    case Kind::Char:
      if (j.is_string()) {
        const std::u16string u = text::ToUtf16(j.get_ref<const std::string&>());
        // One UTF-16 unit must hold the character: "é" fits, while an emoji outside the basic
        // plane needs two units and "" has none, so both leave the field alone.
        if (u.size() == 1) *static_cast<char16_t*>(out) = u[0];
      }
      return;
    case Kind::Byte:
      SetInteger<uint8_t>(j, out);
      return;
    case Kind::SByte:
      SetInteger<int8_t>(j, out);
      return;
    case Kind::Int16:
      SetInteger<int16_t>(j, out);
      return;
    case Kind::UInt16:
      SetInteger<uint16_t>(j, out);
      return;
    case Kind::Int32:
      SetInteger<int32_t>(j, out);
      return;
    case Kind::UInt32:
      SetInteger<uint32_t>(j, out);
      return;
    case Kind::Int64:
      SetInteger<int64_t>(j, out);
      return;
    case Kind::UInt64:
      SetInteger<uint64_t>(j, out);
      return;
    case Kind::Single: {
      double d = 0;
      if (ReadFloat(j, d)) *static_cast<float*>(out) = static_cast<float>(d);
      return;
    }
    case Kind::Double: {
      double d = 0;
      if (ReadFloat(j, d)) *static_cast<double*>(out) = d;
      return;
    }
    case Kind::String:
      if (j.is_string()) *static_cast<std::string*>(out) = j.get<std::string>();
      return;
    case Kind::Enum: {
      int64_t v = 0;
      // The reverse of the cast in ToJsonValue: the number is range-checked as unsigned, then its
      // 64 bits are handed on as int64_t.
      if (t.UnderlyingType()->kind() == Kind::UInt64) {
        uint64_t u = 0;
        if (SetInteger<uint64_t>(j, &u)) t.SetEnumValue(out, static_cast<int64_t>(u));
      } else if (SetInteger<int64_t>(j, &v)) {
        t.SetEnumValue(out, v);
      }
      return;
    }
    case Kind::List:
    case Kind::Array: {
      // Checked before the list is cleared, so a value that is not an array leaves the old
      // elements in place.
      if (!j.is_array()) return;
      if (depth > kMaxDepth) throw ArgumentError("JSON nests deeper than the engine's record JSON reads");
      const TypeInfo& e = *t.ElementType();
      // Lists are replaced, not merged: reading [1, 2] over three elements leaves two.
      t.Clear(out);
      if (!IsElementKind(e.kind())) return;
      for (const Json& item : j) {
        // The element is added first and filled afterwards, so an item of the wrong kind still
        // takes its place: [1, "x", 3] read into integers gives three elements, the middle one a
        // default. The slot serves this item only, as adding the next may move the elements.
        if (void* slot = t.AddDefault(out)) {
          FromJsonValue(item, slot, e, depth + 1);
        } else {  // no element address (std::vector<bool>)
          Box b = Box::New(e);
          FromJsonValue(item, b.Data(), e, depth + 1);
          t.Add(out, b.Data());
        }
      }
      return;
    }
    default:
      // The depth goes on unchanged because the caller already counted this step.
      RecordFromJson(j, out, t, depth);
      return;
  }
}

// Follows references and boxes to the record they hold.
meta::ObjectRef RootRecord(void* obj, const TypeInfo& type) {
  meta::ObjectRef r{obj, &type};
  // A loop, since a reference may hold a box that holds the record. The null test comes first, so
  // an empty reference on the way ends in ArgumentNull below.
  while (r.data != nullptr && (r.type->kind() == Kind::Reference || r.type->kind() == Kind::Object))
    r = r.type->Dynamic(r.data);
  if (r.data == nullptr) throw ArgumentNull("obj");
  // Engine values are refused here too, although they are accepted as members and list elements.
  if (r.type->kind() != Kind::Record)
    throw ArgumentError("The engine's record JSON takes records only: " + r.type->FullName());
  return r;
}

}  // namespace

namespace {
// A root list or array of records (the settings tables).
bool IsRecordList(const TypeInfo& type) {
  // Looks at the given type as it stands. A list of integers, or a reference to a list, fails this
  // test and is then refused by RootRecord.
  return (type.kind() == Kind::List || type.kind() == Kind::Array) &&
         type.ElementType()->kind() == Kind::Record;
}
}  // namespace

std::string RecordJson::ToJson(const void* obj, const TypeInfo& type, bool pretty) {
  if (IsRecordList(type)) {
    return ToJsonValue(obj, type).dump(pretty ? 4 : -1, ' ', false, Json::error_handler_t::replace);
  }
  // The const_cast is there because RootRecord also serves reading; RecordToJson takes the pointer
  // as const again.
  const meta::ObjectRef r = RootRecord(const_cast<void*>(obj), type);
  // Text that is not UTF-8 is written with U+FFFD in its place rather than failing the write.
  return RecordToJson(r.data, *r.type).dump(pretty ? 4 : -1, ' ', false, Json::error_handler_t::replace);
}

Box RecordJson::FromJson(std::string_view json, const TypeInfo& type) {
  Box result = Box::New(type);
  FromJsonOverwrite(json, result.Data(), type);
  return result;
}

void RecordJson::FromJsonOverwrite(std::string_view json, void* obj, const TypeInfo& type) {
  if (IsRecordList(type)) {
    // The last argument turns parser exceptions off: bad text gives a discarded value, which
    // becomes the engine's own ArgumentError.
    const Json j = Json::parse(json.begin(), json.end(), nullptr, false);
    if (j.is_discarded()) throw ArgumentError("JSON parse error: the text is not valid JSON.");
    if (!j.is_array()) throw ArgumentError("JSON must represent an array of objects.");
    FromJsonValue(j, obj, type, 0);
    return;
  }
  // Resolved before parsing, so a null or unsuitable target is reported even when the text is bad
  // as well.
  const meta::ObjectRef r = RootRecord(obj, type);
  const Json j = Json::parse(json.begin(), json.end(), nullptr, false);
  if (j.is_discarded()) throw ArgumentError("JSON parse error: the text is not valid JSON.");
  if (!j.is_object()) throw ArgumentError("JSON must represent an object type.");
  RecordFromJson(j, r.data, *r.type, 0);
}

}  // namespace eng
