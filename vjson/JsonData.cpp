#include "vjson/JsonData.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "engine/core/Exceptions.h"
#include "engine/text/Culture.h"
#include "engine/text/Format.h"
#include "engine/text/NumberText.h"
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

JsonData::JsonData(bool boolean) : type(JsonType::Boolean), inst_boolean(boolean) {}
JsonData::JsonData(double number) : type(JsonType::Double), inst_double(number) {}
JsonData::JsonData(int32_t number) : type(JsonType::Int), inst_int(number) {}
JsonData::JsonData(int64_t number) : type(JsonType::Long), inst_long(number) {}
JsonData::JsonData(std::string str) : type(JsonType::String), body(new std::string(std::move(str))) {}
JsonData::JsonData(const char* str) : type(JsonType::String) {
  if (str) body = new std::string(str);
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
    body = new std::string(*str);
  } else {
    throw eng::ArgumentError("Unable to wrap the given object with JsonData");
  }
}

JsonData::JsonData(JsonData&& other) noexcept : type(other.type) {
  inst_long = other.inst_long;
  body = other.body;
  other.type = JsonType::None;
  other.body = nullptr;
}

JsonData& JsonData::operator=(JsonData&& other) noexcept {
  if (this == &other) return *this;
  DropBody();
  type = other.type;
  inst_long = other.inst_long;
  body = other.body;
  other.type = JsonType::None;
  other.body = nullptr;
  return *this;
}

namespace {
// The values whose last owner is being destroyed, gathered by the outermost destructor on this
// thread: nested values hand their children to it instead of recursing, so a deeply nested tree
// cannot exhaust the stack, and only that one list is allocated.
thread_local std::vector<JsonData::Ptr>* releasing = nullptr;
}  // namespace

void JsonData::DropBody() noexcept {
  if (body == nullptr) return;
  switch (type) {
    case JsonType::String:
      delete text();
      break;
    case JsonType::Array:
    case JsonType::Object: {
      std::vector<Ptr>* outer = releasing;
      std::vector<Ptr> pending;
      std::vector<Ptr>& sink = outer ? *outer : pending;
      if (type == JsonType::Array) {
        for (Ptr& p : array())
          if (p && p.use_count() == 1 && p->type >= JsonType::Object && p->type <= JsonType::Array)
            sink.push_back(std::move(p));
        delete static_cast<ArrayBody*>(body);
      } else {
        for (Member& m : object().list)
          if (m.second && m.second.use_count() == 1 && m.second->type >= JsonType::Object &&
              m.second->type <= JsonType::Array)
            sink.push_back(std::move(m.second));
        delete &object();
      }
      if (!outer && !pending.empty()) {
        releasing = &pending;
        while (!pending.empty()) {
          Ptr p = std::move(pending.back());
          pending.pop_back();
          p.reset();
        }
        releasing = nullptr;
      }
      break;
    }
    default:
      return;  // a scalar: the word is its value
  }
  body = nullptr;
}

JsonData::~JsonData() { DropBody(); }

void JsonData::Become(JsonType kind) {
  DropBody();
  type = kind;
  inst_long = 0;
  switch (kind) {
    case JsonType::Object:
      body = new ObjectBody();
      break;
    case JsonType::Array:
      body = new ArrayBody();
      break;
    default:
      body = nullptr;  // an absent text, a zero scalar, or nothing
      break;
  }
}

// --- the name index of large objects ---

namespace {
constexpr size_t kIndexFrom = 12;  // members: below this a scan is faster than a hash
size_t HashOf(std::string_view name) { return std::hash<std::string_view>()(name); }
}  // namespace

void JsonData::ObjectBody::Reindex() {
  index.clear();
  if (list.size() < kIndexFrom) return;
  size_t slots = 16;
  while (slots < list.size() * 2) slots *= 2;
  index.assign(slots, 0);
  for (size_t i = 0; i < list.size(); ++i) {
    size_t s = HashOf(list[i].first) & (slots - 1);
    while (index[s] != 0) s = (s + 1) & (slots - 1);
    index[s] = static_cast<uint32_t>(i + 1);
  }
}

size_t JsonData::ObjectBody::Position(std::string_view name) {
  if (index.empty()) {
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i].first == name) return i;
    return list.size();
  }
  const size_t mask = index.size() - 1;
  for (size_t s = HashOf(name) & mask; index[s] != 0; s = (s + 1) & mask)
    if (list[index[s] - 1].first == name) return index[s] - 1;
  return list.size();
}

