#pragma once
// eng::Localisation: the string tables of one world. Content:
//   Localization/Locales            [{"code": "en", "name": "English"}, ...] in display order
//   Localization/<table>_<code>     {"key": "text", ...}
// The selected locale is kept in the player preferences under kSelectedLocaleKey; the first
// start takes the system language when it is listed, else "en". A look-up gives the selected
// locale's text, else the "en" text, else the key itself with one warning per key.
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Event.h"

namespace eng {

class World;

struct Locale {
  std::string code;
  std::string name;  // in the language itself: "English", "Magyar"
  friend bool operator==(const Locale&, const Locale&) = default;
};

class Localisation {
 public:
  static constexpr const char* kSelectedLocaleKey = "Localization.SelectedLocale";
  static constexpr const char* kFallbackLocale = "en";

  explicit Localisation(World& world);

  [[nodiscard]] static Localisation& Of(World& world);
  [[nodiscard]] static Localisation& Current();

  // The locales of the content, in order.
  [[nodiscard]] const std::vector<Locale>& locales();
  [[nodiscard]] const Locale& selectedLocale();
  // Selects a listed locale by code (an unknown code is refused with a warning), remembers it
  // and raises selectedLocaleChanged after the change; selecting the current one does nothing.
  void SetSelectedLocale(std::string_view code);

  // Raised after the selected locale changed, with the new one.
  Event<void(const Locale&)> selectedLocaleChanged;

  [[nodiscard]] std::string GetString(std::string_view table, std::string_view key);

 private:
  using Table = std::unordered_map<std::string, std::string>;
  const Table& TableOf(std::string_view table, std::string_view code);
  void EnsureSelected();

  World& world_;
  bool localesLoaded_ = false;
  std::vector<Locale> locales_;
  int selected_ = -1;
  std::unordered_map<std::string, Table> tables_;  // "<table>_<code>"
  std::unordered_set<std::string> warned_;
};

}  // namespace eng
