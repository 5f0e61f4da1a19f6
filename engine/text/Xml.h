#pragma once
// A small XML element reader: elements, quoted attributes, character data and the five
// predefined entities (plus numeric character references); comments, processing instructions
// and the declaration are skipped. No DTD, no namespaces (a prefix is part of the name), no
// CDATA sections. Malformed input raises FormatError with the byte offset; nesting deeper than
// kMaxDepth is refused the same way.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng::xml {

inline constexpr int kMaxDepth = 256;

struct Node {
  enum class Kind { Element, Text };
  Kind kind = Kind::Element;
  std::string name;                                             // elements
  std::vector<std::pair<std::string, std::string>> attributes;  // in document order
  std::vector<Node> children;
  std::string text;  // text nodes: the decoded character data

  // The concatenated character data of every text node below this one.
  [[nodiscard]] std::string InnerText() const;
  // The first child element with that name, or nullptr.
  [[nodiscard]] const Node* Child(std::string_view childName) const;
};

// The root element of a document.
[[nodiscard]] Node Parse(std::string_view document);

}  // namespace eng::xml
