#pragma once
// A dynamic JSON value: an object with ordered members, an array, or a scalar. Values are shared
// (std::shared_ptr); an absent element or member is a JSON null and is written as null. Kinds are
// never converted into one another: an Int is not readable as a Long or a Double.
// A value is compact (its kind, an array's element count, and one word: the scalar, or the storage
// of its text, elements or members). The member list of an object stays valid until its kind
// changes; an array's element view until its next change.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/meta/Box.h"
#include "vjson/IJsonWrapper.h"
#include "vjson/JsonType.h"
#include "vjson/OrderedDictionaryEnumerator.h"

namespace vexa {

class JsonData final : public IJsonWrapper {
 public:
  using Ptr = std::shared_ptr<JsonData>;
  using Member = std::pair<std::string, Ptr>;

  JsonData() = default;
  JsonData(bool boolean);     // NOLINT: implicit like the five scalar kinds
  JsonData(double number);    // NOLINT
  JsonData(int32_t number);   // NOLINT
  JsonData(int64_t number);   // NOLINT
  JsonData(std::string str);  // NOLINT
  JsonData(const char* str);  // NOLINT
  // A boxed bool, double, int32, int64 or string (tested in that order); anything else is an
  // eng::ArgumentError "Unable to wrap the given object with JsonData".
  explicit JsonData(const eng::Box& obj);
  template <typename T>
  JsonData(T*) = delete;  // no pointer may turn into a bool
  JsonData(const JsonData&) = delete;
  JsonData& operator=(const JsonData&) = delete;
  JsonData(JsonData&& other) noexcept;
  JsonData& operator=(JsonData&& other) noexcept;
  ~JsonData() override;

  // Exactly the matching kind, else an invalid-cast error.
  explicit operator bool() const;
  explicit operator double() const;
  explicit operator int32_t() const;
  explicit operator int64_t() const;
  explicit operator std::string() const;

  // Scalars.
  [[nodiscard]] bool IsArray() const override { return type == JsonType::Array; }
  [[nodiscard]] bool IsBoolean() const override { return type == JsonType::Boolean; }
  [[nodiscard]] bool IsDouble() const override { return type == JsonType::Double; }
  [[nodiscard]] bool IsInt() const override { return type == JsonType::Int; }
  [[nodiscard]] bool IsLong() const override { return type == JsonType::Long; }
  [[nodiscard]] bool IsObject() const override { return type == JsonType::Object; }
  [[nodiscard]] bool IsString() const override { return type == JsonType::String; }
  [[nodiscard]] bool GetBoolean() const override;
  [[nodiscard]] double GetDouble() const override;
  [[nodiscard]] int32_t GetInt() const override;
  [[nodiscard]] JsonType GetJsonType() const override { return type; }
  [[nodiscard]] int64_t GetLong() const override;
  [[nodiscard]] std::optional<std::string> GetString() const override;
  void SetBoolean(bool value) override;
  void SetDouble(double value) override;
  void SetInt(int32_t value) override;
  void SetJsonType(JsonType kind) override;
  void SetLong(int64_t value) override;
  void SetString(std::string value) override;

  // Compact, unescaped text; cached until the next change.
  std::string ToJson() override;
  // Through the caller's writer, with its validation off for the duration.
  void ToJson(JsonWriter& writer) override;
  // "JsonData object", "JsonData array", "Uninitialized JsonData", or the scalar's text.
  [[nodiscard]] std::string ToString() const;
  // Same kind and value for scalars (NaN equals NaN); containers only when the very same value.
  [[nodiscard]] bool Equals(const JsonData* other) const;

