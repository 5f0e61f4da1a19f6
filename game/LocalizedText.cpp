/*
 * Builds a display string from a localisation key and a set of stored options. The setters only
 * record an option and raise OnChanged; no text is built until GetLocalizedValue runs, so a
 * listener reads the new value from there, after the option is in place.
 */
#include "game/LocalizedText.h"

#include "core/Extensions/StringExtension.h"
#include "engine/text/CaseMap.h"
#include "engine/text/Strings.h"
#include "game/LanguageController.h"

namespace game {

LocalizedText& LocalizedText::ToUpper() {
  Upper = true;
  OnChanged.Raise();
  return *this;
}

LocalizedText& LocalizedText::ToLower() {
  Lower = true;
  OnChanged.Raise();
  return *this;
}

LocalizedText& LocalizedText::ToUpperFirstChar() {
  UpperFirstChar = true;
  OnChanged.Raise();
  return *this;
}

LocalizedText& LocalizedText::AddPrefix(std::string prefix) {
  Prefix = std::move(prefix);
  OnChanged.Raise();
  return *this;
}

LocalizedText& LocalizedText::AddSuffix(std::string suffix) {
  Suffix = std::move(suffix);
  OnChanged.Raise();
  return *this;
}

LocalizedText& LocalizedText::Replace(std::string replaceTemplate, std::string replaceTo) {
  ReplaceTemplate = std::move(replaceTemplate);
  ReplaceTo = std::move(replaceTo);
  OnChanged.Raise();
  return *this;
}

// Looks the key up anew on each call, so a changed language shows without rebinding. If both Upper
// and Lower are set, Lower runs last and wins.
std::string LocalizedText::GetLocalizedValue() const {
  std::string text = LanguageController::GetStringForKey(Key);
  if (Upper) text = eng::text::ToUpperInvariant(text);
  if (Lower) text = eng::text::ToLowerInvariant(text);
  if (UpperFirstChar) text = vexa::StringExtension::ToUpperFirstChar(text);
  // The template is matched after the case changes, and the inserted value keeps its own case.
  if (ReplaceTemplate && !ReplaceTemplate->empty()) {
    text = eng::text::Replace(text, *ReplaceTemplate, ReplaceTo.value_or(""));
  }
  return Prefix.value_or("") + text + Suffix.value_or("");
}

}  // namespace game
