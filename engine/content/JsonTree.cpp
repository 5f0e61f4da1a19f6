#include "engine/content/detail/JsonTree.h"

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

template <class T>
T JsonValue::As() const {
  switch (type()) {
    case Type::Integer:
      return static_cast<T>(v_.i);
    case Type::Unsigned:
      return static_cast<T>(v_.u);
    case Type::Float:
      return static_cast<T>(v_.d);
    default:
      return T{};
  }
}

int64_t JsonValue::Int() const { return As<int64_t>(); }
uint64_t JsonValue::UInt() const { return As<uint64_t>(); }
double JsonValue::Number() const { return As<double>(); }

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
// open array or object wait in `pending` (their keys in `keys`) until it closes, then move to
// the tree as one run, followed by their keys.
struct JsonTreeBuilder {
  using Json = nlohmann::json;
  static constexpr size_t kNone = std::numeric_limits<size_t>::max();
  // Objects with more members than this look their keys up in a map.
  static constexpr size_t kLinearKeys = 16;

  // A pending member's key, in `keys`.
  struct KeyRef {
    size_t at = 0;
    uint32_t size = 0;
  };

  struct Open {
    size_t start = 0;  // first member in `pending`
    size_t keysStart = 0;
    bool object = false;
    // The key of the member being read, and the member it replaces when written before.
    KeyRef key;
    size_t replace = kNone;
    std::unique_ptr<std::unordered_map<std::string, size_t>> index;
  };

  JsonTreeBuilder(JsonTree& tree, size_t maxDepth) : tree(tree), maxDepth(maxDepth) {}

  JsonTree& tree;
  size_t maxDepth;
  std::vector<JsonValue> pending;
  std::vector<KeyRef> pendingKeys;  // one per pending value (empty for array elements)
  std::string keys;                 // the keys of the open objects' members
  std::vector<Open> open;
  JsonValue root;
  std::string error;

  [[nodiscard]] std::string_view KeyText(KeyRef k) const {
    return std::string_view(keys).substr(k.at, k.size);
  }

  bool Add(const JsonValue& v) {
    if (open.empty()) {
      root = v;
      return true;
    }
    Open& o = open.back();
    if (o.object && o.replace != kNone) {
      pending[o.replace] = v;
      o.replace = kNone;
      return true;
    }
    pending.push_back(v);
    pendingKeys.push_back(o.object ? o.key : KeyRef{});
    return true;
  }

  template <class F>
  bool Scalar(JsonValue::Type type, F set) {
    JsonValue v;
    v.type_ = static_cast<uint32_t>(type);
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
    o.keysStart = keys.size();
    o.object = object;
    open.push_back(std::move(o));
    return true;
  }

  bool Close(JsonValue::Type type) {
    const Open& o = open.back();
    const size_t start = o.start;
    const size_t n = pending.size() - start;
    size_t keyBytes = 0;
    if (o.object) {
      for (size_t i = start; i < pending.size(); ++i) keyBytes += sizeof(uint32_t) + pendingKeys[i].size;
    }
    JsonValue v;
    v.type_ = static_cast<uint32_t>(type);
    v.size_ = static_cast<uint32_t>(n);
    if (n > 0) {
      void* block = tree.Allocate(n * sizeof(JsonValue) + keyBytes, alignof(JsonValue));
      auto* kids = static_cast<JsonValue*>(block);
      std::copy(pending.begin() + static_cast<std::ptrdiff_t>(start), pending.end(), kids);
      if (o.object) {
        char* at = reinterpret_cast<char*>(kids + n);
        for (size_t i = 0; i < n; ++i) {
          const std::string_view k = KeyText(pendingKeys[start + i]);
          kids[i].keyAt_ = static_cast<uint32_t>(at - reinterpret_cast<char*>(&kids[i]));
          const auto size = static_cast<uint32_t>(k.size());
          std::memcpy(at, &size, sizeof size);
          if (size) std::memcpy(at + sizeof size, k.data(), size);
          at += sizeof size + size;
        }
      }
      v.v_.kids = kids;
    }
    keys.resize(o.keysStart);
    pending.resize(start);
    pendingKeys.resize(start);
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
    v.type_ = static_cast<uint32_t>(JsonValue::Type::String);
    v.size_ = static_cast<uint32_t>(s.size());
    if (!s.empty()) {
      auto* p = static_cast<char*>(tree.Allocate(s.size(), 1));
      std::memcpy(p, s.data(), s.size());
      v.v_.s = p;
    } else {
      v.v_.s = "";
    }
    return Add(v);
  }
  bool binary(Json::binary_t&) { return false; }  // not produced by the JSON format
  bool start_object(std::size_t) { return Start(true); }
  bool end_object() { return Close(JsonValue::Type::Object); }
  bool start_array(std::size_t) { return Start(false); }
  bool end_array() { return Close(JsonValue::Type::Array); }

  bool key(Json::string_t& k) {
    Open& o = open.back();
    const size_t members = pending.size() - o.start;
    if (!o.index && members >= kLinearKeys) {
      o.index = std::make_unique<std::unordered_map<std::string, size_t>>();
      for (size_t i = o.start; i < pending.size(); ++i) o.index->emplace(KeyText(pendingKeys[i]), i);
    }
    size_t found = kNone;
    if (o.index) {
      auto it = o.index->find(k);
      if (it != o.index->end()) found = it->second;
    } else {
      for (size_t i = o.start; i < pending.size(); ++i) {
        if (KeyText(pendingKeys[i]) == k) {
          found = i;
          break;
        }
      }
    }
    o.replace = found;
    if (found != kNone) {
      o.key = pendingKeys[found];
      return true;
    }
    o.key = {keys.size(), static_cast<uint32_t>(k.size())};
    keys += k;
    if (o.index) o.index->emplace(k, pending.size());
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
  if (text.size() >= size_t{64} << 20) {  // keeps every key within reach of its value
    error = "larger than 64 MiB";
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