JsonData::Member* JsonData::ObjectBody::Find(std::string_view name) {
  const size_t i = Position(name);
  return i == list.size() ? nullptr : &list[i];
}

void JsonData::ObjectBody::Append(std::string name, Ptr value) {
  list.emplace_back(std::move(name), std::move(value));
  if (list.size() < kIndexFrom) return;
  if (index.empty() || list.size() * 2 > index.size()) {
    Reindex();
    return;
  }
  const size_t mask = index.size() - 1;
  size_t s = HashOf(list.back().first) & mask;
  while (index[s] != 0) s = (s + 1) & mask;
  index[s] = static_cast<uint32_t>(list.size());
}

void JsonTreeBuilder::SetMember(JsonData& object, std::string name, JsonData::Ptr value) {
  JsonData::ObjectBody& o = object.object();
  if (JsonData::Member* m = o.Find(name))
    m->second = std::move(value);
  else
    o.Append(std::move(name), std::move(value));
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
  return text() ? *text() : std::string();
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
  if (!text()) return std::nullopt;
  return *text();
}

void JsonData::SetBoolean(bool value) {
  if (type != JsonType::Boolean) Become(JsonType::Boolean);
  inst_boolean = value;
  Changed();
}
void JsonData::SetDouble(double value) {
  if (type != JsonType::Double) Become(JsonType::Double);
  inst_double = value;
  Changed();
}
void JsonData::SetInt(int32_t value) {
  if (type != JsonType::Int) Become(JsonType::Int);
  inst_int = value;
  Changed();
}
void JsonData::SetLong(int64_t value) {
  if (type != JsonType::Long) Become(JsonType::Long);
  inst_long = value;
  Changed();
}
void JsonData::SetString(std::string value) {
  if (type == JsonType::String && text())
    *text() = std::move(value);
  else {
    Become(JsonType::String);
    body = new std::string(std::move(value));
  }
  Changed();
}

void JsonData::SetJsonType(JsonType kind) {
  if (type == kind) return;
  Become(kind);
  Changed();
}

JsonData::ObjectBody& JsonData::EnsureDictionary() {
  if (type == JsonType::Object) return object();
  if (type != JsonType::None) throw eng::InvalidOperation("Instance of JsonData is not a dictionary");
  Become(JsonType::Object);
  Changed();
  return object();
}

std::vector<JsonData::Ptr>& JsonData::EnsureList() {
  if (type == JsonType::Array) return array();
  if (type != JsonType::None) throw eng::InvalidOperation("Instance of JsonData is not a list");
  Become(JsonType::Array);
  Changed();
  return array();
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
  ObjectBody& o = EnsureDictionary();
  Member* m = o.Find(name);
  if (m == nullptr) throw eng::KeyNotFound("The given key '" + name + "' was not present in the dictionary.");
  return m->second;
}

void JsonData::Set(const std::string& name, Ptr value) {
  ObjectBody& o = EnsureDictionary();
  if (Member* m = o.Find(name))
    m->second = std::move(value);
  else
    o.Append(name, std::move(value));
  Changed();
}

void JsonData::Add(const std::string& name, Ptr value) {
  ObjectBody& o = EnsureDictionary();
  if (o.Find(name)) throw eng::DuplicateKey(name);
  o.Append(name, std::move(value));
  Changed();
}

void JsonData::Remove(const std::string& name) {
  ObjectBody& o = EnsureDictionary();
  const size_t i = o.Position(name);
  if (i != o.list.size()) {
    o.list.erase(o.list.begin() + static_cast<std::ptrdiff_t>(i));
    o.Reindex();
  }
  Changed();
}

bool JsonData::Contains(const std::string& name) { return EnsureDictionary().Find(name) != nullptr; }

void JsonData::SetItem(const std::string& name, std::shared_ptr<IJsonWrapper> value) {
  Set(name, ToJsonData(value));
}

void JsonData::Add(const std::string& name, std::shared_ptr<IJsonWrapper> value) {
  Add(name, ToJsonData(value));
}

std::vector<std::string> JsonData::Keys() {
  const ObjectBody& o = EnsureDictionary();
  std::vector<std::string> keys;
  keys.reserve(o.list.size());
  for (const Member& m : o.list) keys.push_back(m.first);
  return keys;
}

std::vector<std::shared_ptr<IJsonWrapper>> JsonData::Values() {
  const ObjectBody& o = EnsureDictionary();
  std::vector<std::shared_ptr<IJsonWrapper>> values;
  values.reserve(o.list.size());
  for (const Member& m : o.list) values.push_back(m.second);
  return values;
}

