/*
 * Holds the settings of a UI text and estimates its size from character counts alone, without
 * looking at the font. The preferred width and height are worked out anew at each call by
 * TextMetric, which first strips the rich-text tags. Setters ignore an unchanged value and
 * otherwise mark what has to be rebuilt.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <array>

#include "engine/text/Utf.h"

namespace eng {

namespace {

constexpr std::array<std::string_view, 11> kTags = {"b",        "i",    "u",   "s",   "color", "size",
                                                    "material", "quad", "sup", "sub", "mark"};

// The length of a rich-text tag starting at `at` ('<'), or 0 when it is none.
size_t TagLength(std::string_view text, size_t at) {
  const size_t close = text.find('>', at + 1);
  if (close == std::string_view::npos) return 0;
  std::string_view inner = text.substr(at + 1, close - at - 1);
  if (!inner.empty() && inner.front() == '/') inner.remove_prefix(1);
  // The name ends at '=' or a space: "<color=red>" gives "color" and length 11, while "<x>" gives
  // 0 and stays visible. Names match in lower case only.
  const size_t end = inner.find_first_of("= ");
  const std::string_view name = inner.substr(0, end);
  for (std::string_view tag : kTags) {
    if (name == tag) return close - at + 1;
  }
  return 0;
}

}  // namespace

std::string TextMetric::VisibleText(std::string_view text, bool richText) {
  if (!richText) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '<') {
      if (const size_t n = TagLength(text, i)) {
        i += n;
        continue;
      }
    }
    out += text[i++];
  }
  return out;
}

Vector2 TextMetric::PreferredSize(std::string_view text, bool richText, float fontSize, float lineSpacing) {
  const std::string visible = VisibleText(text, richText);
  // Text made only of tags ends here too and gets no height, whereas the loop below would count
  // one line.
  if (visible.empty()) return {};
  size_t widest = 0;
  size_t lines = 0;
  size_t start = 0;
  while (true) {
    const size_t end = visible.find('\n', start);
    const std::string_view line =
        std::string_view(visible).substr(start, end == std::string::npos ? end : end - start);
    // Counts UTF-16 units, so a character outside the basic plane counts as two.
    widest = std::max(widest, text::Utf16Length(line));
    ++lines;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // "Hi\nthere" at size 20 and spacing 1 gives 5 * 20 * 0.5 = 50 wide and 2 * 20 = 40 high. A
  // trailing newline adds a line.
  return {static_cast<float>(widest) * fontSize * 0.5f, static_cast<float>(lines) * fontSize * lineSpacing};
}

void Text::Changed() {
  SetVerticesDirty();
  SetLayoutDirty();
}

void Text::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  Changed();
}

void Text::SetFont(std::string resourcePath) {
  if (resourcePath == font_) return;
  font_ = std::move(resourcePath);
  Changed();
}

void Text::SetFontSize(int size) {
  if (size == fontSize_) return;
  fontSize_ = size;
  Changed();
}

void Text::SetAlignment(TextAnchor alignment) {
  if (alignment == alignment_) return;
  alignment_ = alignment;
  // Alignment plays no part in PreferredSize, so the layout stays valid.
  SetVerticesDirty();
}

void Text::SetSupportRichText(bool value) {
  if (value == richText_) return;
  richText_ = value;
  Changed();
}

void Text::SetLineSpacing(float value) {
  if (value == lineSpacing_) return;
  lineSpacing_ = value;
  Changed();
}

float Text::preferredWidth() const {
  return TextMetric::PreferredSize(text_, richText_, static_cast<float>(fontSize_), lineSpacing_).x;
}

float Text::preferredHeight() const {
  return TextMetric::PreferredSize(text_, richText_, static_cast<float>(fontSize_), lineSpacing_).y;
}

}  // namespace eng
