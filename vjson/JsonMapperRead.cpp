// The mapper's reading side: importers, reading metadata, typed reads, tree reads and skips.
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "core/VexaLogger.h"
#include "engine/core/Exceptions.h"
#include "engine/text/NumberParse.h"
#include "engine/text/NumberText.h"
#include "engine/text/Strings.h"
#include "engine/text/Utf.h"
#include "engine/time/DateTime.h"
#include "vjson/JsonDeleteAttribute.h"
#include "vjson/JsonException.h"
#include "vjson/JsonExtend.h"
#include "vjson/JsonMapper.h"
#include "vjson/JsonMapperState.h"
#include "vjson/JsonRenameAttribute.h"
#include "vjson/JsonSerializeStatics.h"
#include "vjson/JsonTreeReader.h"
#include "vjson/StringReader.h"

namespace vexa {

using detail::MapperState;
using eng::meta::EngineValue;
using eng::meta::Kind;
using eng::meta::Member;
using eng::meta::TypeInfo;
using eng::meta::TypeOf;

// ---- Importers -------------------------------------------------------------------------------

namespace {

// The caller must guarantee that p addresses a live T, because the cast is unchecked. Importers
// get this from the inner table key: ReadScalar picks an importer by the exact TypeInfo of the
// destination it passes on.
template <class T>
T& Out(void* p) {
  return *static_cast<T*>(p);
}
// These accessors throw std::bad_variant_access when the value holds another alternative, so the
// type an importer is registered under has to match the accessor its body uses. An importer under
// int32_t, for instance, must use InInt.
int32_t InInt(const JsonValue& v) { return std::get<int32_t>(v); }
int64_t InLong(const JsonValue& v) { return std::get<int64_t>(v); }
double InDouble(const JsonValue& v) { return std::get<double>(v); }
// Returns a reference into the reader's value, so importers parse the text without copying it. It
// must not be kept, since the next token read replaces that value.
const std::string& InString(const JsonValue& v) { return std::get<std::string>(v); }

// A checked conversion: an Overflow error for a value outside the target's range.
template <class To, class From>
To Guarded(From v) {
  // Unsigned targets refuse every negative value here, before any cast could wrap it: -1 for a
  // uint8_t raises Overflow instead of becoming 255.
  if (v < static_cast<From>(0) && !std::numeric_limits<To>::is_signed) throw eng::Overflow();
  // The lower bound matters only between signed types. With From = int32_t and To = int8_t, -128
  // passes and -129 raises Overflow. The cast of min() is exact because the signed targets in use
  // are narrower than From.
  if constexpr (std::numeric_limits<From>::is_signed && std::numeric_limits<To>::is_signed) {
    if (v < static_cast<From>(std::numeric_limits<To>::min())) throw eng::Overflow();
  }
  // The upper bound is compared in uint64_t, which holds the maximum of every integer target,
  // uint64_t included. Testing v > 0 first keeps negative values out of that cast, where they
  // would turn into huge numbers. Example: 300 for uint8_t is above 255 and raises Overflow.
  if (v > 0 && static_cast<uint64_t>(v) > static_cast<uint64_t>(std::numeric_limits<To>::max()))
    throw eng::Overflow();
  return static_cast<To>(v);
}

}  // namespace

namespace detail {

// Tells whether text can be turned back into a key of this kind. The accepted kinds match the
// cases of ValueReader::KeyFromName and have to be changed together with them: a kind accepted
// here but not converted there gives an empty key, and ReadEntry then throws ArgumentNull.
bool IsReadableKeyKind(Kind kind) noexcept {
  switch (kind) {
    case Kind::String:
    case Kind::Bool:
    case Kind::Char:
    case Kind::Single:
    case Kind::Double:
    case Kind::DateTime:
    case Kind::Enum:
      return true;
    default:
      return eng::meta::IsIntegerKind(kind);
  }
}

// Accepts plain decimal digits only: an empty text, a sign or a space is a FormatError. The
// importer for uint64_t, unsigned 64-bit enums and uint64_t dictionary keys all share it.
uint64_t ParseUInt64Text(std::string_view text) {
  // The largest uint64_t, 18446744073709551615, has 20 digits, so a longer run of digits is
  // reported as Overflow and any other longer text as a format error.
  if (text.empty() || text.size() > 20) {
    if (text.size() > 20 && text.find_first_not_of("0123456789") == std::string_view::npos)
      throw eng::Overflow();
    throw eng::FormatError("Input string was not in a correct format.");
  }
  uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') throw eng::FormatError("Input string was not in a correct format.");
    const uint64_t digit = static_cast<uint64_t>(c - '0');
    // Tests before multiplying, because unsigned arithmetic would wrap silently. With value
    // 1844674407370955161, digit 5 gives the limit 1844674407370955161 and passes, while digit 6
    // gives 1844674407370955160 and raises Overflow.
    if (value > (std::numeric_limits<uint64_t>::max() - digit) / 10) throw eng::Overflow();
    value = value * 10 + digit;
  }
  return value;
}

// Fills the fallback table that ReadScalar consults after the custom one. A pair is needed only
// where the reader's kind differs from the member type, since equal kinds are stored directly.
// Narrowing integer pairs go through Guarded, so an out-of-range number raises Overflow rather
// than being cut off.
void RegisterBaseImporters(ImporterTable& table) {
  const TypeInfo& i32 = TypeOf<int32_t>();
  const TypeInfo& i64 = TypeOf<int64_t>();
  const TypeInfo& dbl = TypeOf<double>();
  const TypeInfo& str = TypeOf<std::string>();
  auto reg = [&table](const TypeInfo& from, const TypeInfo& to, ImporterFunc f) {
    JsonMapper::RegisterImporter(table, from, to, std::move(f));
  };
  reg(i32, TypeOf<uint8_t>(),
      [](const JsonValue& in, void* out) { Out<uint8_t>(out) = Guarded<uint8_t>(InInt(in)); });
  reg(i32, i64, [](const JsonValue& in, void* out) { Out<int64_t>(out) = InInt(in); });
  reg(i32, TypeOf<uint64_t>(),
      [](const JsonValue& in, void* out) { Out<uint64_t>(out) = Guarded<uint64_t>(InInt(in)); });
  reg(i32, TypeOf<int8_t>(),
      [](const JsonValue& in, void* out) { Out<int8_t>(out) = Guarded<int8_t>(InInt(in)); });
  reg(i32, TypeOf<int16_t>(),
      [](const JsonValue& in, void* out) { Out<int16_t>(out) = Guarded<int16_t>(InInt(in)); });
  reg(i32, TypeOf<uint16_t>(),
      [](const JsonValue& in, void* out) { Out<uint16_t>(out) = Guarded<uint16_t>(InInt(in)); });
  reg(i32, TypeOf<uint32_t>(),
      [](const JsonValue& in, void* out) { Out<uint32_t>(out) = Guarded<uint32_t>(InInt(in)); });
  // A float holds whole numbers exactly only up to 2^24, so larger ones may be rounded: 16777217
  // is stored as 16777216.
  reg(i32, TypeOf<float>(),
      [](const JsonValue& in, void* out) { Out<float>(out) = static_cast<float>(InInt(in)); });
  // This plain cast applies only while the custom table has no entry for the same pair.
  // JsonExtend::AddExtends adds one that uses double2float, and it then wins.
  reg(dbl, TypeOf<float>(),
      [](const JsonValue& in, void* out) { Out<float>(out) = static_cast<float>(InDouble(in)); });
  reg(i32, dbl, [](const JsonValue& in, void* out) { Out<double>(out) = InInt(in); });
  // The registry has no decimal type: no double -> decimal importer.
  reg(i64, TypeOf<uint32_t>(),
      [](const JsonValue& in, void* out) { Out<uint32_t>(out) = Guarded<uint32_t>(InLong(in)); });
  reg(str, TypeOf<char16_t>(), [](const JsonValue& in, void* out) {
    // The length is counted in UTF-16 units, not in bytes or characters. A two-byte UTF-8 letter
    // such as é is one unit and is accepted; an emoji outside the basic plane is a surrogate pair,
    // two units, and raises FormatError, as does an empty string.
    const std::u16string units = eng::text::ToUtf16(InString(in));
    if (units.size() != 1) throw eng::FormatError("String must be exactly one character long.");
    Out<char16_t>(out) = units[0];
  });
  reg(str, TypeOf<eng::DateTime>(), [](const JsonValue& in, void* out) {
    // The format is looked up at each conversion, not when the importer is registered, so a change
    // to datetime_format applies to the next read. DateTime dictionary keys are parsed with the
    // same setting.
    Out<eng::DateTime>(out) = eng::DateTime::Parse(InString(in), MapperState().datetime_format);
  });
  // Whole numbers of 2^31 or more arrive as 64-bit values, whatever the member type was.
  reg(i64, dbl, [](const JsonValue& in, void* out) { Out<double>(out) = static_cast<double>(InLong(in)); });
  reg(i64, TypeOf<float>(),
      [](const JsonValue& in, void* out) { Out<float>(out) = static_cast<float>(InLong(in)); });
  reg(i64, TypeOf<uint64_t>(),
      [](const JsonValue& in, void* out) { Out<uint64_t>(out) = Guarded<uint64_t>(InLong(in)); });
  // Unsigned 64-bit values beyond the reader's numbers are written as their decimal text.
  reg(str, TypeOf<uint64_t>(),
      [](const JsonValue& in, void* out) { Out<uint64_t>(out) = ParseUInt64Text(InString(in)); });
  // Non-finite doubles are written as the strings NaN, Infinity and -Infinity.
  reg(str, dbl, [](const JsonValue& in, void* out) {
    // Nothing limits this importer to the three names: ParseDouble decides which strings are
    // accepted, so a double member can also be filled from other number text.
    Out<double>(out) = eng::text::ParseDouble(InString(in), eng::text::NumberStyles::FloatAndThousands,
                                              eng::Culture::Invariant());
  });
}

}  // namespace detail

