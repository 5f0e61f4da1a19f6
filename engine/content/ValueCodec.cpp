/*
 * Converts between content-file JSON and typed C++ values described by run-time type information,
 * and lays out the JSON text. Decode switches on a type's kind and recurses into elements, keys
 * and members, passing a JsonPlace down so that a failure, thrown as ValueError, names its spot.
 * With a null target the walk only checks; with a real one it also stores. Object handles are not
 * resolved on the way but queued in the caller's vector. Encode walks the types in the other
 * direction, leaving handles to a callback, and FileText prints the result.
 */
#include "engine/content/detail/ValueCodec.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/json/detail/RecordFields.h"
#include "engine/meta/Box.h"
#include "engine/meta/TypeOf.h"
#include "engine/text/Utf.h"

namespace eng::content {

using meta::Kind;
using meta::Member;
using meta::TypeInfo;

// Places link only to their parent, so the chain is collected leaf first and written in reverse.
// Member "a/b" of element 0 of "roots" gives "/roots/0/a~1b".
std::string JsonPlace::Pointer() const {
  std::vector<const JsonPlace*> chain;
  for (const JsonPlace* p = this; p != nullptr; p = p->parent) chain.push_back(p);
  std::string out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const JsonPlace* p = *it;
    // Only a place without a parent is skipped. A member whose key is empty still adds its "/", as
    // JSON Pointer requires.
    if (p->parent == nullptr && p->index < 0 && p->key.empty()) continue;  // the document
    out += '/';
    if (p->index >= 0) {
      out += std::to_string(p->index);
      continue;
    }
    // Escaping one character at a time keeps the "~" of an added "~1" from being escaped again.
    for (char c : p->key) {
      if (c == '~')
        out += "~0";
      else if (c == '/')
        out += "~1";
      else
        out += c;
    }
  }
  return out;
}

// The path becomes text before the throw, because places are linked by raw pointers and those on
// the stack are gone once it unwinds.
void Fail(const JsonPlace& place, std::string problem) {
  throw ValueError{place.Pointer(), std::move(problem)};
}

// The result follows "found" in Expected's messages, so it carries its article. Both integer types
// read the same to whoever wrote the file.
std::string JsonKindName(const JsonValue& j) {
  switch (j.type()) {
    case JsonValue::Type::Null:
      return "null";
    case JsonValue::Type::Boolean:
      return "a boolean";
    case JsonValue::Type::Integer:
    case JsonValue::Type::Unsigned:
      return "an integer";
    case JsonValue::Type::Float:
      return "a number";
    case JsonValue::Type::String:
      return "a text";
    case JsonValue::Type::Array:
      return "an array";
    case JsonValue::Type::Object:
      return "an object";
  }
  return "a value";
}

bool IsStoredMember(const TypeInfo& owner, const Member& m) { return json::IsStoredMember(owner, m); }

