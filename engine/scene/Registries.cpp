/*
 * Looks up builders and factories by scanning a list of entries for an exact name or path match.
 * Registering a known key swaps the stored function in place, so an entry keeps its position;
 * scenes add one restriction, that a name held by a file scene cannot be taken over. Templates
 * have a second tier: Resolve falls back to a source function and remembers its answers apart from
 * the registered entries.
 */
#include "engine/core/Log.h"
#include "engine/scene/DataAssetRegistry.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/scene/TemplateRegistry.h"

namespace eng {

void SceneRegistry::Register(std::string name, Builder builder) {
  for (auto& e : entries_) {
    if (e.name == name) {
      // A non-empty check is what marks an entry as a file scene, here and in IsFile, so a file
      // registered with an empty check would count as a C++ builder.
      if (e.check) {
        Log::Error("Scene '" + name +
                   "' has a scene file: its C++ builder is refused (one source per scene).");
        return;
      }
      e.builder = std::move(builder);
      return;
    }
  }
  // The position in the list is the build index, so the third distinct name gets index 2. Removing
  // or reordering entries would change the indices of later scenes.
  entries_.push_back({std::move(name), std::move(builder), {}});
}

bool SceneRegistry::RegisterFile(std::string name, std::function<bool()> check, Builder builder) {
  // Any entry under this name blocks the file, even an earlier file scene; nothing is replaced on
  // this path.
  if (const Entry* e = FindEntry(name)) {
    Log::Error("Scene '" + name +
               "' has a C++ builder and a scene file: the file is refused (one source per scene).");
    (void)e;
    return false;
  }
  entries_.push_back({std::move(name), std::move(builder), std::move(check)});
  return true;
}

// The result points into a vector, so a later registration that appends can leave it dangling; use
// it before registering more.
const SceneRegistry::Entry* SceneRegistry::FindEntry(std::string_view name) const {
  for (const auto& e : entries_) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

bool SceneRegistry::Check(std::string_view name) const {
  const Entry* e = FindEntry(name);
  // The check runs anew on each call, so its answer may change between loads. An unknown name
  // gives false.
  return e && (!e->check || e->check());
}

bool SceneRegistry::IsFile(std::string_view name) const {
  const Entry* e = FindEntry(name);
  return e && e->check;
}

bool SceneRegistry::Contains(std::string_view name) const { return Find(name) != nullptr; }

const SceneRegistry::Builder* SceneRegistry::Find(std::string_view name) const {
  const Entry* e = FindEntry(name);
  return e ? &e->builder : nullptr;
}

int SceneRegistry::BuildIndexOf(std::string_view name) const {
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

const std::string& SceneRegistry::NameAt(int buildIndex) const {
  // Being static, the empty string outlives the call, which returning a reference requires.
  static const std::string none;
  if (buildIndex < 0 || buildIndex >= count()) return none;
  return entries_[static_cast<size_t>(buildIndex)].name;
}

void TemplateRegistry::Register(std::string path, Builder builder) {
  for (auto& e : entries_) {
    if (e.path == path) {
      e.builder = std::move(builder);
      return;
    }
  }
  entries_.push_back({std::move(path), std::move(builder)});
}

bool TemplateRegistry::Contains(std::string_view path) const { return Find(path) != nullptr; }

const TemplateRegistry::Builder* TemplateRegistry::Find(std::string_view path) const {
  for (const auto& e : entries_) {
    if (e.path == path) return &e.builder;
  }
  return nullptr;
}

// Registered builders win over sourced ones, even when registered after the path was first
// sourced.
const TemplateRegistry::Builder* TemplateRegistry::Resolve(std::string_view path) {
  if (const Builder* b = Find(path)) return b;
  for (const auto& e : sourced_) {
    // An entry with an empty builder records that the source had nothing for this path; it gives
    // null without asking the source again.
    if (e.path == path) return e.builder ? &e.builder : nullptr;
  }
  if (!source_) return nullptr;
  Builder b = source_(path);
  sourced_.push_back({std::string(path), std::move(b)});
  return sourced_.back().builder ? &sourced_.back().builder : nullptr;
}

// Lists registered paths alone; those obtained through the source are left out.
std::vector<std::string> TemplateRegistry::Paths() const {
  std::vector<std::string> out;
  for (const auto& e : entries_) out.push_back(e.path);
  return out;
}

void DataAssetRegistry::Register(std::string name, Factory factory) {
  for (auto& e : entries_) {
    if (e.name == name) {
      e.factory = std::move(factory);
      return;
    }
  }
  entries_.push_back({std::move(name), std::move(factory)});
}

bool DataAssetRegistry::Contains(std::string_view name) const { return Find(name) != nullptr; }

const DataAssetRegistry::Factory* DataAssetRegistry::Find(std::string_view name) const {
  for (const auto& e : entries_) {
    if (e.name == name) return &e.factory;
  }
  return nullptr;
}

}  // namespace eng
