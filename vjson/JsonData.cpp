#include "vjson/JsonData.h"

#include <atomic>
#include <cmath>

#include "engine/core/Exceptions.h"
#include "engine/text/Culture.h"
#include "engine/text/Format.h"
#include "vjson/JsonWriter.h"

namespace vexa {
namespace {

[[noreturn]] void IndexOutOfRange() {
  throw eng::ArgumentOutOfRange(
      "index", "Index was out of range. Must be non-negative and less than the size of the collection.");
}

template <typename V>
void CheckIndex(int32_t index, const V& container, bool allowEnd = false) {
  const auto size = static_cast<int64_t>(container.size());
  if (index < 0 || index > size || (index == size && !allowEnd)) IndexOutOfRange();
}

}  // namespace

JsonData::JsonData(bool boolean) : inst_boolean(boolean), type(JsonType::Boolean) {}
JsonData::JsonData(double number) : inst_double(number), type(JsonType::Double) {}
JsonData::JsonData(int32_t number) : inst_int(number), type(JsonType::Int) {}
JsonData::JsonData(int64_t number) : inst_long(number), type(JsonType::Long) {}
JsonData::JsonData(std::string str) : inst_string(std::move(str)), type(JsonType::String) {}
JsonData::JsonData(const char* str) : type(JsonType::String) {
  if (str) inst_string = str;
}

JsonData::JsonData(const eng::Box& obj) {
  if (auto* b = obj.TryAs<bool>()) {
    type = JsonType::Boolean;
    inst_boolean = *b;
  } else if (auto* d = obj.TryAs<double>()) {
    type = JsonType::Double;
    inst_double = *d;
  } else if (auto* i = obj.TryAs<int32_t>()) {
    type = JsonType::Int;
    inst_int = *i;
  } else if (auto* l = obj.TryAs<int64_t>()) {
    type = JsonType::Long;
    inst_long = *l;
  } else if (auto* str = obj.TryAs<std::string>()) {
    type = JsonType::String;
    inst_string = *str;
  } else {
    throw eng::ArgumentError("Unable to wrap the given object with JsonData");
  }
}

// Children are released without recursion, so a deeply nested tree cannot exhaust the stack.
JsonData::~JsonData() {
  std::vector<Ptr> pending;
  auto take = [&pending](JsonData& d) {
    for (Ptr& p : d.inst_array)
      if (p) pending.push_back(std::move(p));
    for (Member& m : d.object_list)
      if (m.second) pending.push_back(std::move(m.second));
    d.inst_array.clear();
    d.object_list.clear();
    d.inst_object.clear();
  };
  take(*this);
  while (!pending.empty()) {
    Ptr p = std::move(pending.back());
    pending.pop_back();
    if (p.use_count() == 1) take(*p);
  }
}

JsonData::operator bool() const {
  if (type != JsonType::Boolean) throw eng::InvalidCast("Instance of JsonData doesn't hold a boolean");
  return inst_boolean;
}
JsonData::operator double() const {
  if (type != JsonType::Double) throw eng::InvalidCast("Instance of JsonData doesn't hold a double");
  return inst_double;
}
JsonData::operator int32_t() const {
  if (type != JsonType::Int) throw eng::InvalidCast("Instance of JsonData doesn't hold an int");
  return inst_int;
}
JsonData::operator int64_t() const {
  if (type != JsonType::Long) throw eng::InvalidCast("Instance of JsonData doesn't hold a long");
  return inst_long;
}
JsonData::operator std::string() const {
  if (type != JsonType::String) throw eng::InvalidCast("Instance of JsonData doesn't hold a string");
  return inst_string.value_or(std::string());
}

bool JsonData::GetBoolean() const {
  if (type != JsonType::Boolean) throw eng::InvalidOperation("JsonData instance doesn't hold a boolean");
  return inst_boolean;
}
double JsonData::GetDouble() const {
  if (type != JsonType::Double) throw eng::InvalidOperation("JsonData instance doesn't hold a double");
  return inst_double;
}
int32_t JsonData::GetInt() const {
  if (type != JsonType::Int) throw eng::InvalidOperation("JsonData instance doesn't hold an int");
  return inst_int;
}
int64_t JsonData::GetLong() const {
  if (type != JsonType::Long) throw eng::InvalidOperation("JsonData instance doesn't hold a long");
  return inst_long;
}
std::optional<std::string> JsonData::GetString() const {
  if (type != JsonType::String) throw eng::InvalidOperation("JsonData instance doesn't hold a string");
  return inst_string;
}

void JsonData::SetBoolean(bool value) {
  type = JsonType::Boolean;
  inst_boolean = value;
  Changed();
}
void JsonData::SetDouble(double value) {
  type = JsonType::Double;
  inst_double = value;
  Changed();
}
void JsonData::SetInt(int32_t value) {
  type = JsonType::Int;
  inst_int = value;
  Changed();
}
void JsonData::SetLong(int64_t value) {
  type = JsonType::Long;
  inst_long = value;
  Changed();
}
void JsonData::SetString(std::string value) {
  type = JsonType::String;
  inst_string = std::move(value);
  Changed();
}

void JsonData::SetJsonType(JsonType kind) {
  if (type == kind) return;
  switch (kind) {
    case JsonType::None:
      break;
    case JsonType::Object:
      inst_object.clear();
      object_list.clear();
      break;
    case JsonType::Array:
      inst_array.clear();
      break;
    case JsonType::String:
      inst_string.reset();
      break;
    case JsonType::Int:
      inst_int = 0;
      break;
    case JsonType::Long:
      inst_long = 0;
      break;
    case JsonType::Double:
      inst_double = 0;
      break;
    case JsonType::Boolean:
      inst_boolean = false;
      break;
  }
  type = kind;
  Changed();
}

JsonData::Map& JsonData::EnsureDictionary() {
  if (type == JsonType::Object) return inst_object;
  if (type != JsonType::None) throw eng::InvalidOperation("Instance of JsonData is not a dictionary");
  type = JsonType::Object;
  inst_object.clear();
  object_list.clear();
  Changed();
  return inst_object;
}

std::vector<JsonData::Ptr>& JsonData::EnsureList() {
  if (type == JsonType::Array) return inst_array;
  if (type != JsonType::None) throw eng::InvalidOperation("Instance of JsonData is not a list");
  type = JsonType::Array;
  inst_array.clear();
  Changed();
  return inst_array;
}

void JsonData::EnsureCollection() const {
  if (type != JsonType::Array && type != JsonType::Object)
    throw eng::InvalidOperation("The JsonData instance has to be initialized first");
}

JsonData::Ptr JsonData::ToJsonData(const std::shared_ptr<IJsonWrapper>& value) {
  if (!value) return nullptr;
  if (auto data = std::dynamic_pointer_cast<JsonData>(value)) return data;
  throw eng::ArgumentError("Unable to wrap the given object with JsonData");
}

// --- members by name ---

JsonData::Ptr JsonData::Get(const std::string& name) {
  Map& map = EnsureDictionary();
  auto it = map.find(name);
  if (it == map.end())
    throw eng::KeyNotFound("The given key '" + name + "' was not present in the dictionary.");
  return it->second;
}

void JsonData::Set(const std::string& name, Ptr value) {
  Map& map = EnsureDictionary();
  auto it = map.find(name);
  if (it != map.end()) {
    for (Member& m : object_list) {
      if (m.first == name) {
        m.second = value;
        break;
      }
    }
    it->second = std::move(value);
  } else {
    object_list.emplace_back(name, value);
    map.emplace(name, std::move(value));
  }
  Changed();
}

void JsonData::Add(const std::string& name, Ptr value) {
  Map& map = EnsureDictionary();
  if (map.count(name)) throw eng::DuplicateKey(name);
  map.emplace(name, value);
  object_list.emplace_back(name, std::move(value));
  Changed();
}

void JsonData::Remove(const std::string& name) {
  Map& map = EnsureDictionary();
  map.erase(name);
  for (auto it = object_list.begin(); it != object_list.end(); ++it) {
    if (it->first == name) {
      object_list.erase(it);
      break;
    }
  }
  Changed();
}

bool JsonData::Contains(const std::string& name) { return EnsureDictionary().count(name) != 0; }

void JsonData::SetItem(const std::string& name, std::shared_ptr<IJsonWrapper> value) {
  Set(name, ToJsonData(value));
}

void JsonData::Add(const std::string& name, std::shared_ptr<IJsonWrapper> value) {
  Add(name, ToJsonData(value));
}

std::vector<std::string> JsonData::Keys() {
  EnsureDictionary();
  std::vector<std::string> keys;
  keys.reserve(object_list.size());
  for (const Member& m : object_list) keys.push_back(m.first);
  return keys;
}

std::vector<std::shared_ptr<IJsonWrapper>> JsonData::Values() {
  EnsureDictionary();
  std::vector<std::shared_ptr<IJsonWrapper>> values;
  values.reserve(object_list.size());
  for (const Member& m : object_list) values.push_back(m.second);
  return values;
}

OrderedDictionaryEnumerator JsonData::GetEnumerator() {
  EnsureDictionary();
  return OrderedDictionaryEnumerator(object_list);
}

const std::vector<JsonData::Member>& JsonData::Members() {
  EnsureDictionary();
  return object_list;
}

const std::vector<JsonData::Ptr>& JsonData::Elements() { return EnsureList(); }

// A new name goes to the position; an existing one moves there: one entry per name.
void JsonData::CheckedInsertMember(int32_t index, const std::string& name, Ptr value) {
  Map& map = EnsureDictionary();
  auto it = map.find(name);
  const bool existing = it != map.end();
  const auto limit = static_cast<int64_t>(object_list.size()) - (existing ? 1 : 0);
  if (index < 0 || index > limit) IndexOutOfRange();
  if (existing) {
    for (auto m = object_list.begin(); m != object_list.end(); ++m) {
      if (m->first == name) {
        object_list.erase(m);
        break;
      }
    }
    it->second = value;
  } else {
    map.emplace(name, value);
  }
  object_list.insert(object_list.begin() + index, Member(name, std::move(value)));
  Changed();
}

void JsonData::Insert(int32_t index, const std::string& name, Ptr value) {
  CheckedInsertMember(index, name, std::move(value));
}

void JsonData::Insert(int32_t index, const std::string& name, std::shared_ptr<IJsonWrapper> value) {
  CheckedInsertMember(index, name, ToJsonData(value));
}

void JsonData::RemoveMemberAt(int32_t index) {
  Map& map = EnsureDictionary();
  CheckIndex(index, object_list);
  map.erase(object_list[static_cast<size_t>(index)].first);
  object_list.erase(object_list.begin() + index);
  Changed();
}

// --- elements by position ---

JsonData::Ptr JsonData::Get(int32_t index) {
  EnsureCollection();
  if (type == JsonType::Array) {
    CheckIndex(index, inst_array);
    return inst_array[static_cast<size_t>(index)];
  }
  CheckIndex(index, object_list);
  return object_list[static_cast<size_t>(index)].second;
}

void JsonData::Set(int32_t index, Ptr value) {
  EnsureCollection();
  if (type == JsonType::Array) {
    CheckIndex(index, inst_array);
    inst_array[static_cast<size_t>(index)] = std::move(value);
  } else {
    CheckIndex(index, object_list);
    Member& m = object_list[static_cast<size_t>(index)];
    inst_object[m.first] = value;
    m.second = std::move(value);
  }
  Changed();
}

void JsonData::SetItem(int32_t index, std::shared_ptr<IJsonWrapper> value) { Set(index, ToJsonData(value)); }

int32_t JsonData::Count() {
  EnsureCollection();
  return static_cast<int32_t>(type == JsonType::Array ? inst_array.size() : inst_object.size());
}

void JsonData::Clear() {
  if (type == JsonType::Object) {
    inst_object.clear();
    object_list.clear();
    Changed();
  } else if (type == JsonType::Array) {
    inst_array.clear();
    Changed();
  }
}

int32_t JsonData::Add(Ptr value) {
  auto& list = EnsureList();
  list.push_back(std::move(value));
  Changed();
  return static_cast<int32_t>(list.size()) - 1;
}

int32_t JsonData::Add(std::shared_ptr<IJsonWrapper> value) { return Add(ToJsonData(value)); }

void JsonData::Insert(int32_t index, Ptr value) {
  auto& list = EnsureList();
  CheckIndex(index, list, true);
  list.insert(list.begin() + index, std::move(value));
  Changed();
}

void JsonData::Insert(int32_t index, std::shared_ptr<IJsonWrapper> value) {
  Insert(index, ToJsonData(value));
}

int32_t JsonData::IndexOf(const std::shared_ptr<IJsonWrapper>& value) {
  auto& list = EnsureList();
  const Ptr item = std::dynamic_pointer_cast<JsonData>(value);
  if (value && !item) return -1;
  for (size_t i = 0; i < list.size(); ++i) {
    const bool same = item ? (list[i] && list[i]->Equals(item.get())) : !list[i];
    if (same) return static_cast<int32_t>(i);
  }
  return -1;
}

bool JsonData::Contains(const std::shared_ptr<IJsonWrapper>& value) { return IndexOf(value) >= 0; }

void JsonData::Remove(const std::shared_ptr<IJsonWrapper>& value) {
  const int32_t i = IndexOf(value);
  if (i >= 0) inst_array.erase(inst_array.begin() + i);
  Changed();
}

void JsonData::RemoveAt(int32_t index) {
  auto& list = EnsureList();
  CheckIndex(index, list);
  list.erase(list.begin() + index);
  Changed();
}

// --- text ---

// A change anywhere moves the epoch on, so a container's cached text never outlives a change
// made to one of its descendants.
std::atomic<uint64_t> JsonData::change_epoch{0};

void JsonData::Changed() {
  json.reset();
  change_epoch.fetch_add(1, std::memory_order_relaxed);
}

std::string JsonData::ToJson() {
  const uint64_t epoch = change_epoch.load(std::memory_order_relaxed);
  if (json && json_epoch == epoch) return *json;
  std::string text;
  JsonWriter writer(text);
  writer.SetValidate(false);
  WriteJson(*this, writer);
  json = text;
  json_epoch = epoch;
  return text;
}

void JsonData::ToJson(JsonWriter& writer) {
  struct Restore {
    JsonWriter& w;
    bool validate;
    ~Restore() { w.SetValidate(validate); }
  } restore{writer, writer.Validate()};
  writer.SetValidate(false);
  WriteJson(*this, writer);
}

// Depth-first with an explicit stack: nesting depth costs heap, not call stack.
void JsonData::WriteJson(const JsonData& root, JsonWriter& writer) {
  struct Frame {
    const JsonData* node;
    size_t next;
  };
  std::vector<Frame> stack;
  auto open = [&](const JsonData* d) {
    // Inside a container an absent or uninitialised entry still needs a value: null.
    if (d == nullptr || (d->type == JsonType::None && !stack.empty())) {
      writer.Write(std::optional<std::string>());
      return;
    }
    switch (d->type) {
      case JsonType::String:
        writer.Write(d->inst_string);
        break;
      case JsonType::Boolean:
        writer.Write(d->inst_boolean);
        break;
      case JsonType::Double:
        writer.Write(d->inst_double);
        break;
      case JsonType::Int:
        writer.Write(d->inst_int);
        break;
      case JsonType::Long:
        writer.Write(d->inst_long);
        break;
      case JsonType::Array:
        writer.WriteArrayStart();
        stack.push_back({d, 0});
        break;
      case JsonType::Object:
        writer.WriteObjectStart();
        stack.push_back({d, 0});
        break;
      case JsonType::None:
        break;
    }
  };
  open(&root);
  while (!stack.empty()) {
    Frame& f = stack.back();
    const JsonData* d = f.node;
    if (d->type == JsonType::Array) {
      if (f.next == d->inst_array.size()) {
        stack.pop_back();
        writer.WriteArrayEnd();
        continue;
      }
      open(d->inst_array[f.next++].get());
    } else {
      if (f.next == d->object_list.size()) {
        stack.pop_back();
        writer.WriteObjectEnd();
        continue;
      }
      const Member& m = d->object_list[f.next++];
      writer.WritePropertyName(m.first);
      open(m.second.get());
    }
  }
}

std::string JsonData::ToString() const {
  switch (type) {
    case JsonType::String:
      return inst_string.value_or(std::string());
    case JsonType::Int:
      return std::to_string(inst_int);
    case JsonType::Long:
      return std::to_string(inst_long);
    case JsonType::Double:
      return eng::text::ToString(inst_double, "", eng::Culture::Current());
    case JsonType::Boolean:
      return inst_boolean ? "True" : "False";
    case JsonType::Object:
      return "JsonData object";
    case JsonType::Array:
      return "JsonData array";
    case JsonType::None:
      break;
  }
  return "Uninitialized JsonData";
}

bool JsonData::Equals(const JsonData* other) const {
  if (other == nullptr || other->type != type) return false;
  switch (type) {
    case JsonType::None:
      return true;
    case JsonType::Object:
    case JsonType::Array:
      return other == this;
    case JsonType::String:
      return inst_string == other->inst_string;
    case JsonType::Int:
      return inst_int == other->inst_int;
    case JsonType::Long:
      return inst_long == other->inst_long;
    case JsonType::Double:
      return inst_double == other->inst_double || (std::isnan(inst_double) && std::isnan(other->inst_double));
    case JsonType::Boolean:
      return inst_boolean == other->inst_boolean;
  }
  return false;
}

}  // namespace vexa
