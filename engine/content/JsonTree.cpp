/*
 * Reads JSON text into a compact tree whose strings, members and keys lie in blocks owned by the
 * tree. JsonTree::Parse first runs a hand-written scanner and, if that gives up, starts again with
 * nlohmann-json's parser; both drive the same kind of builder. The builder stacks the members of
 * open containers and copies them into the tree as one run when their container closes, so
 * children are stored before their parent. Values point into the blocks, so they last until the
 * next Parse or the end of the tree.
 */
#include "engine/content/detail/JsonTree.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/text/QuotedText.h"

namespace eng::content {

const JsonValue* JsonValue::Find(std::string_view key) const {
  if (!IsObject()) return nullptr;
  // The builder keeps one member per key, so the first match is the only one.
  for (const JsonValue& m : *this) {
    if (m.key() == key) return &m;
  }
  return nullptr;
}

// Converts with a plain cast: 2.9 read as an integer gives 2. Anything but a number gives 0, so a
// caller that must tell the two apart checks type() first.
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
  // Rounds up to a multiple of align, which must be a power of two: with 13 bytes used and align
  // 8, (13 + 7) & ~7 gives 16.
  size_t at = (used_ + align - 1) & ~(align - 1);
  if (blocks_.empty() || at + bytes > capacity_) {
    // Reached only when the run does not fit. With 60,000 of 65,536 bytes used, a request for
    // 40,000 gets its own block and filling goes on at 60,000; a request for 6,000 starts a new
    // block and leaves the rest unused.
    if (bytes > kBlock / 2) {
      // A large run gets a block of its own; the current block stays the one to fill.
      auto block = std::make_unique_for_overwrite<std::byte[]>(bytes);
      void* p = block.get();
      // Goes before the last block, since back() is the one being filled. Only the owning pointers
      // shift, so addresses already handed out stay valid.
      blocks_.insert(blocks_.empty() ? blocks_.end() : blocks_.end() - 1, std::move(block));
      // As the sole block it is also back(), so it is marked full and the next request cannot
      // write into it.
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
    // An offset rather than a view, because `keys` may move its text when it grows.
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
    // Maps a key to its position in `pending`; null until a key arrives with kLinearKeys members
    // already read.
    std::unique_ptr<std::unordered_map<std::string, size_t>> index;
  };

  JsonTreeBuilder(JsonTree& tree, size_t maxDepth) : tree(tree), maxDepth(maxDepth) {}

  JsonTree& tree;
  size_t maxDepth;
  // One stack for all open containers, innermost last. For [1,[2,3],4] it holds 1, 2, 3 when the
  // inner array closes with start 1; one array value then takes the place of 2 and 3, and 4
  // follows it.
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
      // The last value of a repeated key wins but keeps the first one's place: {"a":1,"b":2,"a":3}
      // gives a = 3, then b = 2.
      pending[o.replace] = v;
      o.replace = kNone;
      return true;
    }
    pending.push_back(v);
    pendingKeys.push_back(o.object ? o.key : KeyRef{});
    return true;
  }

  // `set` must write the union member that belongs to `type`, since As picks the member to read by
  // type.
  template <class F>
  bool Scalar(JsonValue::Type type, F set) {
    JsonValue v;
    v.type_ = static_cast<uint32_t>(type);
    set(v.v_);
    return Add(v);
  }

  bool Start(bool object) {
    // With maxDepth 2, [[1]] passes and the third bracket of [[[1]]] is refused.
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
      // Each key is stored as a 4-byte length and its text: keys id and name need 4 + 2 + 4 + 4 =
      // 14 bytes after the two values.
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
          // Counted from the value's own address, so it is right only for the value at this place
          // in the run; a copy elsewhere would not reach its key.
          kids[i].keyAt_ = static_cast<uint32_t>(at - reinterpret_cast<char*>(&kids[i]));
          const auto size = static_cast<uint32_t>(k.size());
          // Key texts have any length, so the next length field may be unaligned; memcpy does not
          // mind.
          std::memcpy(at, &size, sizeof size);
          if (size) std::memcpy(at + sizeof size, k.data(), size);
          at += sizeof size + size;
        }
      }
      v.v_.kids = kids;
    }
    // The copying above still needed these keys and members, so they go only now. Popping before
    // Add makes the new value land in the parent, under the key the parent still holds.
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
  bool string(Json::string_t& s) { return Text(s); }
  // Copies the text, since the view may lie in the scanner's scratch buffer. No terminator is
  // written; size_ alone gives the length.
  bool Text(std::string_view s) {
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

  bool key(Json::string_t& k) { return Key(k); }
  bool Key(std::string_view k) {
    Open& o = open.back();
    const size_t members = pending.size() - o.start;
    // The 17th new key finds 16 members and builds the index from them; until then a key is
    // compared with the earlier ones in turn.
    if (!o.index && members >= kLinearKeys) {
      o.index = std::make_unique<std::unordered_map<std::string, size_t>>();
      for (size_t i = o.start; i < pending.size(); ++i) o.index->emplace(KeyText(pendingKeys[i]), i);
    }
    size_t found = kNone;
    if (o.index) {
      auto it = o.index->find(std::string(k));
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
      // Reuses the stored key, so `keys` does not grow for a repeat.
      o.key = pendingKeys[found];
      return true;
    }
    o.key = {keys.size(), static_cast<uint32_t>(k.size())};
    keys += k;
    // pending.size() is where the value will land: a nested container pushes above that point but
    // cuts back to it before its own value is added.
    if (o.index) o.index->emplace(std::string(k), pending.size());
    return true;
  }

  // A depth refusal does not come this way: the parser stops when a handler returns false, so
  // Start's message is kept.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    error = e.what();
    return false;
  }
};