namespace {

[[noreturn]] void Expected(const JsonPlace& place, std::string_view what, const JsonValue& j) {
  Fail(place, "expected " + std::string(what) + ", found " + JsonKindName(j));
}

// `at` null: checks only.
template <class I>
void DecodeInteger(const JsonValue& j, void* at, const JsonPlace& place) {
  // This has to come before the IsInteger test, which is also true for unsigned values: a number
  // above the int64_t maximum would not survive Int(). For a uint8_t target, 255 passes and 300
  // fails.
  if (j.IsUnsigned()) {
    const uint64_t v = j.UInt();
    if (v > static_cast<uint64_t>(std::numeric_limits<I>::max())) Fail(place, "the number is out of range");
    if (at) *static_cast<I*>(at) = static_cast<I>(v);
    return;
  }
  if (j.IsInteger()) {
    const int64_t v = j.Int();
    if constexpr (std::is_unsigned_v<I>) {
      // The sign is tested before the cast below. Cast to uint64_t, -1 becomes the largest value,
      // which a uint64_t target would accept.
      if (v < 0) Fail(place, "the number is out of range");
      if (static_cast<uint64_t>(v) > static_cast<uint64_t>(std::numeric_limits<I>::max()))
        Fail(place, "the number is out of range");
    } else {
      // The comparison is made in int64_t, before any narrowing. For int8_t, -128 passes and -129
      // is refused instead of wrapping to 127.
      if (v < static_cast<int64_t>(std::numeric_limits<I>::min()) ||
          v > static_cast<int64_t>(std::numeric_limits<I>::max()))
        Fail(place, "the number is out of range");
    }
    if (at) *static_cast<I*>(at) = static_cast<I>(v);
    return;
  }
  Expected(place, "an integer", j);
}

// JSON has no literals for the non-finite values, so they come as these three exact,
// case-sensitive texts; "nan" is refused. Integers are accepted as numbers too.
double DecodeFloating(const JsonValue& j, const JsonPlace& place) {
  if (j.IsNumber()) return j.Number();
  if (j.IsString()) {
    const std::string_view s = j.Text();
    if (s == "NaN") return std::numeric_limits<double>::quiet_NaN();
    if (s == "Infinity") return std::numeric_limits<double>::infinity();
    if (s == "-Infinity") return -std::numeric_limits<double>::infinity();
  }
  Expected(place, "a number", j);
}

using json::FloatJson;

// The members an engine value or a record is read from / written to, in declaration order.
template <class F>
void ForStoredMembers(const TypeInfo& t, F&& f) {
  for (const Member& m : t.Members()) {
    if (IsStoredMember(t, m)) f(m);
  }
}

// The member's place inside the value at `at`, or null when only checking.
void* MemberAt(const Member& m, void* at) { return at ? m.Address(at) : nullptr; }

// Checks the shape of a handle and queues it; nothing is looked up here. A null is complete in
// itself and is set at once, without an entry in the queue.
void DecodeHandle(const JsonValue& j, void* at, const HandleAttribute& h, const JsonPlace& place,
                  std::vector<PendingHandle>& handles) {
  if (j.IsNull()) {
    if (at) h.set(at, nullptr);
    return;
  }
  if (!j.IsObject()) Expected(place, "null or a handle object", j);
  // Counts the keys that name a target; "component" and "index" only narrow one down. {"id": "a",
  // "component": "B", "index": 1} counts 1 and passes, {"id": "a", "path": "b"} counts 2 and
  // {"component": "B"} counts 0, so both fail.
  int naming = 0;
  for (const JsonValue& v : j) {
    const std::string_view k = v.key();
    const JsonPlace kp = place.Key(k);
    if (k == "id" || k == "path" || k == "template" || k == "asset" || k == "component") {
      if (!v.IsString()) Expected(kp, "a text", v);
      if (k != "component") ++naming;
    } else if (k == "index") {
      if (!v.IsInteger() || v.Int() < 0 || v.Int() > 100000)
        Fail(kp, "expected a component index (0 or more)");
    } else {
      Fail(kp,
           "unknown key '" + std::string(k) + "' of a handle (id, path, component, index, template, asset)");
    }
  }
  if (naming != 1) Fail(place, "a handle names exactly one of id, path, template or asset");
  if ((j.Contains("template") || j.Contains("asset")) && (j.Contains("component") || j.Contains("index")))
    Fail(place, "a template or asset handle takes no component or index");
  if (j.Contains("index") && !j.Contains("component")) Fail(place, "an index needs a component type");
  // The entry holds the addresses of the target, the attribute and the JSON value, so these must
  // outlive the use of the queue. The place is kept as text because it lives only as long as this
  // descent. When only checking, the entry is queued with a null target.
  handles.push_back({at, &h, &j, place.Pointer()});
}

// Walks the file's keys, not the type's members: a member the file leaves out is not touched and
// keeps the value it had. A key that matches a member which is not stored is refused like an
// unknown one.
void DecodeRecord(const JsonValue& j, void* at, const TypeInfo& t, const JsonPlace& place,
                  std::vector<PendingHandle>& handles) {
  if (!j.IsObject()) Expected(place, "an object", j);
  for (const JsonValue& v : j) {
    const Member* m = t.FindMember(v.key());
    const JsonPlace kp = place.Key(v.key());
    if (!m || !IsStoredMember(t, *m))
      Fail(kp, "unknown field '" + std::string(v.key()) + "' of " + t.DisplayName());
    Decode(v, MemberAt(*m, at), m->Type(), kp, handles);
  }
}

void DecodeEngineValue(const JsonValue& j, void* at, const TypeInfo& t, const JsonPlace& place,
                       std::vector<PendingHandle>& handles) {
  // A layer mask is written as a bare integer, which goes straight to its first member, so it
  // never reaches the object and array forms below.
  if (t.engineValue() == meta::EngineValue::LayerMask) {
    DecodeInteger<int32_t>(j, MemberAt(t.Members()[0], at), place);
    return;
  }
  // The object form names its members and may leave some out; the array form below must give every
  // stored member.
  if (j.IsObject()) {
    DecodeRecord(j, at, t, place, handles);
    return;
  }
  if (!j.IsArray()) Expected(place, "an array of " + std::to_string(t.Members().size()) + " values", j);
  size_t n = 0;
  // Stored members are counted first, so that a wrong length is reported for the whole array and
  // j[i] below stays in range. With three stored members, [1, 2] gives "expected 3 values, found
  // 2".
  ForStoredMembers(t, [&](const Member&) { ++n; });
  if (j.size() != n)
    Fail(place, "expected " + std::to_string(n) + " values, found " + std::to_string(j.size()));
  size_t i = 0;
  ForStoredMembers(t, [&](const Member& m) {
    Decode(j[i], MemberAt(m, at), m.Type(), place.Index(static_cast<int>(i)), handles);
    ++i;
  });
}

// Sets, dictionaries and optionals are checked by reading them into a scratch value: their
// errors depend on the values read (a repeated key) or on how the type makes its values.
void CheckInScratch(const JsonValue& j, const TypeInfo& t, const JsonPlace& place,
                    std::vector<PendingHandle>& handles) {
  Box scratch = Box::New(t);
  const size_t first = handles.size();
  Decode(j, scratch.Data(), t, place, handles);
  // The scratch value is destroyed on return, so the handles queued since `first` must not keep
  // pointing into it. They stay in the queue with a null target, the same form DecodeHandle gives
  // when only checking.
  for (size_t i = first; i < handles.size(); ++i) handles[i].ref = nullptr;
}

}  // namespace

