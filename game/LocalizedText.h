#pragma once
// A text bound by key to the localisation table "default", with optional case changes, one
// placeholder replacement, a prefix and a suffix. Every setter raises OnChanged and returns the
// object, so calls chain: LocalizedText("k").Replace("N", "12").ToUpper().
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.h"

namespace game {

class LocalizedText : public std::enable_shared_from_this<LocalizedText> {
 public:
  std::string Key;
  bool Upper = false;
  bool Lower = false;
  bool UpperFirstChar = false;
  std::optional<std::string> Suffix;  // none counts as empty
  std::optional<std::string> Prefix;
  std::optional<std::string> ReplaceTo;
  std::optional<std::string> ReplaceTemplate;  // none or empty: no replacement
  eng::Event<void()> OnChanged;

  explicit LocalizedText(std::string key) : Key(std::move(key)) {}

  LocalizedText& ToUpper();
  LocalizedText& ToLower();
  LocalizedText& ToUpperFirstChar();
  LocalizedText& AddPrefix(std::string prefix);
  LocalizedText& AddSuffix(std::string suffix);
  LocalizedText& Replace(std::string replaceTemplate, std::string replaceTo);

  // The key's text, "\n" pairs as line breaks, then upper, lower, first character, the
  // replacement, and Prefix + text + Suffix.
  [[nodiscard]] std::string GetLocalizedValue() const;
};

}  // namespace game
