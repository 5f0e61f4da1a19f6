#include "engine/content/JsonTree.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <unordered_map>

namespace eng::content {

const JsonValue* JsonValue::Find(std::string_view key) const {
  if (!IsObject()) return nullptr;
  for (const JsonValue& m : *this) {
    if (m.key() == key) return &m;
  }
  return nullptr;
}

int64_t JsonValue::Int() const {
  switch (type_) {
    case Type::Integer:
      return v_.i;
    case Type::Unsigned:
      return static_cast<int64_t>(v_.u);
    case Type::Float:
      return static_cast<int64_t>(v_.d);
    default:
      return 0;
  }
}

uint64_t JsonValue::UInt() const {
  switch (type_) {
    case Type::Integer:
      return static_cast<uint64_t>(v_.i);
    case Type::Unsigned:
      return v_.u;
    case Type::Float:
      return static_cast<uint64_t>(v_.d);
    default:
      return 0;
  }
}

double JsonValue::Number() const {
  switch (type_) {
    case Type::Integer:
      return static_cast<double>(v_.i);
    case Type::Unsigned:
      return static_cast<double>(v_.u);
    case Type::Float:
      return v_.d;
    default:
      return 0;
  }
}

void* JsonTree::Allocate(size_t bytes, size_t align) {
  constexpr size_t kBlock = size_t{64} << 10;
  size_t at = (used_ + align - 1) & ~(align - 1);
  if (blocks_.empty() || at + bytes > capacity_) {
    if (bytes > kBlock / 2) {
      // A large run gets a block of its own; the current block stays the one to fill.
      auto block = std::make_unique_for_overwrite<std::byte[]>(bytes);
      void* p = block.get();
      blocks_.insert(blocks_.empty() ? blocks_.end() : blocks_.end() - 1, std::move(block));
      if (blocks_.size() == 1) used_ = capacity_ = bytes;
      return p;
    }
    blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(kBlock));
    capacity_ = kBlock;
    at = 0;
  }
  used_ = at + bytes;
  return blocks_.back().get() + at;
}

// nlohmann-json's event handler (the SAX interface) that builds the tree. The members of each
// open array or object wait in `pending` until it closes, then move to the tree as one run.
struct JsonTreeBuilder {
  using Json = nlohmann::json;
  static constexpr size_t kNone = std::numeric_limits<size_t>::max();
  // Objects with more members than this look their keys up in a map.
  static constexpr size_t kLinearKeys = 16;

  struct Open {
    size_t start = 0;  // first member in `pending`
    bool object = false;
    // The key of the member being read, and the member it replaces when written before.
    const char* key = "";
    uint32_t keySize = 0;
    size_t replace = kNone;
    std::unique_ptr<std::unordered_map<std::string_view, size_t>> index;
  };

  JsonTreeBuilder(JsonTree& tree, size_t maxDepth) : tree(tree), maxDepth(maxDepth) {}

  JsonTree& tree;
  size_t maxDepth;
  std::vector<JsonValue> pending;
  std::vector<Open> open;
  JsonValue root;
  std::string error;

  const char* Copy(std::string_view text) {
    if (text.empty()) return "";
    auto* p = static_cast<char*>(tree.Allocate(text.size(), 1));
    std::memcpy(p, text.data(), text.size());
    return p;
  }

  bool Add(JsonValue v) {
    if (open.empty()) {
      root = v;
      return true;
    }
    Open& o = open.back();
    if (o.object) {
      v.key_ = o.key;
      v.keySize_ = o.keySize;
      if (o.replace != kNone) {
        pending[o.replace] = v;
        o.replace = kNone;
        return true;
      }
    }
    pending.push_back(v);
    return true;
  }

  bool Scalar(JsonValue::Type type, auto set) {
    JsonValue v;
    v.type_ = type;
    set(v.v_);
    return Add(v);
  }

