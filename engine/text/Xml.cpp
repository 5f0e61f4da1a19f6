/*
 * Reads an XML document into a tree of nodes by recursive descent. Document skips what surrounds
 * the root, and Element reads one element with its attributes and content, calling itself for
 * child elements. All steps share one position that only moves forward, and the first error
 * throws, so no partial tree is returned. The nodes hold their own copies of names and decoded
 * text, so the tree does not depend on the input once parsing is done.
 */
#include "engine/text/Xml.h"

#include <cstdint>

#include "engine/core/Exceptions.h"
#include "engine/text/Utf.h"

namespace eng::xml {

namespace {

// Serves a single Document call, because the position is not reset. It only views the input, which
// must stay alive until that call returns.
class Parser {
 public:
  explicit Parser(std::string_view s) : s_(s) {}

  Node Document() {
    SkipMisc();
    if (AtEnd() || Peek() != '<') Fail("a root element");
    Node root = Element(0);
    SkipMisc();
    if (!AtEnd()) Fail("the end of the document");
    return root;
  }

 private:
  // The text in expected completes the message. The offset is pos_, which Decode does not move, so
  // a bad entity is reported at the start of its text run or at the opening quote of its
  // attribute.
  [[noreturn]] void Fail(const char* expected) const {
    throw FormatError("Malformed XML at byte " + std::to_string(pos_) + ": expected " + expected + ".");
  }
  [[nodiscard]] bool AtEnd() const { return pos_ >= s_.size(); }
  // Has no bounds check, so callers test AtEnd first.
  [[nodiscard]] char Peek() const { return s_[pos_]; }
  // Near the end substr gives a shorter view, which compares unequal, so no length test is needed.
  [[nodiscard]] bool StartsWith(std::string_view t) const { return s_.substr(pos_, t.size()) == t; }
  static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
  static bool IsNameChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    // Each byte from 0x80 up counts as a name character, which keeps UTF-8 names whole without
    // decoding them.
    return u >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           c == '_' || c == '-' || c == '.' || c == ':';
  }
  void SkipSpace() {
    while (!AtEnd() && IsSpace(Peek())) ++pos_;
  }
  void SkipPast(std::string_view end, const char* what) {
    const size_t at = s_.find(end, pos_);
    if (at == std::string_view::npos) Fail(what);
    pos_ = at + end.size();
  }
  // White space, comments, processing instructions, the declaration and a doctype line.
  void SkipMisc() {
    while (true) {
      SkipSpace();
      if (StartsWith("<!--")) {
        SkipPast("-->", "the end of a comment");
      } else if (StartsWith("<?")) {
        SkipPast("?>", "the end of a processing instruction");
      } else if (StartsWith("<!")) {
        // Comments begin with the same two characters and so are tested earlier; any other "<!", a
        // doctype included, ends the parse.
        Fail("no document type declaration");
      } else {
        return;
      }
    }
  }
  std::string Name() {
    const size_t start = pos_;
    while (!AtEnd() && IsNameChar(Peek())) ++pos_;
    if (pos_ == start) Fail("a name");
    return std::string(s_.substr(start, pos_ - start));
  }
  // Decodes entities in [begin, end).
  std::string Decode(std::string_view raw) const {
    std::string out;
    out.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] != '&') {
        out += raw[i];
        continue;
      }
      const size_t semi = raw.find(';', i);
      if (semi == std::string_view::npos) Fail("';' after an entity");
      const std::string_view name = raw.substr(i + 1, semi - i - 1);
      if (name == "lt") {
        out += '<';
      } else if (name == "gt") {
        out += '>';
      } else if (name == "amp") {
        out += '&';
      } else if (name == "apos") {
        out += '\'';
      } else if (name == "quot") {
        out += '"';
      } else if (name.size() > 1 && name[0] == '#') {
        uint32_t code = 0;
        const bool hex = name[1] == 'x';
        const std::string_view digits = name.substr(hex ? 2 : 1);
        // Eight digits at most keep code within 32 bits: the largest hexadecimal value is
        // 0xFFFFFFFF. Leading zeros count towards the limit.
        if (digits.empty() || digits.size() > 8) Fail("a character reference");
        for (char c : digits) {
          uint32_t d = 0;
          if (c >= '0' && c <= '9') {
            d = static_cast<uint32_t>(c - '0');
          } else if (hex && c >= 'a' && c <= 'f') {
            d = static_cast<uint32_t>(c - 'a' + 10);
          } else if (hex && c >= 'A' && c <= 'F') {
            d = static_cast<uint32_t>(c - 'A' + 10);
          } else {
            Fail("a character reference");
          }
          // For "&#x41;" this gives 4, then 4 * 16 + 1 = 65, the letter "A".
          code = code * (hex ? 16u : 10u) + d;
        }
        if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) Fail("a valid character");
        text::AppendUtf8(out, static_cast<char32_t>(code));
      } else {
        Fail("one of the predefined entities");
      }
      // The loop's own step then passes the semicolon. Output is not decoded again, so "&amp;lt;"
      // becomes "&lt;" and not "<".
      i = semi;
    }
    return out;
  }
  // Expects pos_ on the opening "<" and leaves it just behind the element's end, where the parent
  // goes on reading.
  Node Element(int depth) {
    // The root has depth 0, so depth 256 still passes and 257 fails. The limit also bounds the
    // recursion and with it the stack use.
    if (depth > kMaxDepth) Fail("less nesting");
    ++pos_;  // '<'
    Node node;
    node.name = Name();
    while (true) {
      SkipSpace();
      if (AtEnd()) Fail("'>'");
      if (Peek() == '/') {
        ++pos_;
        if (AtEnd() || Peek() != '>') Fail("'>'");
        ++pos_;
        return node;
      }
      if (Peek() == '>') {
        ++pos_;
        break;
      }
      std::string attr = Name();
      SkipSpace();
      if (AtEnd() || Peek() != '=') Fail("'='");
      ++pos_;
      SkipSpace();
      if (AtEnd() || (Peek() != '"' && Peek() != '\'')) Fail("a quoted attribute value");
      const char quote = Peek();
      // Only the same kind of quote ends the value, so the other kind may stand inside it.
      const size_t end = s_.find(quote, pos_ + 1);
      if (end == std::string_view::npos) Fail("the closing quote");
      const std::string_view raw = s_.substr(pos_ + 1, end - pos_ - 1);
      // Tested before decoding, so that a "<" written as "&lt;" is accepted.
      if (raw.find('<') != std::string_view::npos) Fail("no '<' in an attribute value");
      // Repeated names are not merged; each one stays as its own entry.
      node.attributes.emplace_back(std::move(attr), Decode(raw));
      pos_ = end + 1;
    }
    // Content.
    while (true) {
      if (AtEnd()) Fail("a closing tag");
      // The longer markers must be tested before the plain "<", which would take each of them for
      // a child's start tag.
      if (StartsWith("</")) {
        pos_ += 2;
        const std::string closing = Name();
        if (closing != node.name) Fail("the matching closing tag");
        SkipSpace();
        if (AtEnd() || Peek() != '>') Fail("'>'");
        ++pos_;
        return node;
      }
      if (StartsWith("<!--")) {
        SkipPast("-->", "the end of a comment");
      } else if (StartsWith("<?")) {
        SkipPast("?>", "the end of a processing instruction");
      } else if (StartsWith("<!")) {
        Fail("no CDATA or declarations inside elements");
      } else if (Peek() == '<') {
        node.children.push_back(Element(depth + 1));
      } else {
        // The run holds at least one character, since "<" was handled above. White space alone
        // also makes a text node, and a comment splits text: "a<!--x-->b" gives two nodes. If no
        // "<" follows, the next round fails for want of a closing tag.
        const size_t end = s_.find('<', pos_);
        const size_t stop = end == std::string_view::npos ? s_.size() : end;
        Node text;
        text.kind = Node::Kind::Text;
        text.text = Decode(s_.substr(pos_, stop - pos_));
        node.children.push_back(std::move(text));
        pos_ = stop;
      }
    }
  }

  std::string_view s_;
  size_t pos_ = 0;
};

// Goes depth first in document order, so <a>x<b>y</b>z</a> gives "xyz".
void AppendInner(const Node& node, std::string& out) {
  for (const Node& child : node.children) {
    if (child.kind == Node::Kind::Text) {
      out += child.text;
    } else {
      AppendInner(child, out);
    }
  }
}

}  // namespace

// Starts with the children, so a text node's own text is not included.
std::string Node::InnerText() const {
  std::string out;
  AppendInner(*this, out);
  return out;
}

// Looks at direct children only. The pointer refers into children and is valid only while that
// vector is unchanged.
const Node* Node::Child(std::string_view childName) const {
  for (const Node& child : children) {
    if (child.kind == Kind::Element && child.name == childName) return &child;
  }
  return nullptr;
}

Node Parse(std::string_view document) { return Parser(document).Document(); }

}  // namespace eng::xml