// `at` must point to an already constructed value of type `t`, or be null to check only. Values
// are stored as the walk goes, so an error midway leaves the earlier parts already changed; a pass
// with null beforehand finds errors without touching the target.
void Decode(const JsonValue& j, void* at, const TypeInfo& t, const JsonPlace& place,
            std::vector<PendingHandle>& handles) {
  switch (t.kind()) {
    case Kind::Bool:
      if (!j.IsBool()) Expected(place, "true or false", j);
      if (at) *static_cast<bool*>(at) = j.Bool();
      return;
    case Kind::Char: {
      if (!j.IsString()) Expected(place, "a one-character text", j);
      const std::u16string u = text::ToUtf16(j.Text());
      // The length is counted in UTF-16 units: "é" is one and fits, while an emoji outside the
      // basic plane takes two and is refused, as is an empty text.
      if (u.size() != 1) Fail(place, "expected a one-character text");
      if (at) *static_cast<char16_t*>(at) = u[0];
      return;
    }
    case Kind::Byte:
      return DecodeInteger<uint8_t>(j, at, place);
    case Kind::SByte:
      return DecodeInteger<int8_t>(j, at, place);
    case Kind::Int16:
      return DecodeInteger<int16_t>(j, at, place);
    case Kind::UInt16:
      return DecodeInteger<uint16_t>(j, at, place);
    case Kind::Int32:
      return DecodeInteger<int32_t>(j, at, place);
    case Kind::UInt32:
      return DecodeInteger<uint32_t>(j, at, place);
    case Kind::Int64:
      return DecodeInteger<int64_t>(j, at, place);
    case Kind::UInt64:
      return DecodeInteger<uint64_t>(j, at, place);
    case Kind::Single: {
      const double v = DecodeFloating(j, place);
      if (at) *static_cast<float*>(at) = static_cast<float>(v);
      return;
    }
    case Kind::Double: {
      const double v = DecodeFloating(j, place);
      if (at) *static_cast<double*>(at) = v;
      return;
    }
    case Kind::String:
      if (!j.IsString()) Expected(place, "a text", j);
      if (at) static_cast<std::string*>(at)->assign(j.Text());
      return;
    case Kind::Enum: {
      if (j.IsString()) {
        const meta::EnumEntry* e = t.FindEnumName(j.Text());
        if (!e) Fail(place, "'" + std::string(j.Text()) + "' is not a value of " + t.DisplayName());
        if (at) t.SetEnumValue(at, e->value);
        return;
      }
      if (j.IsInteger()) {
        // Only values without a name (combined flags) are written as numbers.
        Decode(j, nullptr, *t.UnderlyingType(), place, handles);  // range check
        const int64_t raw = j.IsUnsigned() ? static_cast<int64_t>(j.UInt()) : j.Int();
        if (at) t.SetEnumValue(at, raw);
        return;
      }
      Expected(place, "a name of " + t.DisplayName(), j);
    }
    case Kind::EngineValue:
      return DecodeEngineValue(j, at, t, place, handles);
    case Kind::List:
    case Kind::Array: {
      if (!j.IsArray()) Expected(place, "an array", j);
      const TypeInfo& e = *t.ElementType();
      if (!at) {
        // Elements without a default are made one by one (and may refuse): check as read.
        if (!e.CanConstruct()) return CheckInScratch(j, t, place, handles);
        for (size_t i = 0; i < j.size(); ++i)
          Decode(j[i], nullptr, e, place.Index(static_cast<int>(i)), handles);
        return;
      }
      // The file's list replaces the old contents; without this the elements would be appended to
      // them.
      t.Clear(at);
      // Queued handles keep the address of their element. Making room for all elements up front
      // keeps the earlier ones from moving while later ones are added.
      t.Reserve(at, static_cast<int32_t>(j.size()));
      for (size_t i = 0; i < j.size(); ++i) {
        const JsonPlace ip = place.Index(static_cast<int>(i));
        if (void* slot = t.AddDefault(at)) {
          Decode(j[i], slot, e, ip, handles);
        } else {  // std::vector<bool>
          // Packed bits have no address of their own, so AddDefault gives no slot and the element
          // is decoded outside and then added by value.
          Box v = Box::New(e);
          Decode(j[i], v.Data(), e, ip, handles);
          t.Add(at, v.Data());
        }
      }
      return;
    }
    case Kind::HashSet: {
      if (!at) return CheckInScratch(j, t, place, handles);
      if (!j.IsArray()) Expected(place, "an array", j);
      const TypeInfo& e = *t.ElementType();
      t.Clear(at);
      for (size_t i = 0; i < j.size(); ++i) {
        const JsonPlace ip = place.Index(static_cast<int>(i));
        Box v = Box::New(e);
        Decode(j[i], v.Data(), e, ip, handles);
        // A repeated value is an error, not silently merged: [1, 2, 1] fails at element 2.
        if (!t.Add(at, v.Data())) Fail(ip, "the set already holds this value");
      }
      return;
    }
    case Kind::Dictionary: {
      if (!at) return CheckInScratch(j, t, place, handles);
      const TypeInfo& k = *t.KeyType();
      const TypeInfo& v = *t.ValueType();
      t.Clear(at);
      // Text keys normally come as an object's member names. A dictionary with text keys that is
      // not given as an object falls through to the list of pairs, which is accepted for any key
      // type.
      if (k.kind() == Kind::String && j.IsObject()) {
        for (const JsonValue& m : j) {
          std::string key(m.key());
          void* value = t.DictionaryAddDefault(at, &key);
          Decode(m, value, v, place.Key(m.key()), handles);
        }
        return;
      }
      if (!j.IsArray())
        Expected(place, k.kind() == Kind::String ? "an object" : "an array of [key, value]", j);
      for (size_t i = 0; i < j.size(); ++i) {
        const JsonPlace ip = place.Index(static_cast<int>(i));
        if (!j[i].IsArray() || j[i].size() != 2) Fail(ip, "expected [key, value]");
        Box key = Box::New(k);
        Decode(j[i][0], key.Data(), k, ip.Index(0), handles);
        // The key is looked up before it is added, so a repeat is reported instead of reaching the
        // entry already there: [[1, "a"], [1, "b"]] fails at pair 1.
        if (t.DictionaryFind(at, key.Data())) Fail(ip, "the key is listed twice");
        void* value = t.DictionaryAddDefault(at, key.Data());
        Decode(j[i][1], value, v, ip.Index(1), handles);
      }
      return;
    }
    case Kind::Nullable:
    case Kind::Reference: {
      // Null is valid for these kinds whatever they hold, so a check ends here without making a
      // scratch value.
      if (j.IsNull()) {
        if (at) t.Reset(at);
        return;
      }
      if (!at) return CheckInScratch(j, t, place, handles);
      void* value = t.Emplace(at);
      if (!value) Fail(place, t.DisplayName() + " cannot be made from a file");
      // The held value is decoded at the same place, since the file has no extra level for the
      // wrapper.
      Decode(j, value, *t.ElementType(), place, handles);
      return;
    }
    case Kind::Record: {
      // The attribute decides first: a record that carries it is written as a handle, and its
      // members are not read as fields.
      if (const auto* h = t.GetAttribute<HandleAttribute>()) return DecodeHandle(j, at, *h, place, handles);
      return DecodeRecord(j, at, t, place, handles);
    }
    case Kind::DateTime:
    case Kind::Object:
      Fail(place, "a value of type " + t.DisplayName() + " cannot be read from a file");
  }
  Fail(place, "a value of type " + t.DisplayName() + " cannot be read from a file");
}

