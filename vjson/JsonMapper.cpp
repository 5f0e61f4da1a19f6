// The mapper's shared state and its writing side.
#include "vjson/JsonMapper.h"

#include <cmath>
#include <exception>
#include <limits>
#include <string>
#include <type_traits>

#include "core/VexaLogger.h"
#include "engine/core/Exceptions.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/text/NumberParse.h"
#include "engine/text/NumberText.h"
#include "engine/text/Utf.h"
#include "engine/time/DateTime.h"
#include "vjson/JsonDummyClass.h"
#include "vjson/JsonExtend.h"
#include "vjson/JsonIgnore.h"
#include "vjson/JsonMapperState.h"
#include "vjson/JsonSerialize.h"
#include "vjson/JsonSerializeStatics.h"
#include "vjson/JsonWriter.h"

namespace vexa {

using eng::meta::EngineValue;
using eng::meta::Kind;
using eng::meta::TypeInfo;
using eng::meta::TypeOf;

// Only a name is described, no members: WriteValue recognises a tree by the identity of its type
// and lets it write itself.
void DescribeType(eng::meta::Describer<JsonData>& d) { d.Name("VJson.JsonData"); }

namespace detail {

void RegisterBaseImporters(ImporterTable& table);  // JsonMapperRead.cpp

JsonMapperState::JsonMapperState() : datetime_format(eng::Culture::Invariant()) {
  // The same fourteen types for which GetTokenFromType gives a token other than 0. The token
  // switch in WriteValue covers them too, so a change to one of the three concerns the others.
  SerializedTypes = {&TypeOf<std::string>(),  &TypeOf<double>(),       &TypeOf<float>(),
                     &TypeOf<uint8_t>(),      &TypeOf<char16_t>(),     &TypeOf<int32_t>(),
                     &TypeOf<bool>(),         &TypeOf<int64_t>(),      &TypeOf<eng::Quaternion>(),
                     &TypeOf<eng::Vector4>(), &TypeOf<eng::Vector3>(), &TypeOf<eng::Vector2>(),
                     &TypeOf<eng::Rect>(),    &TypeOf<eng::Color>()};
  RegisterBaseImporters(base_importers_table);
  // The table is handed over directly. Fetching it through MapperState() at this point would
  // re-enter the initialisation of that function's static, which C++ leaves undefined.
  JsonExtend::AddExtends(custom_importers_table);
}

JsonMapperState& MapperState() {
  // Built by the first caller and shared by all threads from then on; the language runs the
  // constructor once even when several threads arrive together.
  static JsonMapperState state;
  return state;
}

}  // namespace detail

namespace {

using detail::MapperState;

// The writer's text for a non-finite double, which the reader only takes back as a string.
const char* NonFiniteText(double value) {
  // NaN has to be tested first: it compares false with 0, so the next line alone would call it
  // "-Infinity".
  if (std::isnan(value)) return "NaN";
  return value > 0 ? "Infinity" : "-Infinity";
}

void WriteDouble(JsonWriter& writer, double value) {
  if (std::isfinite(value))
    writer.Write(value);
  else
    writer.Write(std::string_view(NonFiniteText(value)));
}

void WriteChar(JsonWriter& writer, char16_t c) {
  // A single UTF-16 unit goes out as a JSON string, not as its number: u'A' becomes "A", not 65.
  std::string text;
  eng::text::AppendUtf16AsUtf8(text, std::u16string_view(&c, 1));
  writer.Write(text);
}

// Engine structures as the writer's inline objects; non-finite components quoted.
bool WriteEngineValue(JsonWriter& writer, EngineValue which, const void* obj) {
  using F = std::pair<std::string_view, float>;
  // The casts are unchecked, so obj must point to the very structure that `which` names. The
  // result tells the caller whether anything was written; after false the writer is untouched and
  // another form can still be chosen.
  switch (which) {
    case EngineValue::Quaternion: {
      const auto& q = *static_cast<const eng::Quaternion*>(obj);
      const F f[] = {{"x", q.x}, {"y", q.y}, {"z", q.z}, {"w", q.w}};
      writer.WriteInlineFloats(f, true);
      return true;
    }
    case EngineValue::Vector4: {
      const auto& v = *static_cast<const eng::Vector4*>(obj);
      const F f[] = {{"x", v.x}, {"y", v.y}, {"z", v.z}, {"w", v.w}};
      writer.WriteInlineFloats(f, true);
      return true;
    }
    case EngineValue::Vector3: {
      const auto& v = *static_cast<const eng::Vector3*>(obj);
      const F f[] = {{"x", v.x}, {"y", v.y}, {"z", v.z}};
      writer.WriteInlineFloats(f, true);
      return true;
    }
    case EngineValue::Vector2: {
      const auto& v = *static_cast<const eng::Vector2*>(obj);
      const F f[] = {{"x", v.x}, {"y", v.y}};
      writer.WriteInlineFloats(f, true);
      return true;
    }
    case EngineValue::Rect: {
      const auto& r = *static_cast<const eng::Rect*>(obj);
      const F f[] = {{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}};
      writer.WriteInlineFloats(f, true);
      return true;
    }
    case EngineValue::Color: {
      const auto& c = *static_cast<const eng::Color*>(obj);
      const F f[] = {{"r", c.r}, {"g", c.g}, {"b", c.b}, {"a", c.a}};
      writer.WriteInlineFloats(f, true);
      return true;
    }
    default:
      return false;  // written as a record of its selected fields
  }
}

// Float and double keys in the shortest general form that reads back to the same number (the
// default 7 / 15 digits when they do, else 9 / 17), so that two keys never share a text.
template <class F>
std::string RoundTripText(F value) {
  constexpr bool single = std::is_same_v<F, float>;
  std::string text = single ? eng::text::FloatToString(value) : eng::text::DoubleToString(value);
  // Infinities and NaN leave before the comparison below, which NaN could never pass because it is
  // unequal to itself.
  if (!std::isfinite(value)) return text;
  F back = 0;
  const auto& invariant = eng::Culture::Invariant();
  bool read = false;
  if constexpr (single)
    read = eng::text::TryParseFloat(text, back, eng::text::NumberStyles::Float, invariant);
  else
    read = eng::text::TryParseDouble(text, back, eng::text::NumberStyles::Float, invariant);
  // For the double 0.1 + 0.2 the 15-digit text is "0.3", which reads back as a different number,
  // so 17 digits are used: "0.30000000000000004". Plain 0.1 reads back equal and stays "0.1". A
  // text rounded up past the largest finite value fails this test too, whether the parse refuses
  // it or gives infinity.
  if (read && back == value) return text;
  return eng::text::GeneralToString(value, single ? 9 : 17);
}

std::string DateTimeText(const eng::DateTime& value) {
  // Keys and values share this one pattern, and the invariant culture keeps the text independent
  // of the machine's regional settings.
  return value.ToString(detail::kDateTimePattern, eng::Culture::Invariant());
}

// The text of a dictionary key, as the runtime's ToString gives it, except where that text would
// not read back to the same key (floats, date-times).
std::string KeyText(const void* key, const TypeInfo& type) {
  // The key pointer is cast by kind without a check, so it must address a value of exactly `type`.
  // WriteValue asks IsReadableKeyKind about the key's kind before it calls this for a dictionary.
  switch (type.kind()) {
    case Kind::String:
      return *static_cast<const std::string*>(key);
    case Kind::Bool:
      // Capitalised as in .NET's Boolean.ToString, unlike the lower-case literal JSON uses for a
      // boolean value.
      return *static_cast<const bool*>(key) ? "True" : "False";
    case Kind::Char: {
      std::string s;
      eng::text::AppendUtf16AsUtf8(s, std::u16string_view(static_cast<const char16_t*>(key), 1));
      return s;
    }
    case Kind::Byte:
      return std::to_string(*static_cast<const uint8_t*>(key));
    case Kind::SByte:
      return std::to_string(*static_cast<const int8_t*>(key));
    case Kind::Int16:
      return std::to_string(*static_cast<const int16_t*>(key));
    case Kind::UInt16:
      return std::to_string(*static_cast<const uint16_t*>(key));
    case Kind::Int32:
      return std::to_string(*static_cast<const int32_t*>(key));
    case Kind::UInt32:
      return std::to_string(*static_cast<const uint32_t*>(key));
    case Kind::Int64:
      return std::to_string(*static_cast<const int64_t*>(key));
    case Kind::UInt64:
      return std::to_string(*static_cast<const uint64_t*>(key));
    case Kind::Single:
      return RoundTripText(*static_cast<const float*>(key));
    case Kind::Double:
      return RoundTripText(*static_cast<const double*>(key));
    case Kind::Enum:
      // An enum used as a key goes out as the text of EnumToString, whereas an enum used as a
      // value goes out as its number.
      return type.EnumToString(type.GetEnumValue(key));
    case Kind::DateTime:
      return DateTimeText(*static_cast<const eng::DateTime*>(key));
    default:
      return type.FullName();
  }
}

// An unsigned 64-bit value: a number while the reader's 64-bit integers hold it, else its
// decimal text as a string.
void WriteUInt64(JsonWriter& writer, uint64_t value) {
  // 9223372036854775807 is still written as a number; 9223372036854775808, one more, no longer
  // fits an int64_t and goes out in quotes.
  if (value > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
    writer.Write(std::to_string(value));
  else
    writer.Write(value);
}

// The JsonData type, if `type` is it.
bool IsJsonData(const TypeInfo& type) { return &type == &TypeOf<JsonData>(); }

// Writes a tree through the writer, keeping its commas and checks; an uninitialised tree is
// written as null so that the text stays well-formed.
void WriteJsonData(JsonData& data, JsonWriter& writer) {
  // An empty optional string is how this code asks the writer for null; missing values and values
  // nested too deeply are written the same way.
  if (data.GetJsonType() == JsonType::None)
    writer.Write(std::optional<std::string>());
  else
    data.ToJson(writer);
}

struct WritingGuard {
  // Counts up for one scope and down again even when the write throws. Without that, one failed
  // conversion would leave the thread's count above 0 and send its later calls past the shared
  // writer for good.
  explicit WritingGuard(int& counter) : c(counter) { ++c; }
  ~WritingGuard() { --c; }
  int& c;
};

}  // namespace

const std::vector<const TypeInfo*>& JsonMapper::SerializedTypes() { return MapperState().SerializedTypes; }

uint8_t JsonMapper::GetTokenFromType(const TypeInfo& t) noexcept {
  // A token is a shortcut computed once per member and stored in its metadata, so that writing a
  // field of a common type needs neither holder unwrapping nor a look at its kind. 0 means there
  // is no shortcut and the general WriteValue decides.
  switch (t.kind()) {
    case Kind::String:
      return TOKEN_STRING;
    case Kind::Double:
      return TOKEN_DOUBLE;
    case Kind::Int32:
      return TOKEN_INT32;
    case Kind::Bool:
      return TOKEN_BOOLEAN;
    case Kind::Int64:
      return TOKEN_INT64;
    case Kind::Single:
      return TOKEN_SINGLE;
    case Kind::Byte:
      return TOKEN_BYTE;
    case Kind::Char:
      return TOKEN_CHAR;
    case Kind::EngineValue:
      switch (t.engineValue()) {
        case EngineValue::Quaternion:
          return TOKEN_QUATERNION;
        case EngineValue::Vector4:
          return TOKEN_VECTOR4;
        case EngineValue::Vector3:
          return TOKEN_VECTOR3;
        case EngineValue::Vector2:
          return TOKEN_VECTOR2;
        case EngineValue::Rect:
          return TOKEN_RECT;
        case EngineValue::Color:
          return TOKEN_COLOR;
        default:
          return 0;
      }
    default:
      return 0;
  }
}

bool JsonMapper::IsSerializeable(const Member& member, bool canSerializeStatics, bool isStatic,
                                 bool isPrivate) noexcept {
  const bool serialize = member.HasAttribute<JsonSerialize>();
  const bool ignore = member.HasAttribute<JsonIgnore>();
  // Statics are decided first, so isPrivate has no say for them: they need JsonSerialize, or a
  // class that admits statics and no JsonIgnore on the member. A private instance member needs
  // JsonSerialize. Any other member is taken unless JsonIgnore stands alone; with both attributes,
  // JsonSerialize wins.
  if (isStatic) return serialize || (canSerializeStatics && !ignore);
  if (isPrivate) return serialize;
  return !ignore || serialize;
}

const std::vector<PropertyMetadata>& JsonMapper::AddTypeProperties(const TypeInfo& type) {
  // Selected once per type and kept under the address of its TypeInfo. WriteValue holds the
  // returned reference while nested fields add entries for their own types, so this map must not
  // move its elements when it grows.
  auto& cache = MapperState().type_properties;
  if (auto it = cache.find(&type); it != cache.end()) return it->second;

  const bool canSerializeStatics = type.HasExactAttribute<JsonSerializeStatics>();
  std::vector<PropertyMetadata> props;
  // One pass over the members for one group; the three flags keep the groups apart, so a member
  // lands in the result at most once.
  auto walk = [&](bool properties, bool statics, bool nonPublic) {
    for (const Member& m : type.Members()) {
      if (m.IsProperty() != properties || m.IsStatic() != statics) continue;
      // Visibility is not compared for statics, so the single static pass of fields or of
      // properties takes public and non-public ones together.
      if (!statics && m.IsNonPublic() != nonPublic) continue;
      // Applies to properties alone; a field called Item is still selected.
      if (properties && m.Name() == "Item") continue;
      if (!IsSerializeable(m, canSerializeStatics, statics, !statics && nonPublic)) continue;
      PropertyMetadata p;
      // Points into the type's own member list, which therefore has to live as long as the cache.
      p.Info = &m;
      p.IsField = m.IsField();
      p.IsLiteral = m.IsField() && m.IsConst();
      p.Token = GetTokenFromType(m.Type());
      props.push_back(p);
    }
  };
  // The order of these calls is the order of the result: properties before fields, and within each
  // the public instance members, the statics, then the non-public instance members. WriteValue
  // follows it, so a private field marked JsonSerialize appears after the public ones even when it
  // is declared first.
  walk(true, false, false);
  walk(true, true, false);
  walk(true, false, true);
  walk(false, false, false);
  walk(false, true, false);
  walk(false, false, true);
  return cache.emplace(&type, std::move(props)).first->second;
}

void JsonMapper::WriteValue(const void* obj, const TypeInfo& type, JsonWriter& writer, bool writer_is_private,
                            int depth, int token) {
  // Callers start at depth 0, so a value at depth max_nesting_depth is still written and one a
  // level deeper becomes null. This is also what ends an object graph that refers back to itself.
  // The null test has to precede the casts below.
  if (depth > max_nesting_depth || obj == nullptr) {
    writer.Write(std::optional<std::string>());
    return;
  }
  // A token other than 0 vouches for the type behind obj, which is cast without looking at `type`;
  // only the engine structures still consult it, to tell which one they are.
  switch (token) {
    case 0:
      WriteValue(obj, type, writer, writer_is_private, depth);
      return;
    case TOKEN_STRING:
      writer.Write(*static_cast<const std::string*>(obj));
      return;
    case TOKEN_DOUBLE:
      WriteDouble(writer, *static_cast<const double*>(obj));
      return;
    case TOKEN_INT32:
      writer.Write(*static_cast<const int32_t*>(obj));
      return;
    case TOKEN_BOOLEAN:
      writer.Write(*static_cast<const bool*>(obj));
      return;
    case TOKEN_INT64:
      writer.Write(*static_cast<const int64_t*>(obj));
      return;
    case TOKEN_SINGLE:
      writer.Write(*static_cast<const float*>(obj));
      return;
    case TOKEN_BYTE:
      writer.Write(static_cast<int32_t>(*static_cast<const uint8_t*>(obj)));
      return;
    case TOKEN_CHAR:
      WriteChar(writer, *static_cast<const char16_t*>(obj));
      return;
    case TOKEN_QUATERNION:
    case TOKEN_VECTOR4:
    case TOKEN_VECTOR3:
    case TOKEN_VECTOR2:
    case TOKEN_RECT:
    case TOKEN_COLOR:
      WriteEngineValue(writer, type.engineValue(), obj);
      return;
    default:
      return;  // no such token is produced
  }
}

void JsonMapper::WriteValue(const void* obj, const TypeInfo& declared, JsonWriter& writer,
                            bool writer_is_private, int depth) {
  // None-able holders (optional, shared_ptr, Box) are written as what they hold, at the same depth.
  const TypeInfo* t = &declared;
  // const is dropped because JsonData's ToJson is not a const method; the calls to ElementAt,
  // SlotValue and Address further down put it back.
  void* value = const_cast<void*>(obj);
  // Repeats because holders can be nested, such as an optional around a shared_ptr. For references
  // and boxes the dynamic type replaces the declared one, so an object held through a base pointer
  // is written as what it really is.
  while (value != nullptr &&
         (t->kind() == Kind::Nullable || t->kind() == Kind::Reference || t->kind() == Kind::Object)) {
    if (t->kind() == Kind::Nullable) {
      value = t->ValueOf(value);
      t = t->ElementType();
    } else {
      const eng::meta::ObjectRef r = t->Dynamic(value);
      value = r.data;
      t = r.type;
    }
  }
  // An empty holder arrives here with no value or no type, so this test must come before t is
  // dereferenced.
  if (depth > max_nesting_depth || value == nullptr || t == nullptr) {
    writer.Write(std::optional<std::string>());
    return;
  }
  const TypeInfo& type = *t;

  // Checked ahead of the kinds so that a tree writes itself instead of being taken apart by
  // reflection. The depth is not passed along, so levels inside the tree do not count against
  // max_nesting_depth.
  if (IsJsonData(type)) {
    WriteJsonData(*static_cast<JsonData*>(value), writer);
    return;
  }
  switch (type.kind()) {
    case Kind::String:
      writer.Write(*static_cast<const std::string*>(value));
      return;
    case Kind::Double:
      WriteDouble(writer, *static_cast<const double*>(value));
      return;
    case Kind::Single:
      writer.Write(*static_cast<const float*>(value));
      return;
    case Kind::Byte:
      writer.Write(static_cast<int32_t>(*static_cast<const uint8_t*>(value)));
      return;
    case Kind::Char:
      WriteChar(writer, *static_cast<const char16_t*>(value));
      return;
    case Kind::Int32:
      writer.Write(*static_cast<const int32_t*>(value));
      return;
    case Kind::Bool:
      writer.Write(*static_cast<const bool*>(value));
      return;
    case Kind::Int64:
      writer.Write(*static_cast<const int64_t*>(value));
      return;
    // The other integers as numbers, which their importers read back.
    case Kind::SByte:
      writer.Write(static_cast<int32_t>(*static_cast<const int8_t*>(value)));
      return;
    case Kind::Int16:
      writer.Write(static_cast<int32_t>(*static_cast<const int16_t*>(value)));
      return;
    case Kind::UInt16:
      writer.Write(static_cast<int32_t>(*static_cast<const uint16_t*>(value)));
      return;
    case Kind::UInt32:
      // Widened to 64 bits because 4294967295 would turn into -1 as an int32_t.
      writer.Write(static_cast<int64_t>(*static_cast<const uint32_t*>(value)));
      return;
    case Kind::UInt64:
      WriteUInt64(writer, *static_cast<const uint64_t*>(value));
      return;
    // A round-trip text that the string-to-date-time importer reads back.
    case Kind::DateTime:
      writer.Write(DateTimeText(*static_cast<const eng::DateTime*>(value)));
      return;
    case Kind::EngineValue:
      // On false nothing has been written yet, so falling through to the field-by-field form below
      // still yields a single value.
      if (WriteEngineValue(writer, type.engineValue(), value)) return;
      break;  // the other engine values are written by their fields
    default:
      break;
  }

  // Elements, dictionary values and fields count as one level deeper; the holders removed above
  // did not add any.
  const int inner = depth + 1;
  switch (type.kind()) {
    case Kind::Array:
    case Kind::List: {
      const TypeInfo& element = *type.ElementType();
      writer.WriteArrayStart();
      // The count is taken once, so the list must not shrink while its elements are being written.
      const int32_t n = type.Count(value);
      for (int32_t i = 0; i < n; ++i)
        WriteValue(type.ElementAt(static_cast<const void*>(value), i), element, writer, writer_is_private,
                   inner);
      writer.WriteArrayEnd();
      return;
    }
    case Kind::Dictionary: {
      const TypeInfo& keyType = *type.KeyType();
      const TypeInfo& valueType = *type.ValueType();
      // A key the reader cannot turn back from its text would make the whole file unreadable.
      if (!detail::IsReadableKeyKind(keyType.kind()))
        throw eng::NotSupported("Dictionary keys of type " + keyType.FullName() +
                                " cannot be written as JSON member names");
      // Opened only after the key kind has been accepted, so a refused dictionary leaves no
      // opening brace of its own behind.
      writer.WriteObjectStart();
      const int32_t slots = type.SlotCount(value);
      for (int32_t i = 0; i < slots; ++i) {
        const void* key = type.SlotKey(value, i);
        // The loop runs over slots, not entries: a null key marks a slot without an entry, and the
        // entries go out in slot order.
        if (key == nullptr) continue;
        // Declared outside the try so that the handler can name the key in the log; it is still
        // empty there if making the text was what failed.
        std::string keyText;
        try {
          keyText = KeyText(key, keyType);
          writer.WritePropertyName(keyText);
          WriteValue(type.SlotValue(static_cast<const void*>(value), i), valueType, writer, writer_is_private,
                     inner);
        } catch (const eng::NotSupported&) {
          // This handler must stay ahead of the general one, which would otherwise log the refusal
          // and carry on. Rethrowing at each level takes it out through all enclosing
          // dictionaries.
          throw;  // a refused key kind inside the value refuses the whole text
        } catch (const std::exception& e) {
          VexaLogger::LogError(keyText + " Cannot be Serialized!" + type.FullName() + e.what());
        }
      }
      writer.WriteObjectEnd();
      return;
    }
    case Kind::HashSet: {
      const TypeInfo& element = *type.ElementType();
      writer.WriteArrayStart();
      // A set keeps its members on the key side of the slots, and as with a dictionary a null
      // marks a slot to pass over.
      const int32_t slots = type.SlotCount(value);
      for (int32_t i = 0; i < slots; ++i)
        if (const void* m = type.SlotKey(value, i)) WriteValue(m, element, writer, writer_is_private, inner);
      writer.WriteArrayEnd();
      return;
    }
    case Kind::Enum: {
      // Wide enums keep their sign (a negative value written as its unsigned bits would read
      // back as 0); unsigned 64-bit ones from 2^63 on go as text, as plain values do.
      const Kind u = type.UnderlyingType()->kind();
      const int64_t v = type.GetEnumValue(value);
      // GetEnumValue returns the bits as a signed number: an unsigned 64-bit enum holding
      // 18446744073709551615 arrives as -1 and is cast back before it is written, as text.
      // Unsigned 32-bit values stay in 64 bits so that 4294967295 keeps its value; narrower
      // underlying types fit an int32_t.
      if (u == Kind::UInt64)
        WriteUInt64(writer, static_cast<uint64_t>(v));
      else if (u == Kind::Int64 || u == Kind::UInt32)
        writer.Write(v);
      else
        writer.Write(static_cast<int32_t>(v));
      return;
    }
    default:
      break;
  }

  // Any other object: its selected fields (properties and constants are passed over).
  const std::vector<PropertyMetadata>& props = AddTypeProperties(type);
  writer.WriteObjectStart();
  for (const PropertyMetadata& p : props) {
    // The metadata list holds properties and constants as well, so they are filtered out here on
    // each write, not when the list is built.
    if (!p.IsField || p.IsLiteral) continue;
    writer.WritePropertyName(p.Info->Name());
    const void* field = p.Info->Address(static_cast<const void*>(value));
    // With a token the field is written straight from its address. Token 0 takes the general path,
    // which first looks through optionals, references and boxes.
    if (p.Token != 0)
      WriteValue(field, p.Info->Type(), writer, writer_is_private, inner, p.Token);
    else
      WriteValue(field, p.Info->Type(), writer, writer_is_private, inner);
  }
  writer.WriteObjectEnd();
}

namespace {

// Both text-returning conversions end here. The outermost call on a thread locks and uses the
// shared writer; a nested one builds its own and takes no lock.
std::string WriteShared(const void* obj, const TypeInfo& type, bool escapeStrings, bool pretty) {
  // A conversion started while one is running on this thread (from a logger, say) gets a
  // writer of its own instead of resetting the shared one under its caller.
  static thread_local int active = 0;
  // The branch also prevents a deadlock: static_writer_lock is a plain std::mutex, which the
  // thread already holds at this point and may not lock a second time.
  if (active > 0) {
    JsonWriter own;
    own.Reset(escapeStrings);
    own.SetPrettyPrint(pretty);
    WritingGuard guard(active);
    JsonMapper::WriteValue(obj, type, own, true, 0);
    return own.ToString();
  }
  auto& state = MapperState();
  // Held until the function returns, so other threads wait through the whole conversion and cannot
  // touch the writer's text in between.
  std::lock_guard<std::mutex> lock(state.static_writer_lock);
  WritingGuard guard(active);
  JsonWriter& writer = state.static_writer;
  writer.Reset(escapeStrings);
  writer.SetPrettyPrint(pretty);
  // Puts the shared writer back to compact output even when WriteValue throws. Being declared
  // after the lock, it is destroyed before it, so the change still happens under the mutex.
  struct PrettyOff {
    JsonWriter& w;
    ~PrettyOff() { w.SetPrettyPrint(false); }
  } off{writer};
  JsonMapper::WriteValue(obj, type, writer, true, 0);
  // The returned string is made before the locals are destroyed, hence while the lock is still
  // held; the caller gets a text of its own that later conversions cannot alter.
  return writer.ToString();
}

}  // namespace

std::string JsonMapper::ToJson(const void* obj, const TypeInfo& type, bool escapeStrings) {
  return WriteShared(obj, type, escapeStrings, false);
}

std::string JsonMapper::ToJsonPretty(const void* obj, const TypeInfo& type, bool escapeStrings) {
  return WriteShared(obj, type, escapeStrings, true);
}

void JsonMapper::ToJson(const void* obj, const TypeInfo& type, JsonWriter& writer) {
  // Works on the caller's writer without a lock or a Reset, so the value joins whatever that
  // writer already holds, and its settings stay the caller's business.
  WriteValue(obj, type, writer, false, 0);
}

}  // namespace vexa