namespace {

// The common case read directly: well-formed UTF-8 JSON without a byte-order mark, driving the
// same builder as nlohmann-json's event parser. Whatever it does not take (bad syntax, a
// byte-order mark, a number it cannot convert exactly, nesting beyond the limit) goes to
// nlohmann-json's parser, which then decides, so every refusal keeps that parser's message and
// what either accepts is the same tree.
class FastScanner {
 public:
  FastScanner(std::string_view text, JsonTreeBuilder& b)
      : p_(text.data()), end_(text.data() + text.size()), b_(b) {}

  // False may come after the builder has taken many events, so Parse has to discard that builder.
  // Text left after the document, as in "1 2", also gives false.
  bool Run() {
    SkipSpace();
    if (!Document()) return false;
    SkipSpace();
    return p_ == end_;
  }

 private:
  // Value and Key say what must come next. After means a value has just ended, so a comma, the
  // matching bracket or the document's end follows.
  enum class At { Value, Key, After };

  // Loops with its own stack instead of recursing, so deep nesting does not use up the call stack.
  bool Document() {
    // True for an object, false for an array. Empty containers are closed at once and never put
    // here.
    std::vector<bool> objects;  // the open containers, innermost last
    At at = At::Value;
    for (;;) {
      switch (at) {
        case At::Value:
          if (p_ == end_) return false;
          switch (*p_) {
            case '{':
              ++p_;
              if (!b_.Start(true)) return false;
              SkipSpace();
              // The empty object is handled here because Key insists on a quote, which is also
              // what refuses the trailing comma in {"a":1,}.
              if (p_ < end_ && *p_ == '}') {
                ++p_;
                if (!b_.Close(JsonValue::Type::Object)) return false;
                at = At::After;
              } else {
                objects.push_back(true);
                at = At::Key;
              }
              continue;
            case '[':
              ++p_;
              if (!b_.Start(false)) return false;
              SkipSpace();
              if (p_ < end_ && *p_ == ']') {
                ++p_;
                if (!b_.Close(JsonValue::Type::Array)) return false;
                at = At::After;
              } else {
                // `at` stays Value, so a ] after a comma falls to Number, which refuses it.
                objects.push_back(false);
              }
              continue;
            case '"': {
              std::string_view text;
              if (!String(text) || !b_.Text(text)) return false;
              break;
            }
            case 't':
              if (!Literal("true")) return false;
              b_.boolean(true);
              break;
            case 'f':
              if (!Literal("false")) return false;
              b_.boolean(false);
              break;
            case 'n':
              if (!Literal("null")) return false;
              b_.null();
              break;
            default:
              if (!Number()) return false;
          }
          // Scalars break out of the inner switch to here; containers set `at` themselves and
          // continue.
          at = At::After;
          continue;
        case At::Key: {
          std::string_view key;
          // The builder copies the key at once, before another String call can overwrite the
          // scratch buffer.
          if (p_ == end_ || *p_ != '"' || !String(key) || !b_.Key(key)) return false;
          SkipSpace();
          if (p_ == end_ || *p_ != ':') return false;
          ++p_;
          SkipSpace();
          at = At::Value;
          continue;
        }
        case At::After:
          if (objects.empty()) return true;
          SkipSpace();
          if (p_ == end_) return false;
          if (*p_ == ',') {
            ++p_;
            SkipSpace();
            at = objects.back() ? At::Key : At::Value;
            continue;
          }
          if (*p_ != (objects.back() ? '}' : ']')) return false;
          ++p_;
          if (!b_.Close(objects.back() ? JsonValue::Type::Object : JsonValue::Type::Array)) return false;
          objects.pop_back();
          continue;
      }
    }
  }

  void SkipSpace() {
    while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }

  // Compares the word alone: in "truex" the x is left for the next step to refuse.
  bool Literal(std::string_view word) {
    if (static_cast<size_t>(end_ - p_) < word.size() || std::memcmp(p_, word.data(), word.size()) != 0)
      return false;
    p_ += word.size();
    return true;
  }

  static bool Digit(char c) { return c >= '0' && c <= '9'; }