  // Members by name (a None value becomes an object; other kinds are "not a dictionary").
  [[nodiscard]] Ptr Get(const std::string& name);
  void Set(const std::string& name, Ptr value);
  void Set(const std::string& name, JsonData&& value) {
    Set(name, std::make_shared<JsonData>(std::move(value)));
  }
  void Add(const std::string& name, Ptr value);
  void Add(const std::string& name, JsonData&& value) {
    Add(name, std::make_shared<JsonData>(std::move(value)));
  }
  // Elements of an array, or the index-th member's value of an object.
  [[nodiscard]] Ptr Get(int32_t index);
  void Set(int32_t index, Ptr value);
  void Set(int32_t index, JsonData&& value) { Set(index, std::make_shared<JsonData>(std::move(value))); }
  // Appends to an array (a None value becomes one); returns the new element's index.
  int32_t Add(Ptr value);
  int32_t Add(JsonData&& value) { return Add(std::make_shared<JsonData>(std::move(value))); }
  // A null literal means an absent entry (not a text).
  int32_t Add(std::nullptr_t) { return Add(Ptr()); }
  void Set(const std::string& name, std::nullptr_t) { Set(name, Ptr()); }
  void Set(int32_t index, std::nullptr_t) { Set(index, Ptr()); }
  void Add(const std::string& name, std::nullptr_t) { Add(name, Ptr()); }
  void Insert(int32_t index, std::nullptr_t) { Insert(index, Ptr()); }
  void Insert(int32_t index, const std::string& name, std::nullptr_t) { Insert(index, name, Ptr()); }
  void Insert(int32_t index, Ptr value);
  void Insert(int32_t index, const std::string& name, Ptr value);
  [[nodiscard]] OrderedDictionaryEnumerator GetEnumerator();
  // The members in order (an object's member list).
  [[nodiscard]] const std::vector<Member>& Members();
  // The elements in order (an array's element list), valid until the array's next change.
  [[nodiscard]] std::span<const Ptr> Elements();

  // IJsonWrapper's collection operations.
  [[nodiscard]] int32_t Count() override;
  void Clear() override;
  [[nodiscard]] bool IsFixedSize() const override { return false; }
  [[nodiscard]] bool IsReadOnly() const override { return false; }
  int32_t Add(std::shared_ptr<IJsonWrapper> value) override;
  void Insert(int32_t index, std::shared_ptr<IJsonWrapper> value) override;
  void Remove(const std::shared_ptr<IJsonWrapper>& value) override;
  void RemoveAt(int32_t index) override;
  [[nodiscard]] bool Contains(const std::shared_ptr<IJsonWrapper>& value) override;
  [[nodiscard]] int32_t IndexOf(const std::shared_ptr<IJsonWrapper>& value) override;
  [[nodiscard]] std::shared_ptr<IJsonWrapper> GetItem(int32_t index) override { return Get(index); }
  void SetItem(int32_t index, std::shared_ptr<IJsonWrapper> value) override;
  void Add(const std::string& name, std::shared_ptr<IJsonWrapper> value) override;
  void Remove(const std::string& name) override;
  [[nodiscard]] bool Contains(const std::string& name) override;
  [[nodiscard]] std::shared_ptr<IJsonWrapper> GetItem(const std::string& name) override { return Get(name); }
  void SetItem(const std::string& name, std::shared_ptr<IJsonWrapper> value) override;
  [[nodiscard]] std::vector<std::string> Keys() override;
  [[nodiscard]] std::vector<std::shared_ptr<IJsonWrapper>> Values() override;
  void Insert(int32_t index, const std::string& name, std::shared_ptr<IJsonWrapper> value) override;
  void RemoveMemberAt(int32_t index) override;

 private:
  friend struct JsonTreeBuilder;

  // The cached compact text of a container, valid while its epoch is the current one (a
  // scalar's text is made afresh: it cannot go stale, so a cache would only cost memory).
  struct Cache {
    std::string text;
    uint64_t epoch = 0;
  };
  // An array's block holds its elements alone when it was read with exactly them; a change or
  // a cached text puts this header before them.
  struct ArrayHeader {
    size_t capacity = 0;
    std::unique_ptr<Cache> json;
  };
  static constexpr uint32_t kHeaded = 0x80000000u;  // in `items`: the block has a header
  static constexpr uint32_t kCutBody = 1;
  // An object's members in insertion order, with a name index once there are enough of them
  // for a scan to cost more than a hash.
  struct ObjectBody {
    std::vector<Member> list;
    std::vector<uint32_t> index;  // open addressing: member position + 1, 0 for an empty slot
    std::unique_ptr<Cache> json;
    [[nodiscard]] Member* Find(std::string_view name);
    [[nodiscard]] size_t Position(std::string_view name);  // list.size() when absent
    void Append(std::string name, Ptr value);
    void Reindex();
  };

