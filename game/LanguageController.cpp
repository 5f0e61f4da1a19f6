/*
 * Looks up texts by key and ties labels to them. A direct lookup goes through the localisation
 * table and returns a finished string. Binding puts a LocalizedText into an updater component on
 * the label's object and hands the same text back to the caller. The legacy reader fills a
 * separate dictionary that the direct lookup does not consult.
 */
#include "game/LanguageController.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/localisation/Localisation.h"
#include "engine/platform/Resources.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/Xml.h"
#include "game/LocalizedTextUpdater.h"

namespace game {

namespace {
// Turns the two characters backslash and n into one line break, so a text of 4 characters such as
// a\nb becomes 3. Any other backslash is copied as it is, including one at the very end, where the
// length test prevents reading past the text.
std::string LineBreaks(std::string text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Reuses an updater already on the object, so binding a label again replaces its text instead of
// adding a second component.
LocalizedTextUpdater& UpdaterOf(eng::SceneObject& object) {
  eng::Ref<LocalizedTextUpdater> updater = object.GetComponent<LocalizedTextUpdater>();
  if (!updater) updater = object.AddComponent<LocalizedTextUpdater>();
  return *updater;
}

template <class Label>
std::shared_ptr<LocalizedText> Bind(const eng::Ref<Label>& label, std::shared_ptr<LocalizedText> text) {
  // Checked before anything is touched, so a null label throws and no component is added.
  if (!label) throw eng::ArgumentNull("label");
  LocalizedTextUpdater& updater = UpdaterOf(*label->sceneObject());
  updater.LocalizedText(std::move(text));
  return updater.LocalizedText();
}
}  // namespace

std::string LanguageController::GetStringForKey(std::string_view key) {
  return LineBreaks(eng::Localisation::Current().GetString(kTable, key));
}

std::shared_ptr<LocalizedText> LanguageController::SetLocalizedText(const eng::Ref<eng::TextMesh>& label,
                                                                    const std::string& key) {
  return Bind(label, std::make_shared<LocalizedText>(key));
}

std::shared_ptr<LocalizedText> LanguageController::SetLocalizedText(const eng::Ref<eng::Text>& label,
                                                                    const std::string& key) {
  return Bind(label, std::make_shared<LocalizedText>(key));
}

std::shared_ptr<LocalizedText> LanguageController::SetLocalizedText(const eng::Ref<eng::TextMesh>& label,
                                                                    std::shared_ptr<LocalizedText> text) {
  return Bind(label, std::move(text));
}

// The dictionary is emptied first, so a missing resource or an unknown language leaves no entries
// of the previous language behind.
void LanguageController::Lang(std::string_view lang) {
  langDict = eng::Dictionary<std::string, std::string>();
  const std::optional<std::string> text = eng::Resources::LoadText("lang");
  if (!text) {
    eng::Log::Warning("The text resource \"lang\" is missing.");
    return;
  }
  try {
    const eng::xml::Node root = eng::xml::Parse(*text);
    const eng::xml::Node* entries = root.Child(lang);
    if (!entries) return;
    for (const eng::xml::Node& node : entries->children) {
      if (node.kind != eng::xml::Node::Kind::Element || node.attributes.empty()) continue;
      // The key is the value of the element's first attribute, whatever that attribute is called,
      // so attribute order matters in the XML. If a key occurs twice, the first entry is kept.
      const std::string& key = node.attributes.front().second;
      if (!langDict.ContainsKey(key)) langDict.Add(key, node.InnerText());
    }
  } catch (const eng::FormatError& e) {
    langDict = eng::Dictionary<std::string, std::string>();
    eng::Log::Warning(std::string("The text resource \"lang\" is not readable XML: ") + e.what());
  }
}

}  // namespace game
