/*
 * Stores named properties in a list searched from the front and gives typed access to them.
 * Declare() keeps names unique by reusing an entry that has the name already. The getters and
 * setters go through Find(), which needs both name and kind to match, so a wrong kind is treated
 * like a missing property.
 */
#include "engine/render/Material.h"

#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"

namespace eng {

Material::Property& Material::Declare(std::string name, PropertyType type) {
  for (Property& p : properties_) {
    if (p.name == name) {
      // The entry is rebuilt in place, so it keeps its position and name but loses its old value
      // and may change kind: a float redeclared as a colour no longer answers GetFloat().
      p = Property{std::move(p.name), type, 0.f, Color{}, nullptr};
      return p;
    }
  }
  properties_.push_back(Property{std::move(name), type, 0.f, Color{}, nullptr});
  return properties_.back();
}

Material& Material::DeclareFloat(std::string name, float value) {
  Declare(std::move(name), PropertyType::Float).f = value;
  return *this;
}

Material& Material::DeclareColor(std::string name, Color value) {
  Declare(std::move(name), PropertyType::Color).c = value;
  return *this;
}

Material& Material::DeclareTexture(std::string name, std::shared_ptr<Texture2D> value) {
  Declare(std::move(name), PropertyType::Texture).t = std::move(value);
  return *this;
}

// Checks the name alone, so true does not promise that a getter of a given kind finds it.
bool Material::HasProperty(std::string_view name) const {
  for (const Property& p : properties_)
    if (p.name == name) return true;
  return false;
}

const Material::Property* Material::Find(std::string_view name, PropertyType type, const char* what) const {
  for (const Property& p : properties_)
    if (p.name == name && p.type == type) return &p;
  Log::Warning("Material." + std::string(what) + ": material \"" + this->name() + "\" has no property \"" +
                   std::string(name) + "\" of that kind.",
               this);
  return nullptr;
}

void Material::SetFloat(std::string_view name, float value) {
  // Find() is const so that the getters can share it; the cast only undoes that, as the entry lies
  // in this non-const object's own list.
  if (auto* p = Find(name, PropertyType::Float, "SetFloat")) const_cast<Property*>(p)->f = value;
}

float Material::GetFloat(std::string_view name) const {
  const Property* p = Find(name, PropertyType::Float, "GetFloat");
  return p ? p->f : 0.f;
}

void Material::SetColor(std::string_view name, Color value) {
  if (auto* p = Find(name, PropertyType::Color, "SetColor")) const_cast<Property*>(p)->c = value;
}

Color Material::GetColor(std::string_view name) const {
  const Property* p = Find(name, PropertyType::Color, "GetColor");
  return p ? p->c : Color{};
}

void Material::SetTexture(std::string_view name, std::shared_ptr<Texture2D> value) {
  if (auto* p = Find(name, PropertyType::Texture, "SetTexture"))
    const_cast<Property*>(p)->t = std::move(value);
}

std::shared_ptr<Texture2D> Material::GetTexture(std::string_view name) const {
  const Property* p = Find(name, PropertyType::Texture, "GetTexture");
  return p ? p->t : nullptr;
}

void Material::CopyPropertiesFrom(const Material& other) {
  // Replaces the whole list, so properties declared only here disappear; textures are shared with
  // `other`, not duplicated.
  properties_ = other.properties_;
  mainTexture = other.mainTexture;
  mainTextureOffset = other.mainTextureOffset;
  mainTextureScale = other.mainTextureScale;
}

}  // namespace eng