  // Checks the JSON grammar by hand first, because from_chars takes forms that JSON forbids, such
  // as "1.". A leading 0 ends the integer part, so 012 stops at the 1, which is refused later.
  bool Number() {
    const char* start = p_;
    const bool negative = *p_ == '-';
    if (negative) ++p_;
    if (p_ == end_) return false;
    if (*p_ == '0') {
      ++p_;
    } else if (Digit(*p_)) {
      while (p_ < end_ && Digit(*p_)) ++p_;
    } else {
      return false;
    }
    bool integer = true;
    if (p_ < end_ && *p_ == '.') {
      integer = false;
      ++p_;
      if (p_ == end_ || !Digit(*p_)) return false;
      while (p_ < end_ && Digit(*p_)) ++p_;
    }
    if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
      integer = false;
      ++p_;
      if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (p_ == end_ || !Digit(*p_)) return false;
      while (p_ < end_ && Digit(*p_)) ++p_;
    }
    if (integer) {
      uint64_t u = 0;
      const char* digits = start + (negative ? 1 : 0);
      const auto [end, ec] = std::from_chars(digits, p_, u);
      if (ec == std::errc() && end == p_) {
        if (!negative) return b_.number_unsigned(u);
        constexpr uint64_t kMagnitudeOfMin = uint64_t{1} << 63;
        // Negation is used only below 2^63. The magnitude 9223372036854775808 does not fit int64_t
        // although its negative does, so the next line returns the minimum directly.
        if (u < kMagnitudeOfMin) return b_.number_integer(-static_cast<int64_t>(u));
        if (u == kMagnitudeOfMin) return b_.number_integer(std::numeric_limits<int64_t>::min());
      }
      // Beyond 64 bits: a float, as the other parser makes it.
    }
    double d = 0;
    const auto [end, ec] = std::from_chars(start, p_, d);
    // A number such as 1e999 is out of range for a double and ends here, which leaves the verdict
    // to the other parser.
    if (ec != std::errc() || end != p_ || !std::isfinite(d)) return false;
    static const JsonTreeBuilder::Json::string_t kUnused;
    return b_.number_float(d, kUnused);
  }

  // One well-formed UTF-8 sequence starting with the byte at p_ (0x80 or above).
  bool Utf8() {
    // Zero means the bytes are not well formed; p_ then stays put.
    const size_t n = eng::text::WellFormedLength(reinterpret_cast<const unsigned char*>(p_),
                                                 reinterpret_cast<const unsigned char*>(end_));
    p_ += n;
    return n > 0;
  }

  // A string at p_ (its opening quote); `out` views the text or the scratch buffer.
  bool String(std::string_view& out) {
    ++p_;
    const char* start = p_;
    // Plain ASCII runs are viewed in place; the first escape switches to the scratch buffer.
    while (p_ < end_) {
      const auto c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        out = std::string_view(start, static_cast<size_t>(p_ - start));
        ++p_;
        return true;
      }
      if (c == '\\') break;
      // JSON requires control characters inside strings to be escaped.
      if (c < 0x20) return false;
      if (c < 0x80) {
        ++p_;
      } else if (!Utf8()) {
        return false;
      }
    }
    if (p_ == end_) return false;
    // Takes over what was read before the escape; the loop below adds to it.
    scratch_.assign(start, p_);
    while (p_ < end_) {
      const auto c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        out = scratch_;
        ++p_;
        return true;
      }
      if (c == '\\') {
        ++p_;
        // p_ stands after the backslash. The call has to move it past the escape, as the loop
        // carries on from there.
        if (!eng::text::AppendEscape(p_, end_, scratch_, false)) return false;
        continue;
      }
      if (c < 0x20) return false;
      const char* at = p_;
      if (c < 0x80) {
        ++p_;
      } else if (!Utf8()) {
        return false;
      }
      scratch_.append(at, p_);
    }
    return false;
  }

  const char* p_;
  const char* end_;
  JsonTreeBuilder& b_;
  // When `out` views this buffer, it holds only until the next String call.
  std::string scratch_;
};

}  // namespace

bool JsonTree::Parse(std::string_view text, std::string& error, size_t maxDepth) {
  // Values from an earlier parse end here, even if the new text is then refused.
  blocks_.clear();
  used_ = capacity_ = 0;
  root_ = JsonValue();
  if (text.size() >= size_t{64} << 20) {  // keeps every key within reach of its value
    error = "larger than 64 MiB";
    return false;
  }
  {
    // This scope frees the scanner's builder before the second pass makes its own.
    JsonTreeBuilder b(*this, maxDepth);
    if (FastScanner(text, b).Run()) {
      root_ = b.root;
      return true;
    }
  }
  // Drops whatever the scanner stored, since the second pass builds the whole tree again.
  blocks_.clear();
  used_ = capacity_ = 0;
  JsonTreeBuilder b(*this, maxDepth);
  if (!nlohmann::json::sax_parse(text.begin(), text.end(), &b)) {
    // root_ is still the default value set at the start, so a failed parse leaves it with no
    // pointer into freed blocks.
    blocks_.clear();
    used_ = capacity_ = 0;
    error = std::move(b.error);
    return false;
  }
  root_ = b.root;
  return true;
}

}  // namespace eng::content
