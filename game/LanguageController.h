#pragma once
// The player's texts: fetch a key's current text once, or bind a label to a key so that it
// follows every change of its LocalizedText and of the selected locale.
#include <memory>
#include <string>
#include <string_view>

#include "engine/containers/Dictionary.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "game/GPTi18n.h"
#include "game/LocalizedText.h"

namespace game {

struct LanguageController {
  static constexpr const char* kTable = "default";

  // Filled only by the legacy reader Lang.
  static inline eng::Dictionary<std::string, std::string> langDict;
  static inline GPTi18n::TranslatedComment comment;

  // The key's text in the selected locale; every backslash-n pair becomes a line break.
  [[nodiscard]] static std::string GetStringForKey(std::string_view key);

  // Binds the label's object (adding one LocalizedTextUpdater at most) to a new LocalizedText of
  // the key, or to the given one, and returns it.
  static std::shared_ptr<LocalizedText> SetLocalizedText(const eng::Ref<eng::TextMesh>& label,
                                                         const std::string& key);
  static std::shared_ptr<LocalizedText> SetLocalizedText(const eng::Ref<eng::Text>& label,
                                                         const std::string& key);
  static std::shared_ptr<LocalizedText> SetLocalizedText(const eng::Ref<eng::TextMesh>& label,
                                                         std::shared_ptr<LocalizedText> text);

  // Legacy reader: langDict from the text resource "lang" (an XML document) under the root's
  // child element named by lang. Malformed XML gives an empty dictionary and a warning.
  static void Lang(std::string_view lang);

  static void ResetForTests() {
    langDict.Clear();
    comment = {};
  }
};

}  // namespace game