// `at` must point to a live value of type `t`. Handles go through `handleJson`, because how a
// target is named depends on more than the value itself.
Json Encode(const void* at, const TypeInfo& t, const HandleWriter& handleJson) {
  switch (t.kind()) {
    case Kind::Bool:
      return *static_cast<const bool*>(at);
    case Kind::Char:
      return text::ToUtf8(std::u16string_view(static_cast<const char16_t*>(at), 1));
    case Kind::Byte:
      return *static_cast<const uint8_t*>(at);
    case Kind::SByte:
      return *static_cast<const int8_t*>(at);
    case Kind::Int16:
      return *static_cast<const int16_t*>(at);
    case Kind::UInt16:
      return *static_cast<const uint16_t*>(at);
    case Kind::Int32:
      return *static_cast<const int32_t*>(at);
    case Kind::UInt32:
      return *static_cast<const uint32_t*>(at);
    case Kind::Int64:
      return *static_cast<const int64_t*>(at);
    case Kind::UInt64:
      return *static_cast<const uint64_t*>(at);
    case Kind::Single:
      return FloatJson(*static_cast<const float*>(at), true);
    case Kind::Double:
      return FloatJson(*static_cast<const double*>(at), false);
    case Kind::String:
      return *static_cast<const std::string*>(at);
    case Kind::Enum: {
      const int64_t v = t.GetEnumValue(at);
      // A value with an entry is written by name, any other as its number. With entries for 1 and
      // 2 only, the combined flags 3 are written as 3, which Decode accepts.
      if (const meta::EnumEntry* e = t.FindEnumValue(v)) return e->name;
      return v;
    }
    case Kind::EngineValue: {
      if (t.engineValue() == meta::EngineValue::LayerMask)
        return *static_cast<const int32_t*>(t.Members()[0].Address(at));
      // Writes the array form, one element per stored member, even if the value was read from an
      // object.
      Json out = Json::array();
      ForStoredMembers(t,
                       [&](const Member& m) { out.push_back(Encode(m.Address(at), m.Type(), handleJson)); });
      return out;
    }
    case Kind::List:
    case Kind::Array: {
      Json out = Json::array();
      const TypeInfo& e = *t.ElementType();
      const int32_t n = t.Count(at);
      for (int32_t i = 0; i < n; ++i) out.push_back(Encode(t.ElementAt(at, i), e, handleJson));
      return out;
    }
    case Kind::HashSet: {
      Json out = Json::array();
      const TypeInfo& e = *t.ElementType();
      // Slots may be empty: SlotCount is the range to scan, not the number of values, and a null
      // key marks a slot to skip. The output follows slot order.
      for (int32_t i = 0, n = t.SlotCount(at); i < n; ++i) {
        if (const void* k = t.SlotKey(at, i)) out.push_back(Encode(k, e, handleJson));
      }
      return out;
    }
    case Kind::Dictionary: {
      const TypeInfo& k = *t.KeyType();
      const TypeInfo& v = *t.ValueType();
      const bool textKeys = k.kind() == Kind::String;
      // Text keys give {"a": 1}; other keys cannot be JSON member names and give pairs such as
      // [[5, 1]]. Decode reads both shapes.
      Json out = textKeys ? Json::object() : Json::array();
      for (int32_t i = 0, n = t.SlotCount(at); i < n; ++i) {
        const void* key = t.SlotKey(at, i);
        if (!key) continue;
        Json value = Encode(t.SlotValue(at, i), v, handleJson);
        if (textKeys)
          out[*static_cast<const std::string*>(key)] = std::move(value);
        else
          out.push_back(Json::array({Encode(key, k, handleJson), std::move(value)}));
      }
      return out;
    }
    case Kind::Nullable:
    case Kind::Reference: {
      const void* value = t.ValueOf(at);
      if (!value) return nullptr;
      return Encode(value, *t.ElementType(), handleJson);
    }
    case Kind::Record: {
      if (const auto* h = t.GetAttribute<HandleAttribute>()) {
        Object* target = h->get(at);
        return target ? handleJson(target, *h) : Json(nullptr);
      }
      // Stored members are written whatever their value, so defaults appear in the output too.
      Json out = Json::object();
      ForStoredMembers(t, [&](const Member& m) {
        out[std::string(m.Name())] = Encode(m.Address(at), m.Type(), handleJson);
      });
      return out;
    }
    case Kind::DateTime:
    case Kind::Object:
      break;
  }
  // Kinds that Decode refuses come out as null here, without an error; IsFileType tells them apart
  // beforehand.
  return nullptr;
}