void JsonExtend::AddExtends() { AddExtends(JsonMapper::CustomImporters()); }

// Adds looser conversions between strings and numbers. In the custom table they take precedence
// over the base importers, and registering a pair again replaces the earlier importer for it, so
// calling this twice is harmless.
void JsonExtend::AddExtends(ImporterTable& table) {
  const TypeInfo& str = TypeOf<std::string>();
  JsonMapper::RegisterImporter(table, TypeOf<double>(), TypeOf<float>(), [](const JsonValue& in, void* out) {
    Out<float>(out) = double2float(InDouble(in));
  });
  JsonMapper::RegisterImporter(table, str, TypeOf<int32_t>(), [](const JsonValue& in, void* out) {
    Out<int32_t>(out) =
        eng::text::ParseInt32(InString(in), eng::text::NumberStyles::Integer, eng::Culture::Invariant());
  });
  // Covers 32-bit numbers only: 42 becomes "42" in a string member. A Long or Double aimed at a
  // string still needs an importer or a conversion of its own, otherwise ReadScalar raises
  // JsonException.
  JsonMapper::RegisterImporter(table, TypeOf<int32_t>(), str, [](const JsonValue& in, void* out) {
    Out<std::string>(out) = std::to_string(InInt(in));
  });
  // Only the exact text "1" is true. Everything else, including "true" and the empty string, is
  // read as false without an error.
  JsonMapper::RegisterImporter(table, str, TypeOf<bool>(),
                               [](const JsonValue& in, void* out) { Out<bool>(out) = InString(in) == "1"; });
  JsonMapper::RegisterImporter(table, str, TypeOf<float>(), [](const JsonValue& in, void* out) {
    Out<float>(out) = eng::text::ParseFloat(InString(in), eng::text::NumberStyles::FloatAndThousands,
                                            eng::Culture::Invariant());
  });
}

void JsonMapper::RegisterImporter(ImporterTable& table, const TypeInfo& json_type, const TypeInfo& value_type,
                                  ImporterFunc importer) {
  // The first index creates the inner table on demand, and the assignment overwrites an importer
  // already held for the pair. Keys are TypeInfo addresses, so a lookup succeeds only with the
  // very same TypeInfo object that was registered.
  table[&json_type][&value_type] = std::move(importer);
}