OrderedDictionaryEnumerator JsonData::GetEnumerator() {
  return OrderedDictionaryEnumerator(EnsureDictionary().list);
}

const std::vector<JsonData::Member>& JsonData::Members() { return EnsureDictionary().list; }

const std::vector<JsonData::Ptr>& JsonData::Elements() { return EnsureList(); }

// A new name goes to the position; an existing one moves there: one entry per name.
void JsonData::CheckedInsertMember(int32_t index, const std::string& name, Ptr value) {
  ObjectBody& o = EnsureDictionary();
  const size_t at = o.Position(name);
  const bool existing = at != o.list.size();
  const auto limit = static_cast<int64_t>(o.list.size()) - (existing ? 1 : 0);
  if (index < 0 || index > limit) IndexOutOfRange();
  if (existing) o.list.erase(o.list.begin() + static_cast<std::ptrdiff_t>(at));
  o.list.insert(o.list.begin() + index, Member(name, std::move(value)));
  o.Reindex();
  Changed();
}

void JsonData::Insert(int32_t index, const std::string& name, Ptr value) {
  CheckedInsertMember(index, name, std::move(value));
}

void JsonData::Insert(int32_t index, const std::string& name, std::shared_ptr<IJsonWrapper> value) {
  CheckedInsertMember(index, name, ToJsonData(value));
}

void JsonData::RemoveMemberAt(int32_t index) {
  ObjectBody& o = EnsureDictionary();
  CheckIndex(index, o.list);
  o.list.erase(o.list.begin() + index);
  o.Reindex();
  Changed();
}

// --- elements by position ---

JsonData::Ptr JsonData::Get(int32_t index) {
  EnsureCollection();
  if (type == JsonType::Array) {
    CheckIndex(index, array());
    return array()[static_cast<size_t>(index)];
  }
  CheckIndex(index, object().list);
  return object().list[static_cast<size_t>(index)].second;
}

void JsonData::Set(int32_t index, Ptr value) {
  EnsureCollection();
  if (type == JsonType::Array) {
    CheckIndex(index, array());
    array()[static_cast<size_t>(index)] = std::move(value);
  } else {
    CheckIndex(index, object().list);
    object().list[static_cast<size_t>(index)].second = std::move(value);
  }
  Changed();
}

void JsonData::SetItem(int32_t index, std::shared_ptr<IJsonWrapper> value) { Set(index, ToJsonData(value)); }

int32_t JsonData::Count() {
  EnsureCollection();
  return static_cast<int32_t>(type == JsonType::Array ? array().size() : object().list.size());
}

void JsonData::Clear() {
  if (type == JsonType::Object) {
    object().list.clear();
    object().index.clear();
    Changed();
  } else if (type == JsonType::Array) {
    array().clear();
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
  if (i >= 0) array().erase(array().begin() + i);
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

std::unique_ptr<JsonData::Cache>* JsonData::cache() const {
  if (body == nullptr) return nullptr;
  if (type == JsonType::Array) return &static_cast<ArrayBody*>(body)->json;
  if (type == JsonType::Object) return &object().json;
  return nullptr;
}

void JsonData::Changed() {
  if (auto* slot = cache()) slot->reset();
  change_epoch.fetch_add(1, std::memory_order_relaxed);
}

std::string JsonData::ToJson() {
  const uint64_t epoch = change_epoch.load(std::memory_order_relaxed);
  std::unique_ptr<Cache>* slot = cache();
  if (slot && *slot && (*slot)->epoch == epoch) return (*slot)->text;
  std::string text;
  WriteCompact(*this, text);
  if (!slot) return text;
  if (!*slot) *slot = std::make_unique<Cache>();
  (*slot)->text = std::move(text);
  (*slot)->epoch = epoch;
  return (*slot)->text;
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
        if (d->text())
          writer.Write(std::string_view(*d->text()));
        else
          writer.Write(std::optional<std::string>());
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
      if (f.next == d->array().size()) {
        stack.pop_back();
        writer.WriteArrayEnd();
        continue;
      }
      open(d->array()[f.next++].get());
    } else {
      if (f.next == d->object().list.size()) {
        stack.pop_back();
        writer.WriteObjectEnd();
        continue;
      }
      const Member& m = d->object().list[f.next++];
      writer.WritePropertyName(m.first);
      open(m.second.get());
    }
  }
}

