/*
 * Keeps typed preferences in an ordered map and mirrors them in a JSON file. Reads and changes
 * pass through EnsureLoaded, which loads the file on first use and again when the folder changes.
 * A change to the map sets dirty_, and a successful write or a fresh load clears it. Writing goes
 * to loadedFrom_, the file the values belong to, even if the folder has moved since. The
 * PlayerPrefs functions forward to the store of the current PlatformServices.
 */
#include "engine/platform/PrefsStore.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/DataFile.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/PlayerPrefs.h"

namespace eng {

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// Floats keep their exact value; the non-finite ones, which JSON lacks, are written as text.
Json FloatToJson(float f) {
  if (std::isnan(f)) return "NaN";
  if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
  // A double holds any finite float exactly, so the cast back in FloatFromJson gives the same
  // float.
  return static_cast<double>(f);
}

// Returns false and leaves out untouched when the value is neither a number nor one of the three
// texts FloatToJson writes.
bool FloatFromJson(const Json& j, float& out) {
  if (j.is_number()) {
    out = static_cast<float>(j.get<double>());
    return true;
  }
  if (j.is_string()) {
    const auto& s = j.get_ref<const std::string&>();
    if (s == "NaN")
      out = std::numeric_limits<float>::quiet_NaN();
    else if (s == "Infinity")
      out = std::numeric_limits<float>::infinity();
    else if (s == "-Infinity")
      out = -std::numeric_limits<float>::infinity();
    else
      return false;
    return true;
  }
  return false;
}

}  // namespace

PrefsStore::PrefsStore(std::function<std::string()> folder) : folder_(std::move(folder)) {}

fs::path PrefsStore::filePath() const { return fs::path(folder_()) / kFileName; }

void PrefsStore::EnsureLoaded() {
  const fs::path file = filePath();
  if (loaded_ && file == loadedFrom_) return;
  // Must run before Load, which clears values_ and points loadedFrom_ at the new file.
  if (loaded_ && dirty_) Write();  // the data folder moved: keep what was set under the old one
  Load(file);
}

// The state is set before the file is read, so a file that is missing or fails to load still
// counts as loaded and is not tried again on the next access.
void PrefsStore::Load(const fs::path& file) {
  values_.clear();
  dirty_ = false;
  loaded_ = true;
  loadedFrom_ = file;
  DataFile::SweepOnce(file.parent_path().generic_string());
  bool skipped = false;
  const DataFile::Verdict verdict =
      DataFile::Load(file.generic_string(), [&](std::span<const uint8_t> bytes) {
        // The final false turns parse exceptions off; bad text gives a discarded value, which the
        // next check refuses.
        const Json root = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
        if (root.is_discarded() || !root.is_object() || !root.contains("entries") ||
            !root["entries"].is_object())
          return false;
        for (const auto& [key, entry] : root["entries"].items()) {
          // An entry is an object whose single member names the type, such as {"int": 5}. One bad
          // entry is skipped and the rest still load.
          if (!entry.is_object() || entry.size() != 1) {
            skipped = true;
            continue;
          }
          if (auto it = entry.find("int"); it != entry.end() && it->is_number_integer()) {
            const auto v = it->get<int64_t>();
            // Checked at 64 bits before narrowing: 3000000000 is above INT32_MAX, so that entry
            // drops through to the skipped mark below.
            if (v >= INT32_MIN && v <= INT32_MAX) {
              values_[key] = static_cast<int32_t>(v);
              continue;
            }
          } else if (auto f = entry.find("float"); f != entry.end()) {
            float value = 0.f;
            if (FloatFromJson(*f, value)) {
              values_[key] = value;
              continue;
            }
          } else if (auto str = entry.find("string"); str != entry.end() && str->is_string()) {
            values_[key] = str->get<std::string>();
            continue;
          }
          skipped = true;
        }
        return true;
      });
  if (!verdict.Loaded()) values_.clear();  // a parse that failed part-way keeps nothing
  if (verdict.kind == DataFile::Verdict::Kind::Unreadable)
    Log::Error("PlayerPrefs: " + verdict.message + "; starting with no preferences");
  else if (verdict.kind == DataFile::Verdict::Kind::Corrupt)
    Log::Warning("PlayerPrefs: " + verdict.message + "; starting with no preferences");
  if (skipped) Log::Warning("PlayerPrefs: skipped unreadable entries in " + file.generic_string());
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) {
  EnsureLoaded();
  auto it = values_.find(key);
  // A key stored as another type counts as missing here; nothing is converted.
  if (it == values_.end() || !std::holds_alternative<std::string>(it->second))
    return std::string(defaultValue);
  return std::get<std::string>(it->second);
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) {
  EnsureLoaded();
  auto it = values_.find(key);
  if (it == values_.end() || !std::holds_alternative<float>(it->second)) return defaultValue;
  return std::get<float>(it->second);
}

