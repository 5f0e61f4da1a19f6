/*
 * Parses small XML documents into a node tree and checks what the tree holds, then feeds the
 * parser input that it must refuse with a FormatError. The first test walks from the root down to
 * the elements by name and kind.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Exceptions.h"
#include "engine/text/Xml.h"

namespace {

TEST(Xml, ElementsAttributesTextAndEntities) {
  const std::string doc =
      "<?xml version=\"1.0\"?>\n<!-- languages -->\n<root>\n  <en>\n    <s key='hi' extra=\"x\">Hi &amp; "
      "&lt;welcome&gt; &#233;&#x41;</s>\n    <s key=\"bye\">Bye<!-- no --> <b>now</b></s>\n  "
      "</en>\n</root>\n";
  const eng::xml::Node root = eng::xml::Parse(doc);
  EXPECT_EQ(root.name, "root");
  const eng::xml::Node* en = root.Child("en");
  ASSERT_NE(en, nullptr);
  // These pointers lead into the children of the parsed tree, so root has to outlive them. Keeping
  // only elements stops text between the tags from upsetting the count.
  std::vector<const eng::xml::Node*> elements;
  for (const auto& child : en->children) {
    if (child.kind == eng::xml::Node::Kind::Element) elements.push_back(&child);
  }
  ASSERT_EQ(elements.size(), 2u);
  EXPECT_EQ(elements[0]->attributes.front(), (std::pair<std::string, std::string>{"key", "hi"}));
  EXPECT_EQ(elements[0]->attributes.size(), 2u);
  EXPECT_EQ(elements[0]->InnerText(),
            "Hi & <welcome> \xC3\xA9"
            "A");
  // The comment adds nothing, and the text of the nested element is joined in: "Bye", a space and
  // "now".
  EXPECT_EQ(elements[1]->InnerText(), "Bye now");
  EXPECT_EQ(root.Child("hu"), nullptr);
}

TEST(Xml, MalformedInputRaisesFormatError) {
  // Besides broken markup, the list holds constructs that this parser does not accept, such as a
  // DOCTYPE and a CDATA section.
  const char* cases[] = {"",
                         "text only",
                         "<a>",
                         "<a></b>",
                         "<a x=1></a>",
                         "<a x='1></a>",
                         "<a>&unknown;</a>",
                         "<a>&#0;</a>",
                         "<a/><b/>",
                         "<!DOCTYPE a><a/>",
                         "<a><![CDATA[x]]></a>",
                         "<a><!-- open </a>"};
  for (const char* c : cases) EXPECT_THROW((void)eng::xml::Parse(c), eng::FormatError) << c;
  std::string deep;
  for (int i = 0; i < eng::xml::kMaxDepth + 5; ++i) deep += "<a>";
  EXPECT_THROW((void)eng::xml::Parse(deep), eng::FormatError);
}

}  // namespace
