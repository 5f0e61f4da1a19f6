#pragma once
// The JSON mapper: turns any described object graph into JSON text and back by walking the
// members of its types (eng::meta). It decides the text of every stored file.
//
// Writing selects, per record, its public instance fields, its static fields (with
// JsonSerialize, or when the class carries JsonSerializeStatics) and its non-public fields
// with JsonSerialize, in that order; properties are never written. Nesting deeper than 10
// levels is written as null. Reading is lenient where saved data may have changed shape:
// unknown members are skipped, classes rename (JsonRenameAttribute) or drop
// (JsonDeleteAttribute) old member names, and importers convert the reader's value kinds
// (Int32, Int64, Double, String, Boolean) into member types. Input nesting deeper than 64
// levels raises JsonException.
//
// Values travel as (pointer, TypeInfo) or boxed (eng::Box; an empty box is none). Plain
// std::string and std::vector members are never none: they are written as "" and [] and read
// null as empty; none is std::optional / std::shared_ptr. The shared writer is guarded by a
// lock; the metadata caches and importer tables belong to the main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "engine/meta/Box.h"
#include "engine/meta/TypeInfo.h"
#include "engine/meta/TypeOf.h"
#include "vjson/ArrayMetadata.h"
#include "vjson/IJsonWrapper.h"
#include "vjson/JsonData.h"
#include "vjson/JsonReader.h"
#include "vjson/ObjectMetadata.h"
#include "vjson/PropertyMetadata.h"

namespace vexa {

class JsonWriter;
class TextReader;

// Converts the reader's value (its kind is the table's outer key) into a live value of the
// importer's target type at `output`.
using ImporterFunc = std::function<void(const JsonValue& input, void* output)>;
// The typed form: TJson is int32_t, int64_t, double, std::string or bool.
template <class TJson, class TValue>
using TypedImporterFunc = std::function<TValue(const TJson& input)>;
using WrapperFactory = std::function<std::shared_ptr<IJsonWrapper>()>;
// Declared for callers of the library; the mapper has no exporter table.
using ExporterFunc = std::function<void(const eng::Box& obj, JsonWriter& writer)>;
template <class T>
using TypedExporterFunc = std::function<void(const T& obj, JsonWriter& writer)>;

// Reader value type -> target type -> importer.
using ImporterTable = std::unordered_map<const eng::meta::TypeInfo*,
                                         std::unordered_map<const eng::meta::TypeInfo*, ImporterFunc>>;

class JsonMapper {
 public:
  using TypeInfo = eng::meta::TypeInfo;
  using Member = eng::meta::Member;

  // Member type tokens: a member of a type with a token is written straight through the
  // writer's typed operation.
  static constexpr uint8_t TOKEN_OBJECT_START = 1;
  static constexpr uint8_t TOKEN_OBJECT_END = 2;
  static constexpr uint8_t TOKEN_ARRAY_START = 3;
  static constexpr uint8_t TOKEN_ARRAY_END = 4;
  static constexpr uint8_t TOKEN_VALUE_WRITE = 5;
  static constexpr uint8_t TOKEN_PROPERTY_NAME_WRITE = 6;
  static constexpr uint8_t TOKEN_ITERATE_LIST = 7;
  static constexpr uint8_t TOKEN_ITERATE_ARRAY = 8;
  static constexpr uint8_t TOKEN_ITERATE_DICTIONARY = 9;
  static constexpr uint8_t TOKEN_ITERATE_HASHET = 10;
  static constexpr uint8_t TOKEN_STRING = 11;
  static constexpr uint8_t TOKEN_DOUBLE = 12;
  static constexpr uint8_t TOKEN_INT32 = 13;
  static constexpr uint8_t TOKEN_BOOLEAN = 14;
  static constexpr uint8_t TOKEN_INT64 = 15;
  static constexpr uint8_t TOKEN_ARRAY = 16;
  static constexpr uint8_t TOKEN_ILIST = 17;
  static constexpr uint8_t TOKEN_IDICTIONARY = 18;
  static constexpr uint8_t TOKEN_HASHSET = 19;
  static constexpr uint8_t TOKEN_ENUM = 20;
  static constexpr uint8_t TOKEN_SINGLE = 21;
  static constexpr uint8_t TOKEN_BYTE = 22;
  static constexpr uint8_t TOKEN_CHAR = 23;
  static constexpr uint8_t TOKEN_QUATERNION = 24;
  static constexpr uint8_t TOKEN_VECTOR4 = 25;
  static constexpr uint8_t TOKEN_VECTOR3 = 26;
  static constexpr uint8_t TOKEN_VECTOR2 = 27;
  static constexpr uint8_t TOKEN_OBJECT = 28;
  static constexpr uint8_t TOKEN_RECT = 29;
  static constexpr uint8_t TOKEN_COLOR = 30;

  static constexpr bool IgnoreConstantFields = true;
  static constexpr bool LimitDecimalPlaces = true;
  static constexpr int max_nesting_depth = 10;
  // Deeper input raises JsonException (typed reads, tree reads and skips count alike).
  static constexpr int max_reading_depth = 64;

  // The 14 types that have a value token: string, double, float, byte, char, int, bool, long,
  // quaternion, 4-, 3- and 2-vector, rectangle, colour.
  [[nodiscard]] static const std::vector<const TypeInfo*>& SerializedTypes();