namespace {

// Only arrays of plain scalars count. An empty inner array is structured as well, so [[]] is not
// flat.
bool IsFlat(const Json& j) {
  if (!j.is_array() || j.empty()) return false;
  for (const Json& e : j) {
    if (e.is_structured()) return false;
  }
  return true;
}

// Texts that are not UTF-8 are written with replacement characters instead of failing.
std::string Dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

// `indent` is the column of the line the value starts on. The caller has already written
// everything before the value, so only the following lines are padded here. {"a": [1, 2]} takes
// three lines, with [1, 2] kept whole on the middle one.
void Print(const Json& j, int indent, std::string& out) {
  if (j.is_object() && !j.empty()) {
    out += "{\n";
    size_t i = 0;
    for (auto it = j.begin(); it != j.end(); ++it, ++i) {
      out.append(static_cast<size_t>(indent + 2), ' ');
      // Keys go through Dump as well, so quotes and control characters in them are escaped.
      out += Dump(Json(it.key()));
      out += ": ";
      Print(*it, indent + 2, out);
      out += i + 1 < j.size() ? ",\n" : "\n";
    }
    out.append(static_cast<size_t>(indent), ' ');
    out += '}';
  } else if (j.is_array() && !j.empty() && !IsFlat(j)) {
    out += "[\n";
    for (size_t i = 0; i < j.size(); ++i) {
      out.append(static_cast<size_t>(indent + 2), ' ');
      Print(j[i], indent + 2, out);
      out += i + 1 < j.size() ? ",\n" : "\n";
    }
    out.append(static_cast<size_t>(indent), ' ');
    out += ']';
  } else if (j.is_array() && !j.empty()) {
    out += '[';
    for (size_t i = 0; i < j.size(); ++i) {
      if (i) out += ", ";
      out += Dump(j[i]);
    }
    out += ']';
  } else {
    // Scalars end up here, and so do empty objects and arrays, which print as {} and [] on the
    // same line.
    out += Dump(j);
  }
}

}  // namespace

std::string FileText(const Json& j) {
  std::string out;
  Print(j, 0, out);
  out += '\n';
  return out;
}

// Containers are followed down to what they hold, so a list of DateTime is refused. Records and
// engine values count as true without a look at their members.
bool IsFileType(const TypeInfo& t) {
  switch (t.kind()) {
    case Kind::DateTime:
    case Kind::Object:
      return false;
    case Kind::List:
    case Kind::Array:
    case Kind::HashSet:
    case Kind::Nullable:
    case Kind::Reference:
      return IsFileType(*t.ElementType());
    case Kind::Dictionary:
      return IsFileType(*t.KeyType()) && IsFileType(*t.ValueType());
    default:
      return true;
  }
}

}  // namespace eng::content