// Both accessors hand out the live tables, not copies, so a change takes effect from the next
// scalar that is read.
ImporterTable& JsonMapper::CustomImporters() { return MapperState().custom_importers_table; }
ImporterTable& JsonMapper::BaseImporters() { return MapperState().base_importers_table; }
void JsonMapper::UnregisterImporters() { MapperState().custom_importers_table.clear(); }

// ---- Metadata --------------------------------------------------------------------------------

const TypeInfo& ObjectMetadata::ElementType() const {
  // An element type is set only for dictionaries. Asking for it on other metadata logs an error
  // and falls back to a JsonData tree, which can hold a value of any shape, so the caller still
  // gets a usable type.
  if (element_type == nullptr) {
    VexaLogger::LogError("WRF");
    return TypeOf<std::shared_ptr<JsonData>>();
  }
  return *element_type;
}

const TypeInfo& ArrayMetadata::ElementType() const {
  // Same fallback as for objects, but silent.
  if (element_type == nullptr) return TypeOf<std::shared_ptr<JsonData>>();
  return *element_type;
}

// Builds the table of names that ReadObject matches JSON members against. The entry is stored only
// once it is complete, so a type that raises DuplicateKey is not cached and raises it again on the
// next call. ReadObject keeps the returned reference while nested members add further types, so
// cached entries must not move.
const ObjectMetadata& JsonMapper::AddObjectMetadata(const TypeInfo& type) {
  auto& cache = MapperState().object_metadata;
  if (auto it = cache.find(&type); it != cache.end()) return it->second;

  ObjectMetadata data;
  data.AlwaysSerializeStatics = type.HasExactAttribute<JsonSerializeStatics>();
  if (type.kind() == Kind::Dictionary) {
    // Every JSON member of a dictionary is an entry (its Count included).
    data.SetIsDictionary(true);
    // For a dictionary the element type is the value type and the parameter type is the key type.
    // ReadEntry relies on this pairing. No Properties are collected, so no JSON name can be
    // mistaken for a member of the container.
    data.SetElementType(type.ValueType());
    data.SetParameterType(type.KeyType());
  } else {
    // The rectangle's components are settable properties of the same names in the original
    // runtime; here they are its private fields.
    const bool allFields = type.kind() == Kind::EngineValue && type.engineValue() == EngineValue::Rect;
    for (const Member& m : type.Members()) {
      // A property called Item is left out, so a JSON member of that name is skipped like an
      // unknown one. A field called Item stays eligible.
      if (m.IsProperty() && m.Name() == "Item") continue;
      // The non-public flag is passed only for instance members. A static member is therefore
      // judged by the rule for statics alone, whatever its visibility.
      const bool selected =
          (allFields && !m.IsStatic()) ||
          IsSerializeable(m, data.AlwaysSerializeStatics, m.IsStatic(), !m.IsStatic() && m.IsNonPublic());
      if (!selected) continue;
      PropertyMetadata p;
      p.Info = &m;
      p.IsField = m.IsField();
      // Constants stay in the table although they can't be assigned. ReadMember recognises them by
      // this flag and consumes their JSON value.
      p.IsLiteral = m.IsField() && m.IsConst();
      p.Type = &m.Type();
      // Names must be unique among the selected members, because the JSON name is the only key.
      // Two selected members with one name raise DuplicateKey instead of one silently hiding the
      // other.
      if (!data.Properties().emplace(std::string(m.Name()), p).second)
        throw eng::DuplicateKey(std::string(m.Name()));
    }
  }
  // Renames and deletes are collected for dictionaries as well, so ReadObject also applies them to
  // entry names. Two renames from the same old name raise DuplicateKey, since the target would be
  // ambiguous.
  for (const eng::meta::Attribute* a : type.Attributes()) {
    if (auto* rename = dynamic_cast<const JsonRenameAttribute*>(a)) {
      if (!data.Renames().emplace(rename->From, rename->To).second) throw eng::DuplicateKey(rename->From);
    } else if (auto* del = dynamic_cast<const JsonDeleteAttribute*>(a)) {
      data.Deletes().insert(del->Name);
    }
  }
  return cache.emplace(&type, std::move(data)).first->second;
}

// Decides which types ReadArray may fill: arrays, lists and hash sets. Other kinds are given no
// element type and are cached just the same, so the decision is made once per type.
const ArrayMetadata& JsonMapper::AddArrayMetadata(const TypeInfo& type) {
  auto& state = MapperState();
  std::lock_guard<std::mutex> lock(state.array_metadata_lock);
  if (auto it = state.array_metadata.find(&type); it != state.array_metadata.end()) return it->second;
  ArrayMetadata data;
  switch (type.kind()) {
    case Kind::Array:
      data.ArrayType = ArrayMetadata::Array;
      data.SetElementType(type.ElementType());
      break;
    case Kind::List:
      data.ArrayType = ArrayMetadata::List;
      data.SetElementType(type.ElementType());
      break;
    case Kind::HashSet:
      data.ArrayType = ArrayMetadata::HashSet;
      data.SetElementType(type.ElementType());
      break;
    default:
      break;
  }
  return state.array_metadata.emplace(&type, data).first->second;
}

// The conversion is searched by the kind of the JSON type, while the cache is keyed by both types.
// A nullptr result is stored too, so a type without a conversion is searched only once for each
// JSON type.
const eng::meta::Conversion* JsonMapper::GetConvOp(const TypeInfo& t1, const TypeInfo& json_type) {
  auto& state = MapperState();
  std::lock_guard<std::mutex> lock(state.conv_ops_lock);
  auto& inner = state.conv_ops[&t1];
  if (auto it = inner.find(&json_type); it != inner.end()) return it->second;
  const eng::meta::Conversion* op = t1.FindConversionFrom(json_type.kind());
  inner.emplace(&json_type, op);
  return op;
}

// ---- Reading ---------------------------------------------------------------------------------