int32_t PrefsStore::GetInt(std::string_view key, int32_t defaultValue) {
  EnsureLoaded();
  auto it = values_.find(key);
  if (it == values_.end() || !std::holds_alternative<int32_t>(it->second)) return defaultValue;
  return std::get<int32_t>(it->second);
}

void PrefsStore::SetString(std::string_view key, std::string_view value) {
  EnsureLoaded();
  // Replaces the old value whatever its type, so a key that held an int holds a string from now
  // on.
  values_.insert_or_assign(std::string(key), Value(std::string(value)));
  dirty_ = true;
}

void PrefsStore::SetFloat(std::string_view key, float value) {
  EnsureLoaded();
  values_.insert_or_assign(std::string(key), Value(value));
  dirty_ = true;
}

void PrefsStore::SetInt(std::string_view key, int32_t value) {
  EnsureLoaded();
  values_.insert_or_assign(std::string(key), Value(value));
  dirty_ = true;
}

// Ignores the type, so this can be true for a key whose getter of another type still returns the
// default.
bool PrefsStore::HasKey(std::string_view key) {
  EnsureLoaded();
  return values_.find(key) != values_.end();
}

void PrefsStore::DeleteKey(std::string_view key) {
  EnsureLoaded();
  // Deleting an absent key leaves dirty_ alone, so it does not cause a write at Flush.
  if (auto it = values_.find(key); it != values_.end()) {
    values_.erase(it);
    dirty_ = true;
  }
}

void PrefsStore::DeleteAll() {
  EnsureLoaded();
  values_.clear();
  dirty_ = true;
}

// Writes even when nothing has changed. EnsureLoaded comes first so that loadedFrom_ names a file
// and values_ holds its content; otherwise an early Save would write an empty set.
void PrefsStore::Save() {
  EnsureLoaded();
  Write();
}

// Stops exceptions here, so a failed save does not interrupt the caller or the load that follows a
// folder change.
void PrefsStore::Write() {
  try {
    WriteFile();
  } catch (const std::exception& e) {
    Log::Error("PlayerPrefs: could not write " + loadedFrom_.generic_string() + " (" + e.what() + ")");
  }
}

// The early returns leave dirty_ set, so a later Flush tries the write again.
void PrefsStore::WriteFile() {
  Json entries = Json::object();
  for (const auto& [key, value] : values_) {
    // The member name records the type, which lets Load tell an int 5 from a float 5.
    if (const auto* i = std::get_if<int32_t>(&value))
      entries[key] = {{"int", *i}};
    else if (const auto* f = std::get_if<float>(&value))
      entries[key] = {{"float", FloatToJson(*f)}};
    else
      entries[key] = {{"string", std::get<std::string>(value)}};
  }
  const Json root = {{"entries", entries}};
  // Invalid UTF-8 in a value is replaced rather than aborting the whole save.
  const std::string text = root.dump(1, '\t', false, Json::error_handler_t::replace);
  const std::string file = loadedFrom_.generic_string();
  if (std::optional<std::string> why = DataFile::RefusedBecause(file)) {
    Log::Error("PlayerPrefs: " + file + " is not saved over (" + *why + "); the file is kept as it is");
    return;
  }
  std::error_code ec;
  // The error code is not examined; the result of Replace decides whether the save succeeded.
  fs::create_directories(loadedFrom_.parent_path(), ec);
  if (const int err = DataFile::Replace(file, text)) {
    Log::Error("PlayerPrefs: could not write " + file + " (" + DataFile::Describe(err) + ")");
    return;
  }
  dirty_ = false;
}

// Skips EnsureLoaded on purpose: a store that was never used has nothing to save, so shutdown does
// not read the file. Pending changes go to the file they were loaded from.
void PrefsStore::Flush() {
  if (loaded_ && dirty_) Write();
}

// ---- PlayerPrefs facade ----

namespace {
PrefsStore& Store() { return PlatformServices::Current().prefs(); }
}  // namespace

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  return Store().GetString(key, defaultValue);
}
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
  return Store().GetFloat(key, defaultValue);
}
int32_t PlayerPrefs::GetInt(std::string_view key, int32_t defaultValue) {
  return Store().GetInt(key, defaultValue);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
void PlayerPrefs::SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
void PlayerPrefs::SetInt(std::string_view key, int32_t value) { Store().SetInt(key, value); }
bool PlayerPrefs::HasKey(std::string_view key) { return Store().HasKey(key); }
void PlayerPrefs::DeleteKey(std::string_view key) { Store().DeleteKey(key); }
void PlayerPrefs::DeleteAll() { Store().DeleteAll(); }
void PlayerPrefs::Save() { Store().Save(); }

}  // namespace eng
