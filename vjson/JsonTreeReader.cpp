#include "vjson/JsonTreeReader.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "engine/text/QuotedText.h"
#include "vjson/JsonMapper.h"
#include "vjson/Lexer.h"

namespace vexa::detail {
namespace {

// The lexer's whitespace: the space and the codes 9 to 13.
inline bool IsSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

class TreeScanner {
 public:
  explicit TreeScanner(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

  bool Run(JsonData::Ptr& out) {
    SkipSpace();
    if (p_ == end_ || (*p_ != '{' && *p_ != '[')) return false;  // a root that is no container
    JsonData::Ptr root;
    if (!Document(root)) return false;
    // The token reader looks one token beyond the root: only the plain one-character tokens (and
    // the end) are known to pass without a word from it.
    SkipSpace();
    if (p_ != end_ && std::memchr("{}[],:\"", *p_, 7) == nullptr) return false;
    out = std::move(root);
    return true;
  }

 private:
  enum class At { Value, Key, After };
  struct Open {
    JsonData* node = nullptr;
    size_t start = 0;  // the first element in `elements_` or member in `members_`
    size_t names = 0;  // the unescaped names in `names_` before its own
    bool object = false;
  };

  // Where a value goes once made: the root, the member just named, or the open array's elements.
  // A container is placed when opened; it is filled when it closes.
  void Place(JsonData::Ptr value, JsonData::Ptr& root) {
    if (open_.empty())
      root = std::move(value);
    else if (open_.back().object)
      members_.back().value = std::move(value);
    else
      elements_.push_back(std::move(value));
  }

  bool Document(JsonData::Ptr& root) {
    At at = At::Value;
    for (;;) {
      switch (at) {
        case At::Value: {
          if (p_ == end_) return false;
          const char c = *p_;
          if (c == '{' || c == '[') {
            if (open_.size() >= static_cast<size_t>(JsonMapper::max_reading_depth)) return false;
            JsonData::Ptr node = JsonTreeBuilder::New();
            JsonData* raw = node.get();
            const bool object = c == '{';
            Place(std::move(node), root);
            open_.push_back({raw, object ? members_.size() : elements_.size(), names_.size(), object});
            ++p_;
            SkipSpace();
            if (p_ != end_ && *p_ == (object ? '}' : ']')) {
              ++p_;
              Close();
              at = At::After;
            } else {
              at = object ? At::Key : At::Value;
            }
            continue;
          }
          JsonData::Ptr value;
          if (c == '"') {
            if (!String()) return false;
            value = JsonTreeBuilder::New();
            JsonTreeBuilder::SetString(*value, text_, TextEnd());
          } else if (c == 't') {
            if (!Word("true")) return false;
            value = JsonTreeBuilder::New();
            JsonTreeBuilder::SetBoolean(*value, true);
          } else if (c == 'f') {
            if (!Word("false")) return false;
            value = JsonTreeBuilder::New();
            JsonTreeBuilder::SetBoolean(*value, false);
          } else if (c == 'n') {
            if (!Word("null")) return false;  // an absent entry
          } else {
            value = JsonTreeBuilder::New();
            if (!Number(*value)) return false;
          }
          Place(std::move(value), root);
          at = At::After;
          continue;
        }
        case At::Key: {
          if (p_ == end_ || *p_ != '"' || !String()) return false;
          SkipSpace();
          if (p_ == end_ || *p_ != ':') return false;
          ++p_;
          SkipSpace();
          // A name in the scratch text is kept until its object is made; one in place stays put.
          if (!in_place_) text_ = *names_.emplace_back(std::make_unique<std::string>(text_));
          members_.push_back({text_, TextEnd(), nullptr});
          at = At::Value;
          continue;
        }
        case At::After: {
          if (open_.empty()) return true;
          SkipSpace();
          if (p_ == end_) return false;
          Open& o = open_.back();
          if (*p_ == ',') {
            ++p_;
            SkipSpace();
            at = o.object ? At::Key : At::Value;
            continue;
          }
          if (*p_ != (o.object ? '}' : ']')) return false;
          ++p_;
          Close();
          continue;
        }
      }
    }
  }

  // The innermost container takes its elements or members at once.
  void Close() {
    const Open& o = open_.back();
    if (o.object) {
      JsonTreeBuilder::SetMembers(*o.node, members_.data() + o.start, members_.size() - o.start);
      members_.resize(o.start);
      if (names_.size() != o.names) names_.resize(o.names);
    } else {
      JsonTreeBuilder::SetType(*o.node, JsonType::Array);
      JsonTreeBuilder::SetElements(*o.node, elements_.data() + o.start, elements_.size() - o.start);
      elements_.resize(o.start);
      // The room a long array needed is given back, so it does not stay beside the whole tree.
      if (elements_.capacity() >= 4096 && elements_.size() < elements_.capacity() / 8)
        elements_.shrink_to_fit();
    }
    open_.pop_back();
  }

  void SkipSpace() {
    while (p_ != end_ && IsSpace(static_cast<unsigned char>(*p_))) ++p_;
  }

  bool Word(std::string_view word) {
    if (static_cast<size_t>(end_ - p_) < word.size() || std::memcmp(p_, word.data(), word.size()) != 0)
      return false;
    p_ += word.size();
    return true;
  }

  // A number as the reader converts it: a point or an exponent makes a Double, else an integer
  // that is an Int when it fits 32 bits and a Long when it fits 64. Texts whose conversion fails
  // (a magnitude beyond the range, an exponent without digits) are the token reader's.
  bool Number(JsonData& value) {
    const char* start = p_;
    Lexer::NumberScan scan;
    const char* p = Lexer::ScanNumber(p_, end_, scan);
    if (p == nullptr) return false;
    p_ = p;
    if (scan.fractional) {
      double d;
      if (!scan.ToDouble(d)) {
        const auto [stop, ec] = std::from_chars(start, p, d, std::chars_format::general);
        if (ec != std::errc() || stop != p) return false;
      }
      JsonTreeBuilder::SetDouble(value, d);
      return true;
    }
    int64_t l = 0;
    if (!scan.ToInteger(l)) {
      const auto [stop, ec] = std::from_chars(start, p, l);
      if (ec != std::errc() || stop != p) return false;
    }
    if (l >= std::numeric_limits<int32_t>::min() && l <= std::numeric_limits<int32_t>::max())
      JsonTreeBuilder::SetInt(value, static_cast<int32_t>(l));
    else
      JsonTreeBuilder::SetLong(value, l);
    return true;
  }

  // The string whose opening quote is at p_ into text_: a view of the bytes in place, or of the
  // scratch text once an escape came.
  bool String() {
    const char* start = ++p_;
    const char* stop = eng::text::ShortQuotedRunEnd(p_, end_, '"');
    if (stop == nullptr) stop = eng::text::QuotedRunEnd(p_, end_, '"');
    if (stop != end_ && *stop == '"') {
      text_ = std::string_view(start, static_cast<size_t>(stop - start));
      in_place_ = true;
      p_ = stop + 1;
      return true;
    }
    scratch_.assign(start, stop);
    p_ = stop;
    for (;;) {
      if (p_ == end_) return false;
      if (*p_ == '"') break;
      if (*p_ != '\\') return false;  // a byte the token reader reads otherwise
      ++p_;
      if (!eng::text::AppendEscape(p_, end_, scratch_, true)) return false;
      stop = eng::text::QuotedRunEnd(p_, end_, '"');
      scratch_.append(p_, stop);
      p_ = stop;
    }
    ++p_;
    text_ = scratch_;
    in_place_ = false;
    return true;
  }

  // Where the bytes of the last string read stop being readable: the document's end, or the end
  // of its unescaped text.
  [[nodiscard]] const char* TextEnd() const { return in_place_ ? end_ : text_.data() + text_.size(); }

  const char* p_;
  const char* end_;
  std::vector<Open> open_;
  // The elements and members of the open containers, innermost last.
  std::vector<JsonData::Ptr> elements_;
  std::vector<JsonTreeBuilder::ReadMember> members_;
  std::vector<std::unique_ptr<std::string>> names_;  // unescaped names of the open objects' members
  std::string scratch_;
  std::string_view text_;  // the last string read
  bool in_place_ = false;  // text_ lies in the document
};

}  // namespace

bool TryReadTree(std::string_view text, JsonData::Ptr& out) { return TreeScanner(text).Run(out); }

}  // namespace vexa::detail