namespace {

const char* const kTooDeep = "JSON text nests deeper than 64 levels";

// One read: the reader and the nesting of the containers open in it.
class ValueReader {
 public:
  // The reader is borrowed and must outlive this object. Depth starts at 0 for each ValueReader,
  // so the 64 levels are counted from the value being read, not from the start of the text.
  explicit ValueReader(JsonReader& r) : reader(r) {}

  // Reads the next token, then its value into dest.
  bool ReadValue(const TypeInfo& type, void* dest, bool fresh) {
    // The result of Read is not checked here. ReadCurrent goes by the token alone, and a token
    // that starts no value gives none.
    reader.Read();
    return ReadCurrent(type, dest, fresh);
  }

  // Reads the value whose first token was just read into dest (a live `type`; `fresh` when it
  // was just default-constructed). False when the value is none: dest then holds none, or the
  // type's empty or default value.
  bool ReadCurrent(const TypeInfo& type, void* dest, bool fresh) {
    // Types that can hold none, boxes and trees are dealt with first, by type; what is left is
    // dispatched by token. That order lets null reach an optional or a shared pointer as none,
    // while a plain value type raises JsonException for it further down.
    const JsonToken token = reader.Token();
    switch (type.kind()) {
      case Kind::Nullable:
      case Kind::Reference: {
        // A shared JsonData is built by the tree reader, which creates the node itself. The
        // general path below would emplace an empty JsonData and try to read it as a record.
        if (type.kind() == Kind::Reference && &*type.ElementType() == &TypeOf<JsonData>())
          return ReadTreeInto(dest);
        if (!StartsValue(token)) {
          type.Reset(dest);
          return false;
        }
        // A value is read into a fresh held value (a new object for a reference).
        void* held = type.Emplace(dest);
        // The held value may itself turn out to be none, for example when a JSON array meets a
        // record type. The holder is then reset, so the caller sees none rather than a pointer to
        // a default object.
        if (!ReadCurrent(*type.ElementType(), held, true)) {
          type.Reset(dest);
          return false;
        }
        return true;
      }
      case Kind::Object:
        return ReadBoxed(*static_cast<eng::Box*>(dest));
      case Kind::Record:
        // Must be tested before the token dispatch, which would treat the tree as an ordinary
        // record and look for described members. When the tree is none, dest gets an empty
        // JsonData and the result is false.
        if (&type == &TypeOf<JsonData>()) {  // a tree held by value
          std::shared_ptr<JsonData> tree;
          const bool some = ReadTreeInto(&tree);
          *static_cast<JsonData*>(dest) = some ? std::move(*tree) : JsonData();
          return some;
        }
        break;
      default:
        break;
    }
    switch (token) {
      case JsonToken::ObjectStart:
        return ReadObject(type, dest, fresh);
      case JsonToken::ArrayStart:
        return ReadArray(type, dest, fresh);
      case JsonToken::Int:
      case JsonToken::Long:
      case JsonToken::Double:
      case JsonToken::String:
      case JsonToken::Boolean:
        ReadScalar(type, dest);
        return true;
      case JsonToken::Null:
        // Only types that can't express none get here with a null: optionals and references have
        // already returned. Strings and lists become empty below, provided their TypeInfo doesn't
        // report a value type.
        if (type.IsValueType())
          throw JsonException("Can't assign null to an instance of type " + type.Name());
        AssignNone(type, dest);
        return false;
      default:
        // Reached when the token starts no value, such as a stray closing token. It is treated
        // like null but raises no error, even for a value type.
        AssignNone(type, dest);
        return false;
    }
  }

  // Consumes the next value.
  void Skip() {
    reader.Read();
    SkipCurrent();
  }

  // A JsonData tree read.
  std::shared_ptr<JsonData> ReadData() {
    reader.Read();
    return ReadDataCurrent();
  }

  // A tree read (ReadValue with a wrapper factory).
  std::shared_ptr<IJsonWrapper> ReadTree(const WrapperFactory& factory) {
    reader.Read();
    return ReadTreeCurrent(factory);
  }

 private:
  // Null is deliberately absent from this list, so an optional or a reference takes it as none
  // before anything is emplaced.
  static bool StartsValue(JsonToken t) {
    return t == JsonToken::ObjectStart || t == JsonToken::ArrayStart || t == JsonToken::Int ||
           t == JsonToken::Long || t == JsonToken::Double || t == JsonToken::String ||
           t == JsonToken::Boolean;
  }

  void Enter() {
    // Counts the container being opened, so 64 open levels are accepted and the 65th raises
    // JsonException. This also bounds the recursion. An exception leaves the count unbalanced,
    // which does no harm because a ValueReader lives for a single read.
    if (++depth > JsonMapper::max_reading_depth) throw JsonException(kTooDeep);
  }
  void Leave() { --depth; }

  // Inside a container the input cannot end (the reader reports that itself); guarded so a
  // reader that stops early never turns into an endless loop.
  void Next() {
    if (!reader.Read()) throw JsonException("Input doesn't evaluate to proper JSON text");
  }

  // A fresh default value in place of dest's current one.
  static void ResetToDefault(const TypeInfo& type, void* dest) {
    // Strings and containers are emptied in place, and holders and boxes are set to none. Only the
    // remaining kinds, such as records and numbers, need a default object.
    switch (type.kind()) {
      case Kind::String:
        static_cast<std::string*>(dest)->clear();
        return;
      case Kind::List:
      case Kind::Array:
      case Kind::Dictionary:
      case Kind::HashSet:
        type.Clear(dest);
        return;
      case Kind::Nullable:
      case Kind::Reference:
        type.Reset(dest);
        return;
      case Kind::Object:
        *static_cast<eng::Box*>(dest) = eng::Box();
        return;
      default:
        break;
    }
    // Assigning from a new default is preferred. A type that can't be copied is destroyed and
    // constructed again at the same address, so its owner still finds it there. With neither
    // possible, NotSupported is raised and dest is left as it was.
    if (type.CanCopy()) {
      eng::Box fresh = eng::Box::New(type);
      type.CopyAssign(dest, fresh.Data());
    } else if (type.CanConstruct()) {
      type.Destroy(dest);
      type.Construct(dest);
    } else {
      throw eng::NotSupported("No parameterless constructor defined for type " + type.FullName());
    }
  }