namespace {

// Text written through a raw cursor into a buffer that grows by doubling: one room check per
// value instead of one per character.
class TextCursor {
 public:
  explicit TextCursor(std::string& storage) : storage_(storage) {
    if (storage_.size() < kInitial) storage_.resize(kInitial);
    at_ = storage_.data();
    end_ = at_ + storage_.size();
  }
  // Room for n characters at the cursor.
  char* Room(size_t n) {
    if (static_cast<size_t>(end_ - at_) < n) Grow(n);
    return at_;
  }
  void MoveTo(char* to) { at_ = to; }
  void Put(char c) { *Room(1) = c, ++at_; }
  void Put(std::string_view text) {
    std::memcpy(Room(text.size()), text.data(), text.size());
    at_ += text.size();
  }
  [[nodiscard]] std::string_view Text() const {
    return {storage_.data(), static_cast<size_t>(at_ - storage_.data())};
  }

 private:
  static constexpr size_t kInitial = 4096;
  void Grow(size_t n) {
    const auto used = static_cast<size_t>(at_ - storage_.data());
    storage_.resize(std::max(storage_.size() * 2, used + n));
    at_ = storage_.data() + used;
    end_ = storage_.data() + storage_.size();
  }
  std::string& storage_;
  char* at_;
  char* end_;
};

// A text buffer larger than this is given back after use, so one huge text does not stay held.
constexpr size_t kKeptText = size_t{4} << 20;

}  // namespace

// The text a fresh compact writer with validation off makes of the tree (WriteJson), written
// straight into the text: no token checks, commas from the walk itself.
void JsonData::WriteCompact(const JsonData& root, std::string& out) {
  if (root.type == JsonType::None) return;
  // The buffer of the last text on this thread: written warm (no regrowing from nothing, no
  // fresh pages), then copied out at its size.
  thread_local std::string storage;
  TextCursor text(storage);
  struct Frame {
    const JsonData* node;
    size_t next;
  };
  std::vector<Frame> stack;
  // Writes a value after `head` (a comma, a member name and its colon; may be empty).
  auto value = [&](std::string_view head, const std::string* name, const JsonData* d) {
    const bool quoted = d && d->type == JsonType::String && d->text();
    const size_t room = head.size() + (name ? JsonWriter::QuotedMax(name->size()) + 1 : 0) +
                        (quoted ? JsonWriter::QuotedMax(d->text()->size()) : JsonWriter::kNumberMax);
    char* to = text.Room(room);
    for (const char c : head) *to++ = c;
    if (name) {
      to = JsonWriter::PutQuoted(to, *name);
      *to++ = ':';
    }
    auto literal = [&to](std::string_view word) {
      std::memcpy(to, word.data(), word.size());
      to += word.size();
    };
    switch (d ? d->type : JsonType::None) {
      case JsonType::String:
        if (quoted)
          to = JsonWriter::PutQuoted(to, *d->text());
        else
          literal("null");
        break;
      case JsonType::Boolean:
        literal(d->inst_boolean ? "true" : "false");
        break;
      case JsonType::Double:
        to = JsonWriter::PutNumber(to, d->inst_double);
        break;
      case JsonType::Int:
        to = JsonWriter::PutNumber(to, d->inst_int);
        break;
      case JsonType::Long:
        to = JsonWriter::PutNumber(to, d->inst_long);
        break;
      case JsonType::Array:
        *to++ = '[';
        stack.push_back({d, 0});
        break;
      case JsonType::Object:
        *to++ = '{';
        stack.push_back({d, 0});
        break;
      case JsonType::None:  // absent, or of no kind inside a container: an entry still needs a value
        literal("null");
        break;
    }
    text.MoveTo(to);
  };
  value({}, nullptr, &root);
  while (!stack.empty()) {
    Frame& f = stack.back();
    const JsonData* d = f.node;
    const std::string_view comma = f.next == 0 ? std::string_view() : std::string_view(",");
    if (d->type == JsonType::Array) {
      const auto& items = d->array();
      if (f.next == items.size()) {
        stack.pop_back();
        text.Put(']');
        continue;
      }
      value(comma, nullptr, items[f.next++].get());  // may grow the stack: f is not used after
    } else {
      const auto& members = d->object().list;
      if (f.next == members.size()) {
        stack.pop_back();
        text.Put('}');
        continue;
      }
      const Member& m = members[f.next++];
      value(comma, &m.first, m.second.get());
    }
  }
  out.append(text.Text());
  if (storage.size() > kKeptText) std::string().swap(storage);
}

std::string JsonData::ToString() const {
  switch (type) {
    case JsonType::String:
      return text() ? *text() : std::string();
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
      return text() && other->text() ? *text() == *other->text() : text() == other->text();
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
