#include "engine/scene/DataAssetRegistry.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/scene/TemplateRegistry.h"

namespace eng {

void SceneRegistry::Register(std::string name, Builder builder) {
  for (auto& e : entries_) {
    if (e.name == name) {
      e.builder = std::move(builder);
      return;
    }
  }
  entries_.push_back({std::move(name), std::move(builder)});
}

bool SceneRegistry::Contains(std::string_view name) const { return Find(name) != nullptr; }

const SceneRegistry::Builder* SceneRegistry::Find(std::string_view name) const {
  for (const auto& e : entries_) {
    if (e.name == name) return &e.builder;
  }
  return nullptr;
}

int SceneRegistry::BuildIndexOf(std::string_view name) const {
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

const std::string& SceneRegistry::NameAt(int buildIndex) const {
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