  // What a none result leaves in dest: none, or the type's empty or default value.
  static void AssignNone(const TypeInfo& type, void* dest) { ResetToDefault(type, dest); }

  [[noreturn]] void CantAssign(const TypeInfo& jsonType, const TypeInfo& type) {
    throw JsonException("Can't assign value '" + ValueText() + "' (type " + jsonType.Name() + ") to type " +
                        type.Name());
  }

  // The case numbers follow the order of alternatives in JsonValue: int32_t, int64_t, double,
  // string, bool. If that order changes, they must change with it, or std::get throws while the
  // error message is being built. A value with no content gives an empty text.
  std::string ValueText() const {
    const JsonValue& v = reader.Value();
    switch (v.index()) {
      case 1:
        return std::to_string(std::get<int32_t>(v));
      case 2:
        return std::to_string(std::get<int64_t>(v));
      case 3:
        return eng::text::DoubleToString(std::get<double>(v));
      case 4:
        return std::get<std::string>(v);
      case 5:
        return std::get<bool>(v) ? "True" : "False";
      default:
        return std::string();
    }
  }

  // The default stands for Boolean. That is right only because ReadCurrent passes nothing but the
  // five scalar tokens to ReadScalar.
  static const TypeInfo& JsonTypeOf(JsonToken t) {
    switch (t) {
      case JsonToken::Int:
        return TypeOf<int32_t>();
      case JsonToken::Long:
        return TypeOf<int64_t>();
      case JsonToken::Double:
        return TypeOf<double>();
      case JsonToken::String:
        return TypeOf<std::string>();
      default:
        return TypeOf<bool>();
    }
  }

  // Tries, in order: direct storage, custom importers, base importers, enum numbers, the type's
  // own conversion, then an error. Since direct storage comes first, an importer from a JSON type
  // to that same type is never called. A Long such as 3000000000 has no base importer to int32_t,
  // so without a custom importer or conversion it raises JsonException.
  void ReadScalar(const TypeInfo& type, void* dest) {
    const JsonToken token = reader.Token();
    const JsonValue& v = reader.Value();
    // Stored directly.
    switch (token) {
      case JsonToken::Int:
        if (type.kind() == Kind::Int32) return void(Out<int32_t>(dest) = std::get<int32_t>(v));
        break;
      case JsonToken::Long:
        if (type.kind() == Kind::Int64) return void(Out<int64_t>(dest) = std::get<int64_t>(v));
        break;
      case JsonToken::Double:
        if (type.kind() == Kind::Double) return void(Out<double>(dest) = std::get<double>(v));
        break;
      case JsonToken::String:
        if (type.kind() == Kind::String) return void(Out<std::string>(dest) = std::get<std::string>(v));
        break;
      default:
        if (type.kind() == Kind::Bool) return void(Out<bool>(dest) = std::get<bool>(v));
        break;
    }
    const TypeInfo& jsonType = JsonTypeOf(token);
    auto& state = MapperState();
    // The custom table is searched first, so a registered importer overrides a base one. A pair
    // missing there still falls through to the base table, so custom importers need to cover only
    // what they change.
    for (ImporterTable* table : {&state.custom_importers_table, &state.base_importers_table}) {
      if (auto outer = table->find(&jsonType); outer != table->end()) {
        if (auto it = outer->second.find(&type); it != outer->second.end()) {
          it->second(v, dest);
          return;
        }
      }
    }
    // Enum values are read from numbers. Text is accepted only for a uint64_t underlying type:
    // "9223372036854775808" is parsed as 2^63 and passed as the int64_t with the same bits. Enum
    // names are understood as dictionary keys only, unless an importer or a conversion handles
    // them here.
    if (type.IsEnum()) {
      if (token == JsonToken::Int) return type.SetEnumValue(dest, std::get<int32_t>(v));
      if (token == JsonToken::Long) return type.SetEnumValue(dest, std::get<int64_t>(v));
      // An unsigned 64-bit enum from 2^63 on is written as its decimal text.
      if (token == JsonToken::String && type.UnderlyingType()->kind() == Kind::UInt64)
        return type.SetEnumValue(dest,
                                 static_cast<int64_t>(detail::ParseUInt64Text(std::get<std::string>(v))));
    }
    // The switch hands Apply the address of the payload itself, not of the variant. The payload
    // type must agree with the JSON type the conversion was looked up for, and both are derived
    // from the same token.
    if (const eng::meta::Conversion* op = JsonMapper::GetConvOp(type, jsonType)) {
      switch (token) {
        case JsonToken::Int:
          op->Apply(dest, &std::get<int32_t>(v));
          return;
        case JsonToken::Long:
          op->Apply(dest, &std::get<int64_t>(v));
          return;
        case JsonToken::Double:
          op->Apply(dest, &std::get<double>(v));
          return;
        case JsonToken::String:
          op->Apply(dest, &std::get<std::string>(v));
          return;
        default:
          op->Apply(dest, &std::get<bool>(v));
          return;
      }
    }
    CantAssign(jsonType, type);
  }

  // An `object` member takes the reader's value as it is.
  bool ReadBoxed(eng::Box& box) {
    // The box keeps the type the reader chose, so a whole number is boxed as int32_t or int64_t
    // depending on its size. Code that unboxes such a member must expect either.
    const JsonValue& v = reader.Value();
    switch (reader.Token()) {
      case JsonToken::Int:
        box = std::get<int32_t>(v);
        return true;
      case JsonToken::Long:
        box = std::get<int64_t>(v);
        return true;
      case JsonToken::Double:
        box = std::get<double>(v);
        return true;
      case JsonToken::String:
        box = std::get<std::string>(v);
        return true;
      case JsonToken::Boolean:
        box = std::get<bool>(v);
        return true;
      case JsonToken::ObjectStart:
        // A plain object has no members to fill.
        box = eng::Box();
        SkipRest(JsonToken::ObjectEnd);
        return false;
      case JsonToken::ArrayStart:
        // A box is not among the kinds AddArrayMetadata accepts, so ReadArray logs an error,
        // consumes the whole array, leaves the box empty and returns false.
        return ReadArray(TypeOf<eng::Box>(), &box, true);
      default:
        box = eng::Box();
        return false;
    }
  }

