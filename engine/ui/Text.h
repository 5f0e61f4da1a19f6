#pragma once
// Texts (recorded, never drawn): the raw text as set (rich-text tags kept), a colour, an
// alignment, a font by resource path and a size. Two kinds: eng::Text, a UI graphic and
// layout element, and eng::TextMesh, a text placed in the world.
//
// Preferred sizes follow a fixed metric, so layouts are the same on every machine: every
// visible UTF-16 unit of a line advances half the font size, a line is font size × line
// spacing tall, the preferred width is the widest line's advance and the preferred height the
// number of lines ('\n' separates them; an empty text has none) times the line height. With
// rich text on, tags do not count: a '<' up to the next '>' whose name (after an optional '/')
// is b, i, u, s, color, size, material, quad, sup, sub or mark.
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/TextAnchor.h"

namespace eng {

// The metric above.
struct TextMetric {
  // The text with the rich-text tags removed (when richText).
  [[nodiscard]] static std::string VisibleText(std::string_view text, bool richText);
  [[nodiscard]] static Vector2 PreferredSize(std::string_view text, bool richText, float fontSize,
                                             float lineSpacing);
};

class Text final : public Graphic, public PreferredSizeLayoutElement {
 public:
  [[nodiscard]] const std::string& text() const { return text_; }
  void SetText(std::string text);
  [[nodiscard]] const std::string& font() const { return font_; }
  void SetFont(std::string resourcePath);
  [[nodiscard]] int fontSize() const { return fontSize_; }
  void SetFontSize(int size);
  [[nodiscard]] TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor alignment);
  [[nodiscard]] bool supportRichText() const { return richText_; }
  void SetSupportRichText(bool value);
  [[nodiscard]] float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float value);

  [[nodiscard]] float preferredWidth() const override;
  [[nodiscard]] float preferredHeight() const override;

  ENG_STORED_DERIVED(Text, Graphic, text_, font_, fontSize_, alignment_, richText_, lineSpacing_)

 private:
  void Changed();

  std::string text_;
  std::string font_ = "Arial";
  int fontSize_ = 14;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  bool richText_ = true;
  float lineSpacing_ = 1.f;
};

class TextMesh final : public Behaviour {
 public:
  std::string text;
  Color color = Color::white;
  TextAnchor anchor = TextAnchor::UpperLeft;
  std::string font = "Arial";
  int fontSize = 0;
  float characterSize = 1.f;
  bool richText = true;
  ENG_STORED(TextMesh, text, color, anchor, font, fontSize, characterSize, richText)
};

}  // namespace eng
