/*
 * Finds texts by table and key for one world, loading the locale list, the selection and each
 * table on first use and keeping them in the object. GetString drives this: it has EnsureSelected
 * settle the locale, then asks TableOf for that locale's table and, if the key is not there, for
 * the fallback's. SetSelectedLocale changes the selection later and raises the event. Nothing here
 * takes a lock, so one instance must not be used from two threads at once.
 */
#include "engine/localisation/Localisation.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Resources.h"
#include "engine/scene/World.h"

namespace eng {

namespace {
using Json = nlohmann::json;

Json ParseResource(std::string_view path) {
  const std::optional<std::string> text = Resources::LoadText(path);
  // A resource that is absent gives null JSON silently, a malformed one gives it with an error;
  // callers check for an array or object and so treat both as empty.
  if (!text) return Json();
  Json j = Json::parse(*text, nullptr, false);
  if (j.is_discarded()) {
    Log::Error("The localisation resource \"" + std::string(path) + "\" is not valid JSON.");
    return Json();
  }
  return j;
}
}  // namespace

Localisation::Localisation(World& world) : world_(world) {}

Localisation& Localisation::Of(World& world) { return world.Service<Localisation>(); }

Localisation& Localisation::Current() { return World::Require().Service<Localisation>(); }

const std::vector<Locale>& Localisation::locales() {
  if (!localesLoaded_) {
    // Set before loading, so a list that fails to load is not tried again on each call.
    localesLoaded_ = true;
    const Json list = ParseResource("Localization/Locales");
    if (list.is_array()) {
      for (const Json& item : list) {
        // The null default makes one test cover both an absent code and one that is not a string;
        // such items are skipped.
        if (item.is_object() && item.value("code", Json()).is_string()) {
          locales_.push_back({item["code"].get<std::string>(), item.value("name", std::string())});
        }
      }
    }
    // Keeps the list non-empty, which makes index 0 in EnsureSelected valid.
    if (locales_.empty()) locales_.push_back({kFallbackLocale, "English"});
  }
  return locales_;
}

void Localisation::EnsureSelected() {
  if (selected_ >= 0) return;
  const auto& list = locales();
  const auto indexOf = [&list](std::string_view code) {
    for (size_t i = 0; i < list.size(); ++i) {
      if (list[i].code == code) return static_cast<int>(i);
    }
    return -1;
  };
  int index = -1;
  if (PlayerPrefs::HasKey(kSelectedLocaleKey)) index = indexOf(PlayerPrefs::GetString(kSelectedLocaleKey));
  // Each step runs only if the one before found nothing: with "fr" saved but no longer listed and
  // a system language of "hu" that is listed, "hu" is chosen.
  if (index < 0) index = indexOf(world_.platform().application().systemLanguage());
  if (index < 0) index = indexOf(kFallbackLocale);
  selected_ = index < 0 ? 0 : index;
  // Saved even when it came from the system language, so a later change of that language does not
  // alter the selection while this locale stays listed.
  PlayerPrefs::SetString(kSelectedLocaleKey, list[static_cast<size_t>(selected_)].code);
}

const Locale& Localisation::selectedLocale() {
  EnsureSelected();
  return locales_[static_cast<size_t>(selected_)];
}

void Localisation::SetSelectedLocale(std::string_view code) {
  EnsureSelected();
  for (size_t i = 0; i < locales_.size(); ++i) {
    if (locales_[i].code != code) continue;
    if (static_cast<int>(i) == selected_) return;
    // Selection and preference change before the event, so a handler calling GetString already
    // gets the new locale's texts.
    selected_ = static_cast<int>(i);
    PlayerPrefs::SetString(kSelectedLocaleKey, locales_[i].code);
    const Locale chosen = locales_[i];
    selectedLocaleChanged.Raise(chosen);
    return;
  }
  Log::Warning("Unknown locale \"" + std::string(code) + "\": the selection stays.");
}

const Localisation::Table& Localisation::TableOf(std::string_view table, std::string_view code) {
  std::string name = std::string(table) + "_" + std::string(code);
  auto it = tables_.find(name);
  if (it != tables_.end()) return it->second;
  Table entries;
  const Json j = ParseResource("Localization/" + name);
  if (j.is_object()) {
    for (const auto& [key, value] : j.items()) {
      if (value.is_string()) entries.emplace(key, value.get<std::string>());
    }
  }
  // Empty tables are cached too, so an absent or malformed resource is tried once. References to
  // unordered_map elements survive later insertions, which GetString relies on when it loads the
  // fallback while holding the selected table.
  return tables_.emplace(std::move(name), std::move(entries)).first->second;
}

std::string Localisation::GetString(std::string_view table, std::string_view key) {
  const std::string k(key);
  const Table& selected = TableOf(table, selectedLocale().code);
  if (auto it = selected.find(k); it != selected.end()) return it->second;
  const Table& fallback = TableOf(table, kFallbackLocale);
  if (auto it = fallback.find(k); it != fallback.end()) return it->second;
  if (warned_.insert(std::string(table) + "/" + k).second) {
    Log::Warning("No text for the key \"" + k + "\" in the table \"" + std::string(table) + "\".");
  }
  return k;
}

}  // namespace eng