  bool ReadObject(const TypeInfo& type, void* dest, bool fresh) {
    Enter();
    switch (type.kind()) {
      case Kind::String:
      case Kind::Array:
        // No parameterless constructor in the original runtime.
        throw eng::NotSupported("No parameterless constructor defined for type " + type.FullName());
      default:
        break;
    }
    // Members missing from the JSON must end up with the type's defaults, not with old contents.
    // If a field holds a = 5 and b = 7 and the text is {"a":1}, the result is a = 1 and b at its
    // default. A fresh value skips this work.
    if (!fresh) ResetToDefault(type, dest);
    const ObjectMetadata& meta = JsonMapper::AddObjectMetadata(type);
    for (;;) {
      Next();
      if (reader.Token() == JsonToken::ObjectEnd) break;
      // This points into the reader's current value, which the next token replaces. Every branch
      // below must be finished with the name before it reads on.
      const std::string* name = &std::get<std::string>(reader.Value());
      std::string renamed;
      // The rename comes first, so deletes and members are matched against the new name. It is
      // applied once and not followed further: with a to b and b to c, a JSON member a is looked
      // up as b.
      if (auto r = meta.Renames().find(*name); r != meta.Renames().end()) {
        renamed = r->second;
        name = &renamed;
      }
      // A deleted name wins over a member or dictionary entry of the same name. Its value still
      // has to be consumed, or the loop would take it for the next member name.
      if (meta.Deletes().find(*name) != meta.Deletes().end()) {
        Skip();
        continue;
      }
      if (auto p = meta.Properties().find(*name); p != meta.Properties().end()) {
        ReadMember(p->second, dest);
        continue;
      }
      if (meta.IsDictionary()) {
        ReadEntry(type, meta, dest, *name);
        continue;
      }
      Skip();
    }
    Leave();
    return true;
  }

  void ReadMember(const PropertyMetadata& p, void* obj) {
    const TypeInfo& type = *p.Type;
    if (p.IsLiteral) return Skip();
    if (p.IsField) {
      // Passed as not fresh, because the owner's constructor may already have filled the field.
      // The result can be ignored: for none, ReadCurrent has already put none or the default into
      // the field.
      ReadValue(type, p.Info->Address(obj), false);
      return;
    }
    // A property is read whole and stored only when it can be written.
    if (!type.CanConstruct()) return Skip();
    eng::Box value = eng::Box::New(type);
    ReadValue(type, value.Data(), true);
    // The value is read before CanWrite is asked, so a read-only property still advances the
    // reader, and a value of the wrong type still raises its error.
    if (p.Info->CanWrite()) p.Info->SetValue(obj, value.Data());
  }

  // A dictionary entry: the member name converted to the key type.
  void ReadEntry(const TypeInfo& type, const ObjectMetadata& meta, void* dict, const std::string& name) {
    const TypeInfo* keyType = meta.ParameterType();
    const TypeInfo& valueType = meta.ElementType();
    // The key is built before the value is read, because name may refer to the reader's string,
    // which reading the value replaces.
    eng::Box key = KeyFromName(keyType, name);
    if (!key) throw eng::ArgumentNull("key");
    void* value = type.DictionaryAddDefault(dict, key.Data());
    // The entry is added with a default value first and then filled in place. A null value
    // therefore keeps its key, with none or an empty value behind it, or raises JsonException for
    // a value type.
    ReadValue(valueType, value, true);
  }

  static eng::Box KeyFromName(const TypeInfo* keyType, const std::string& name) {
    // An empty box, here and at the end, means that the key type is missing or unsupported.
    // ReadEntry turns it into ArgumentNull.
    if (keyType == nullptr) return {};
    const eng::Culture& inv = eng::Culture::Invariant();
    using eng::text::NumberStyles;
    switch (keyType->kind()) {
      case Kind::String:
        return eng::Box(name);
      case Kind::Int32:
        return eng::Box(eng::text::ParseInt32(name, NumberStyles::Integer, inv));
      case Kind::Enum: {
        eng::Box key = eng::Box::New(*keyType);
        keyType->SetEnumValue(key.Data(), ParseEnumName(*keyType, name));
        return key;
      }
      case Kind::Bool: {
        // "True" / "False" as written, in any case.
        using eng::text::StringComparison;
        if (eng::text::Equals(name, "True", StringComparison::OrdinalIgnoreCase)) return eng::Box(true);
        if (eng::text::Equals(name, "False", StringComparison::OrdinalIgnoreCase)) return eng::Box(false);
        throw eng::FormatError("String '" + name + "' was not recognized as a valid Boolean.");
      }
      case Kind::Char: {
        // Same rule as for char values: exactly one UTF-16 unit.
        const std::u16string units = eng::text::ToUtf16(name);
        if (units.size() != 1) throw eng::FormatError("String must be exactly one character long.");
        return eng::Box(units[0]);
      }
      case Kind::Single:
        // Keys use the plain Float style, whereas the string importers for values use
        // FloatAndThousands.
        return eng::Box(eng::text::ParseFloat(name, NumberStyles::Float, inv));
      case Kind::Double:
        return eng::Box(eng::text::ParseDouble(name, NumberStyles::Float, inv));
      case Kind::DateTime:
        return eng::Box(eng::DateTime::Parse(name, MapperState().datetime_format));
      // Must stay ahead of the general integer branch, whose ParseInt64 can't represent anything
      // from 2^63 on. A key of 18446744073709551615 is readable only through this case.
      case Kind::UInt64:
        return eng::Box(detail::ParseUInt64Text(name));
      default:
        break;
    }
    if (eng::meta::IsIntegerKind(keyType->kind())) {
      // The other integer keys are written as numbers too: read them back the same way.
      const int64_t v = eng::text::ParseInt64(name, NumberStyles::Integer, inv);
      // The number is parsed at 64 bits and then narrowed by Guarded, so a byte key of "300"
      // raises Overflow instead of colliding with the key 44.
      eng::Box key = eng::Box::New(*keyType);
      switch (keyType->kind()) {
        case Kind::Byte:
          Out<uint8_t>(key.Data()) = Guarded<uint8_t>(v);
          break;
        case Kind::SByte:
          Out<int8_t>(key.Data()) = Guarded<int8_t>(v);
          break;
        case Kind::Int16:
          Out<int16_t>(key.Data()) = Guarded<int16_t>(v);
          break;
        case Kind::UInt16:
          Out<uint16_t>(key.Data()) = Guarded<uint16_t>(v);
          break;
        case Kind::UInt32:
          Out<uint32_t>(key.Data()) = Guarded<uint32_t>(v);
          break;
        case Kind::Int64:
          Out<int64_t>(key.Data()) = v;
          break;
        default:
          Out<uint64_t>(key.Data()) = Guarded<uint64_t>(v);
          break;
      }
      return key;
    }
    return {};
  }