  // ---- Writing -------------------------------------------------------------------------------
  // Compact text of the value; escapeStrings frames every string and member name in
  // backslash-quote pairs.
  template <class T>
  [[nodiscard]] static std::string ToJson(const T& obj, bool escapeStrings = false) {
    return ToJson(static_cast<const void*>(&obj), eng::meta::TypeOf<T>(), escapeStrings);
  }
  [[nodiscard]] static std::string ToJson(const void* obj, const TypeInfo& type, bool escapeStrings = false);
  // Indented text.
  template <class T>
  [[nodiscard]] static std::string ToJsonPretty(const T& obj, bool escapeStrings = false) {
    return ToJsonPretty(static_cast<const void*>(&obj), eng::meta::TypeOf<T>(), escapeStrings);
  }
  [[nodiscard]] static std::string ToJsonPretty(const void* obj, const TypeInfo& type,
                                                bool escapeStrings = false);
  // Into the caller's writer (no lock; the writer's own bookkeeping applies throughout).
  template <class T>
  static void ToJson(const T& obj, JsonWriter& writer) {
    ToJson(static_cast<const void*>(&obj), eng::meta::TypeOf<T>(), writer);
  }
  static void ToJson(const void* obj, const TypeInfo& type, JsonWriter& writer);

  [[nodiscard]] static uint8_t GetTokenFromType(const TypeInfo& t) noexcept;
  // The writing metadata of a type (cached: a second call gives the same list).
  static const std::vector<PropertyMetadata>& AddTypeProperties(const TypeInfo& type);
  // The member selection rule.
  [[nodiscard]] static bool IsSerializeable(const Member& member, bool canSerializeStatics, bool isStatic,
                                            bool isPrivate) noexcept;
  // The general writer and the writer for a member with a known token.
  static void WriteValue(const void* obj, const TypeInfo& type, JsonWriter& writer, bool writer_is_private,
                         int depth);
  static void WriteValue(const void* obj, const TypeInfo& type, JsonWriter& writer, bool writer_is_private,
                         int depth, int token);

  // ---- Reading -------------------------------------------------------------------------------
  // The first value of the text as a `type` (none: an empty box).
  [[nodiscard]] static eng::Box ToObject(std::string json, const TypeInfo& type);
  [[nodiscard]] static eng::Box ReadValue(const TypeInfo& type, JsonReader& reader);
  // Reads the next value into `dest`, a live `type`, which gets a fresh value; false when the
  // result is none (dest then holds the type's none, or its default).
  static bool ReadValue(const TypeInfo& type, void* dest, JsonReader& reader);

  // Typed reads. A none result is T's none (or, for a plain record, string or list, a fresh
  // default); for a value type it is a NullReference error.
  template <class T>
  [[nodiscard]] static T ToObject(std::string json) {
    JsonReader reader(std::move(json));
    return ToObject<T>(reader);
  }
  template <class T>
  [[nodiscard]] static T ToObject(JsonReader& reader) {
    T result{};
    const TypeInfo& type = eng::meta::TypeOf<T>();
    if (!ReadValue(type, static_cast<void*>(&result), reader)) {
      if (type.IsValueType() && !type.AcceptsNone()) throw eng::NullReference();
      return T{};
    }
    return result;
  }
  template <class T>
  [[nodiscard]] static T ToObject(TextReader& reader) {
    JsonReader json_reader(reader);
    return ToObject<T>(json_reader);
  }

  // The first value of the text as a JsonData tree (none for a root that is not a value).
  [[nodiscard]] static std::shared_ptr<JsonData> ToObject(std::string_view json);
  [[nodiscard]] static std::shared_ptr<JsonData> ToObject(JsonReader& reader);
  [[nodiscard]] static std::shared_ptr<JsonData> ToObject(TextReader& reader);
  [[nodiscard]] static std::shared_ptr<IJsonWrapper> ToWrapper(const WrapperFactory& factory,
                                                               JsonReader& reader);
  [[nodiscard]] static std::shared_ptr<IJsonWrapper> ToWrapper(const WrapperFactory& factory,
                                                               std::string json);

  // Registers (or replaces) a custom importer from the reader's TJson values to TValue.
  template <class TJson, class TValue>
  static void RegisterImporter(TypedImporterFunc<TJson, TValue> importer) {
    static_assert(std::is_same_v<TJson, int32_t> || std::is_same_v<TJson, int64_t> ||
                      std::is_same_v<TJson, double> || std::is_same_v<TJson, std::string> ||
                      std::is_same_v<TJson, bool>,
                  "the reader's values are int32_t, int64_t, double, std::string or bool");
    RegisterImporter(CustomImporters(), eng::meta::TypeOf<TJson>(), eng::meta::TypeOf<TValue>(),
                     [f = std::move(importer)](const JsonValue& input, void* output) {
                       *static_cast<TValue*>(output) = f(std::get<TJson>(input));
                     });
  }
  // Empties the custom table (the JsonExtend importers go with it; the base table stays).
  static void UnregisterImporters();
  static void RegisterImporter(ImporterTable& table, const TypeInfo& json_type, const TypeInfo& value_type,
                               ImporterFunc importer);
  [[nodiscard]] static ImporterTable& CustomImporters();
  [[nodiscard]] static ImporterTable& BaseImporters();

  // The reading metadata of a type (cached).
  static const ObjectMetadata& AddObjectMetadata(const TypeInfo& type);
  static const ArrayMetadata& AddArrayMetadata(const TypeInfo& type);
  // The type's implicit conversion from the reader's value type json_type, or nullptr (cached).
  [[nodiscard]] static const eng::meta::Conversion* GetConvOp(const TypeInfo& t1, const TypeInfo& json_type);
  // Consumes the next value.
  static void ReadSkip(JsonReader& reader);
};

// The JsonData tree as a described type, so that records may hold a std::shared_ptr<JsonData>.
void DescribeType(eng::meta::Describer<JsonData>& d);

}  // namespace vexa