  ObjectBody& EnsureDictionary();
  void EnsureList();
  void EnsureCollection() const;
  static Ptr ToJsonData(const std::shared_ptr<IJsonWrapper>& value);
  static void WriteJson(const JsonData& root, JsonWriter& writer);
  static void WriteCompact(const JsonData& root, std::string& out);  // what ToJson() gives
  void CheckedInsertMember(int32_t index, const std::string& name, Ptr value);
  void Changed();
  // Gives up the kind's storage (text, elements or members) and becomes `kind` with fresh
  // storage: an empty container, an absent text, or a zero scalar.
  void Become(JsonType kind);
  void DropBody() noexcept;
  [[nodiscard]] ObjectBody& object() const { return *static_cast<ObjectBody*>(body); }
  [[nodiscard]] size_t ArraySize() const { return items & ~kHeaded; }
  [[nodiscard]] bool ArrayHeaded() const { return (items & kHeaded) != 0; }
  [[nodiscard]] Ptr* ArrayData() const {
    return ArrayHeaded() ? reinterpret_cast<Ptr*>(static_cast<char*>(body) + sizeof(ArrayHeader))
                         : static_cast<Ptr*>(body);
  }
  [[nodiscard]] std::span<Ptr> array() const { return {ArrayData(), ArraySize()}; }
  // Room for `size` elements behind a header (the elements moved there when they were alone).
  void ArrayReserve(size_t size);
  void ArrayInsert(size_t at, Ptr value);
  void ArrayErase(size_t at);
  void ArrayClear();
  // Gives the block back; its elements are already destroyed.
  void ArrayFree() noexcept;
  // The cache slot of a container (an array gets its header for it), else null.
  [[nodiscard]] std::unique_ptr<Cache>* cache();
  // The cache slot of a container that has one, else null.
  [[nodiscard]] std::unique_ptr<Cache>* ExistingCache() const;
  [[nodiscard]] std::string* text() const { return static_cast<std::string*>(body); }

  static std::atomic<uint64_t> change_epoch;

  // One kind at a time: the scalar's value, or the storage of a text (absent when null), of an
  // array's elements or of an object's members.
  JsonType type = JsonType::None;
  // An array's element count, with kHeaded; for an object or a text kCutBody when a reader made
  // its body.
  uint32_t items = 0;
  union {
    bool inst_boolean;
    double inst_double;
    int32_t inst_int;
    int64_t inst_long;
    void* body = nullptr;
  };
};

// Fills fresh values (kind None, not yet part of any tree whose text could be cached) while a
// tree is read: no change epoch, members and texts taken by move.
struct JsonTreeBuilder {
  // A fresh value of kind None.
  [[nodiscard]] static JsonData::Ptr New();
  static void SetType(JsonData& d, JsonType kind) { d.Become(kind); }
  static void Append(JsonData& array, JsonData::Ptr value) {
    array.ArrayInsert(array.ArraySize(), std::move(value));
  }
  // The elements of a fresh array, moved from [first, first + count).
  static void SetElements(JsonData& array, JsonData::Ptr* first, size_t count);
  // A member read but not yet placed: its name's bytes stay where the reader keeps them, readable
  // on to `window_end`.
  struct ReadMember {
    std::string_view name;
    const char* window_end = nullptr;
    JsonData::Ptr value;
  };
  // A fresh value becomes an object with the members of [first, first + count) (their values
  // moved), in order; a repeated name keeps its first place and takes the later value.
  static void SetMembers(JsonData& object, ReadMember* first, size_t count);
  // An existing name keeps its place and takes the new value.
  static void SetMember(JsonData& object, std::string name, JsonData::Ptr value);
  static void SetInt(JsonData& d, int32_t v) { d.type = JsonType::Int, d.inst_int = v; }
  static void SetLong(JsonData& d, int64_t v) { d.type = JsonType::Long, d.inst_long = v; }
  static void SetDouble(JsonData& d, double v) { d.type = JsonType::Double, d.inst_double = v; }
  static void SetBoolean(JsonData& d, bool v) { d.type = JsonType::Boolean, d.inst_boolean = v; }
  static void SetString(JsonData& d, std::string v);
  // A fresh value becomes a text whose bytes are readable on to `window_end`.
  static void SetString(JsonData& d, std::string_view v, const char* window_end);
};

}  // namespace vexa
