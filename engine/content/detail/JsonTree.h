#pragma once
// A content file as read (internal to engine/content): well-formed text is read directly and
// nlohmann-json's event parser decides the rest, both filling one compact, read-only tree
// instead of a document of separately allocated values, so a large scene is read, checked and
// dropped at a fraction of the cost and memory. Values (16 bytes each) live in a few large
// blocks owned by the tree; texts are copied once. Objects keep their members in file order; a
// key written twice keeps its first place and its last value, as the engine's ordered JSON
// documents do.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng::content {

// Values are used in place (by reference): a copy of an object member loses its key.
class JsonValue {
 public:
  enum class Type : uint8_t { Null, Boolean, Integer, Unsigned, Float, String, Array, Object };

  [[nodiscard]] Type type() const { return static_cast<Type>(type_); }
  [[nodiscard]] bool IsNull() const { return type() == Type::Null; }
  [[nodiscard]] bool IsBool() const { return type() == Type::Boolean; }
  // Negative integers are Integer, the others Unsigned; both are integers.
  [[nodiscard]] bool IsInteger() const { return type() == Type::Integer || type() == Type::Unsigned; }
  [[nodiscard]] bool IsUnsigned() const { return type() == Type::Unsigned; }
  [[nodiscard]] bool IsNumber() const { return IsInteger() || type() == Type::Float; }
  [[nodiscard]] bool IsString() const { return type() == Type::String; }
  [[nodiscard]] bool IsArray() const { return type() == Type::Array; }
  [[nodiscard]] bool IsObject() const { return type() == Type::Object; }

  // Elements of an array, members of an object (0 for other values).
  [[nodiscard]] size_t size() const { return IsArray() || IsObject() ? size_ : 0; }
  [[nodiscard]] bool empty() const { return size() == 0; }
  [[nodiscard]] const JsonValue& operator[](size_t i) const { return kids_()[i]; }
  [[nodiscard]] const JsonValue* begin() const { return kids_(); }
  [[nodiscard]] const JsonValue* end() const { return kids_() + size(); }

  // The name of an object member ("" for other values).
  [[nodiscard]] std::string_view key() const {
    if (keyAt_ == 0) return {};
    const char* at = reinterpret_cast<const char*>(this) + keyAt_;
    uint32_t n = 0;
    std::memcpy(&n, at, sizeof n);
    return {at + sizeof n, n};
  }
  // The member of an object with that key, or nullptr (also for other values).
  [[nodiscard]] const JsonValue* Find(std::string_view key) const;
  [[nodiscard]] bool Contains(std::string_view key) const { return Find(key) != nullptr; }

  // Scalars; each converts between the number kinds as a cast does.
  [[nodiscard]] bool Bool() const { return v_.b; }
  [[nodiscard]] int64_t Int() const;
  [[nodiscard]] uint64_t UInt() const;
  [[nodiscard]] double Number() const;
  [[nodiscard]] std::string_view Text() const { return IsString() ? std::string_view(v_.s, size_) : ""; }

 private:
  friend class JsonTree;
  friend struct JsonTreeBuilder;

  template <class T>
  [[nodiscard]] T As() const;
  [[nodiscard]] const JsonValue* kids_() const { return IsArray() || IsObject() ? v_.kids : nullptr; }

  union {
    bool b;
    int64_t i;
    uint64_t u;
    double d;
    const char* s;
    const JsonValue* kids;
  } v_{};
  uint32_t size_ = 0;  // text bytes, elements or members
  uint32_t type_ : 3 = 0;
  // Of an object member: how many bytes after this value its key is kept (the members' keys
  // follow the members in the same block, each as its length and its bytes); 0 otherwise.
  uint32_t keyAt_ : 29 = 0;
};

class JsonTree {
 public:
  JsonTree() = default;
  JsonTree(const JsonTree&) = delete;
  JsonTree& operator=(const JsonTree&) = delete;

  // Replaces the tree with the parsed `text` (strict JSON, no comments; under 64 MiB). False
  // when it is not valid JSON, with nlohmann-json's message in `error` (or when arrays and
  // objects nest deeper than `maxDepth`); the tree is then left empty (a null).
  bool Parse(std::string_view text, std::string& error, size_t maxDepth = SIZE_MAX);

  [[nodiscard]] const JsonValue& root() const { return root_; }

 private:
  friend struct JsonTreeBuilder;

  // Bump allocation in blocks; nothing in the tree needs destroying.
  void* Allocate(size_t bytes, size_t align);

  std::vector<std::unique_ptr<std::byte[]>> blocks_;
  size_t used_ = 0;      // of the last block
  size_t capacity_ = 0;  // of the last block
  JsonValue root_;
};

}  // namespace eng::content