  bool Start(bool object) {
    if (open.size() >= maxDepth) {
      error = "nested deeper than " + std::to_string(maxDepth) + " levels";
      return false;
    }
    Open o;
    o.start = pending.size();
    o.object = object;
    open.push_back(std::move(o));
    return true;
  }

  bool Close(JsonValue::Type type) {
    const size_t start = open.back().start;
    const size_t n = pending.size() - start;
    JsonValue v;
    v.type_ = type;
    v.size_ = static_cast<uint32_t>(n);
    if (n > 0) {
      auto* kids = static_cast<JsonValue*>(tree.Allocate(n * sizeof(JsonValue), alignof(JsonValue)));
      std::copy(pending.begin() + static_cast<std::ptrdiff_t>(start), pending.end(), kids);
      v.v_.kids = kids;
    }
    pending.resize(start);
    open.pop_back();
    return Add(v);
  }

  // --- the SAX interface
  bool null() {
    return Scalar(JsonValue::Type::Null, [](auto&) {});
  }
  bool boolean(bool b) {
    return Scalar(JsonValue::Type::Boolean, [&](auto& v) { v.b = b; });
  }
  bool number_integer(Json::number_integer_t i) {
    return Scalar(JsonValue::Type::Integer, [&](auto& v) { v.i = i; });
  }
  bool number_unsigned(Json::number_unsigned_t u) {
    return Scalar(JsonValue::Type::Unsigned, [&](auto& v) { v.u = u; });
  }
  bool number_float(Json::number_float_t d, const Json::string_t&) {
    return Scalar(JsonValue::Type::Float, [&](auto& v) { v.d = d; });
  }
  bool string(Json::string_t& s) {
    JsonValue v;
    v.type_ = JsonValue::Type::String;
    v.v_.s = Copy(s);
    v.size_ = static_cast<uint32_t>(s.size());
    return Add(v);
  }
  bool binary(Json::binary_t&) { return false; }  // not produced by the JSON format
  bool start_object(std::size_t) { return Start(true); }
  bool end_object() { return Close(JsonValue::Type::Object); }
  bool start_array(std::size_t) { return Start(false); }
  bool end_array() { return Close(JsonValue::Type::Array); }

  bool key(Json::string_t& k) {
    Open& o = open.back();
    const std::string_view name(k);
    const size_t members = pending.size() - o.start;
    if (!o.index && members >= kLinearKeys) {
      o.index = std::make_unique<std::unordered_map<std::string_view, size_t>>();
      for (size_t i = o.start; i < pending.size(); ++i) o.index->emplace(pending[i].key(), i);
    }
    size_t found = kNone;
    if (o.index) {
      auto it = o.index->find(name);
      if (it != o.index->end()) found = it->second;
    } else {
      for (size_t i = o.start; i < pending.size(); ++i) {
        if (pending[i].key() == name) {
          found = i;
          break;
        }
      }
    }
    o.replace = found;
    if (found != kNone) {
      o.key = pending[found].key_;
      o.keySize = pending[found].keySize_;
      return true;
    }
    o.key = Copy(name);
    o.keySize = static_cast<uint32_t>(name.size());
    if (o.index) o.index->emplace(std::string_view(o.key, o.keySize), pending.size());
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    error = e.what();
    return false;
  }
};

bool JsonTree::Parse(std::string_view text, std::string& error, size_t maxDepth) {
  blocks_.clear();
  used_ = capacity_ = 0;
  root_ = JsonValue();
  if (text.size() >= std::numeric_limits<uint32_t>::max()) {
    error = "the text is too large";
    return false;
  }
  JsonTreeBuilder b(*this, maxDepth);
  if (!nlohmann::json::sax_parse(text.begin(), text.end(), &b)) {
    blocks_.clear();
    used_ = capacity_ = 0;
    error = std::move(b.error);
    return false;
  }
  root_ = b.root;
  return true;
}

}  // namespace eng::content
