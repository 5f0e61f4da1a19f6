#pragma once
// Reading and writing the JSON tables and records of the game's resources.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/FileHelper.h"
#include "core/PathHelper.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/json/RecordJson.h"
#include "engine/platform/Application.h"
#include "engine/platform/Resources.h"

namespace game::detail {

// A shipped table: a missing resource or text that does not parse raises (the build ships it).
template <class T>
std::vector<T> ReadTable(std::string_view resource) {
  const std::optional<std::string> text = eng::Resources::LoadText(resource);
  if (!text) throw eng::InvalidOperation("The table resource \"" + std::string(resource) + "\" is missing.");
  return eng::RecordJson::FromJson<std::vector<T>>(*text);
}

// A per-name record: none, with an error naming the resource, when it is missing or unparsable.
template <class T>
std::optional<T> ReadRecord(std::string_view resource) {
  const std::optional<std::string> text = eng::Resources::LoadText(resource);
  if (!text) {
    eng::Log::Error("The record resource \"" + std::string(resource) + "\" is missing.");
    return std::nullopt;
  }
  try {
    return eng::RecordJson::FromJson<T>(*text);
  } catch (const eng::ArgumentError& e) {
    eng::Log::Error("The record resource \"" + std::string(resource) + "\" does not parse: " + e.what());
    return std::nullopt;
  }
}

// Indented JSON of a table or record, written atomically.
template <class T>
void WriteIndented(const std::string& path, const T& value) {
  vexa::FileHelper::WriteAllText(path, eng::RecordJson::ToJson(value, true));
}

// A remote table stored as documents folder + "/" + fileName, only when it parses to a
// non-empty table and the file is absent. Any text ends in a written file or in nothing.
template <class T>
void StoreTableIfAbsent(const std::optional<std::string>& text, std::string_view fileName) {
  if (!text) return;
  std::vector<T> rows;
  try {
    rows = eng::RecordJson::FromJson<std::vector<T>>(*text);
  } catch (const eng::ArgumentError&) {
    return;  // not a table
  }
  if (rows.empty()) return;
  const std::string path = vexa::PathHelper::Documents() + "/" + std::string(fileName);
  std::error_code error;
  if (std::filesystem::exists(path, error) || error) return;
  try {
    WriteIndented(path, rows);
  } catch (const std::exception& e) {
    eng::Log::Warning("\"" + std::string(fileName) + "\" was not stored: " + e.what());
  }
}

// The project's data path followed by a relative path ("/Resources/Settings/Variables.json").
inline std::string UnderDataPath(std::string_view relative) {
  return eng::Application::dataPath() + std::string(relative);
}

}  // namespace game::detail