  // An enum name, a number, or names joined by commas (combined); ordinal, spaces trimmed.
  static int64_t ParseEnumName(const TypeInfo& type, std::string_view text) {
    auto trim = [](std::string_view s) {
      while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
      while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
      return s;
    };
    const std::string_view t = trim(text);
    // Text that begins with a sign or a digit is tried as a number first. If it doesn't parse as
    // an int64_t, it is still looked up as a name below.
    if (!t.empty() && (t.front() == '-' || t.front() == '+' || (t.front() >= '0' && t.front() <= '9'))) {
      int64_t v = 0;
      if (eng::text::TryParseInt64(t, v, eng::text::NumberStyles::Integer, eng::Culture::Invariant()))
        return v;
    }
    int64_t result = 0;
    size_t start = 0;
    for (;;) {
      const size_t comma = t.find(',', start);
      // After a trailing comma, start equals t.size(). That is still a valid position for substr,
      // which then gives an empty part, and the part is looked up like any other name.
      const std::string_view part =
          trim(t.substr(start, comma == std::string_view::npos ? t.npos : comma - start));
      const eng::meta::EnumEntry* e = type.FindEnumName(part);
      if (e == nullptr)
        throw eng::ArgumentError("Requested value '" + std::string(part) + "' was not found.");
      // Values are combined bit by bit, as flags: if A is 1 and B is 4, "A, B" gives 5. A single
      // name passes through the loop once and gives its own value.
      result |= e->value;
      if (comma == std::string_view::npos) break;
      start = comma + 1;
    }
    return result;
  }

  bool ReadArray(const TypeInfo& type, void* dest, bool fresh) {
    Enter();
    const ArrayMetadata& meta = JsonMapper::AddArrayMetadata(type);
    // A JSON array for a type that can't hold one is logged, not thrown. All its elements are
    // consumed, so the reader stands at the closing bracket and the enclosing object can go on
    // with its next member.
    if (meta.ArrayType == ArrayMetadata::None) {
      VexaLogger::LogError("Type " + type.Name() + " can't act as an array " +
                           std::to_string(meta.ArrayType));
      SkipRest(JsonToken::ArrayEnd);
      Leave();
      AssignNone(type, dest);
      return false;
    }
    // Elements already in the container, such as defaults set by the owner's constructor, would
    // otherwise stay in front of the ones read.
    if (!fresh) type.Clear(dest);
    const TypeInfo& element = meta.ElementType();
    if (meta.ArrayType == ArrayMetadata::HashSet) {
      for (;;) {
        Next();
        if (reader.Token() == JsonToken::ArrayEnd) break;
        // A set needs the finished element, because its position depends on the value. Adding a
        // default first and filling it in place would leave it filed under the wrong value.
        eng::Box item = eng::Box::New(element);
        ReadCurrent(element, item.Data(), true);
        type.Add(dest, item.Data());
      }
    } else {
      for (;;) {
        Next();
        if (reader.Token() == JsonToken::ArrayEnd) break;
        if (void* slot = type.AddDefault(dest)) {
          // The slot stays valid during the nested read, because nothing is added to dest until
          // the next pass. A null element keeps its place: [1,null,3] in a list of optional ints
          // gives three elements with none in the middle, while a list of plain ints raises
          // JsonException.
          ReadCurrent(element, slot, true);
        } else {  // no element address to read into (std::vector<bool>)
          eng::Box item = eng::Box::New(element);
          ReadCurrent(element, item.Data(), true);
          type.Add(dest, item.Data());
        }
      }
    }
    Leave();
    return true;
  }

  // Consumes the value whose first token was just read.
  void SkipCurrent() {
    const JsonToken t = reader.Token();
    // A scalar or null is a single token that has already been read, so nothing remains to be
    // consumed.
    if (t != JsonToken::ObjectStart && t != JsonToken::ArrayStart) return;
    Enter();
    SkipRest(t == JsonToken::ObjectStart ? JsonToken::ObjectEnd : JsonToken::ArrayEnd);
    Leave();
  }

  // Consumes the rest of an open container, up to its closing token.
  void SkipRest(JsonToken end) {
    for (;;) {
      Next();
      const JsonToken t = reader.Token();
      // Nested containers are consumed whole by SkipCurrent, so a matching end token seen here
      // closes this container and not an inner one. SkipCurrent also counts them, which makes
      // skipped data subject to the same depth limit.
      if (t == end) return;
      if (t == JsonToken::ObjectStart || t == JsonToken::ArrayStart) SkipCurrent();
    }
  }

  bool ReadTreeInto(void* dest) {
    auto& slot = *static_cast<std::shared_ptr<JsonData>*>(dest);
    // The old tree is replaced, never merged, and null stores an empty pointer.
    slot = ReadDataCurrent();
    return slot != nullptr;
  }

  // ReadTreeCurrent for JsonData itself: the values are filled directly, texts and names moved
  // out of the reader.
  std::shared_ptr<JsonData> ReadDataCurrent() {
    const JsonToken token = reader.Token();
    // Null is represented by an empty pointer, so {"a":null} still calls SetMember for a, with no
    // node behind it.
    if (token == JsonToken::ArrayEnd || token == JsonToken::Null) return nullptr;
    auto d = std::make_shared<JsonData>();
    const JsonValue& v = reader.Value();
    switch (token) {
      case JsonToken::ObjectStart:
        Enter();
        JsonTreeBuilder::SetType(*d, JsonType::Object);
        for (;;) {
          Next();
          if (reader.Token() == JsonToken::ObjectEnd) break;
          // The name has to be taken before the next Read, which replaces the reader's value.
          std::string name = reader.TakeString();
          reader.Read();
          JsonTreeBuilder::SetMember(*d, std::move(name), ReadDataCurrent());
        }
        Leave();
        break;
      case JsonToken::ArrayStart:
        Enter();
        JsonTreeBuilder::SetType(*d, JsonType::Array);
        for (;;) {
          Next();
          if (reader.Token() == JsonToken::ArrayEnd) break;
          // Next has already read the element's first token, so the Current form is used here.
          // Calling ReadData instead would drop one token per element.
          JsonTreeBuilder::Append(*d, ReadDataCurrent());
        }
        Leave();
        break;
      case JsonToken::Int:
        JsonTreeBuilder::SetInt(*d, std::get<int32_t>(v));
        break;
      case JsonToken::Long:
        JsonTreeBuilder::SetLong(*d, std::get<int64_t>(v));
        break;
      case JsonToken::Double:
        JsonTreeBuilder::SetDouble(*d, std::get<double>(v));
        break;
      case JsonToken::String:
        JsonTreeBuilder::SetString(*d, reader.TakeString());
        break;
      case JsonToken::Boolean:
        JsonTreeBuilder::SetBoolean(*d, std::get<bool>(v));
        break;
      default:
        break;
    }
    return d;
  }

  std::shared_ptr<IJsonWrapper> ReadTreeCurrent(const WrapperFactory& factory) {
    const JsonToken token = reader.Token();
    if (token == JsonToken::ArrayEnd || token == JsonToken::Null) return nullptr;
    // The factory runs once for each value that is not none, containers and scalars alike: [1,2]
    // makes three wrappers, one for the array and two for the numbers.
    std::shared_ptr<IJsonWrapper> w = factory();
    const JsonValue& v = reader.Value();
    switch (token) {
      case JsonToken::ObjectStart:
        Enter();
        w->SetJsonType(JsonType::Object);
        for (;;) {
          Next();
          if (reader.Token() == JsonToken::ObjectEnd) break;
          // Copied, because reading the member's value replaces the reader's string before SetItem
          // has run.
          const std::string name = std::get<std::string>(reader.Value());
          // ReadTree advances to the value first, since the current token is still the member
          // name. The array loop below uses ReadTreeCurrent because its element token has already
          // been read.
          w->SetItem(name, ReadTree(factory));
        }
        Leave();
        break;
      case JsonToken::ArrayStart:
        Enter();
        w->SetJsonType(JsonType::Array);
        for (;;) {
          Next();
          if (reader.Token() == JsonToken::ArrayEnd) break;
          w->Add(ReadTreeCurrent(factory));
        }
        Leave();
        break;
      case JsonToken::Int:
        w->SetInt(std::get<int32_t>(v));
        break;
      case JsonToken::Long:
        w->SetLong(std::get<int64_t>(v));
        break;
      case JsonToken::Double:
        w->SetDouble(std::get<double>(v));
        break;
      case JsonToken::String:
        w->SetString(std::get<std::string>(v));
        break;
      case JsonToken::Boolean:
        w->SetBoolean(std::get<bool>(v));
        break;
      default:
        break;
    }
    return w;
  }

  JsonReader& reader;
  // Number of containers now open, shared by typed reads, tree reads and skips, so a mixture of
  // them counts towards one limit. Each Enter on a path that returns normally needs its Leave.
  int depth = 0;
};

}  // namespace

eng::Box JsonMapper::ReadValue(const TypeInfo& type, JsonReader& reader) {
  eng::Box value = eng::Box::New(type);
  // A none result gives an empty box, not a box holding the default, so a caller can tell a JSON
  // null for a list from an empty list.
  if (!ReadValue(type, value.Data(), reader)) return eng::Box();
  return value;
}

bool JsonMapper::ReadValue(const TypeInfo& type, void* dest, JsonReader& reader) {
  ValueReader r(reader);
  return r.ReadValue(type, dest, true);
}

eng::Box JsonMapper::ToObject(std::string json, const TypeInfo& type) {
  JsonReader reader(std::move(json));
  return ReadValue(type, reader);
}

// Plain JSON is read straight into the tree; the token reader decides everything else.
std::shared_ptr<JsonData> JsonMapper::ToObject(std::string_view json) {
  std::shared_ptr<JsonData> tree;
  // When the direct read reports false, whatever it left in tree is ignored and the text is read
  // again from its beginning by tokens.
  if (detail::TryReadTree(json, tree)) return tree;
  return detail::ReadTreeByTokens(json);
}

std::shared_ptr<JsonData> detail::ReadTreeByTokens(std::string_view text) {
  // The text is copied into the reader, so the caller's view has to stay valid only during the
  // call.
  JsonReader reader{std::string(text)};
  return JsonMapper::ToObject(reader);
}

std::shared_ptr<JsonData> JsonMapper::ToObject(JsonReader& reader) {
  ValueReader r(reader);
  return r.ReadData();
}

std::shared_ptr<JsonData> JsonMapper::ToObject(TextReader& reader) {
  JsonReader json_reader(reader);
  return ToObject(json_reader);
}

std::shared_ptr<IJsonWrapper> JsonMapper::ToWrapper(const WrapperFactory& factory, JsonReader& reader) {
  // Only the nesting count is new here. The position belongs to the caller's reader, so repeated
  // calls on one reader take successive values.
  ValueReader r(reader);
  return r.ReadTree(factory);
}

std::shared_ptr<IJsonWrapper> JsonMapper::ToWrapper(const WrapperFactory& factory, std::string json) {
  JsonReader reader(std::move(json));
  return ToWrapper(factory, reader);
}

void JsonMapper::ReadSkip(JsonReader& reader) {
  // Works from the reader's current position: the next token is read first, and if it opens a
  // container, everything up to its closing token is consumed too.
  ValueReader r(reader);
  r.Skip();
}

}  // namespace vexa
