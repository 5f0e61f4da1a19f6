#pragma once
// eng::Material: the values a renderer draws with (recorded, never drawn): properties by name
// of three kinds (float, colour, texture) that its shader declares, plus the main texture and
// its offset. A data asset, so renderers share it by handle; Renderer::materials() hands out
// per-renderer instances. Writing or reading a property the material does not declare logs a
// warning and changes nothing; the read gives the kind's default (0, clear, none).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/scene/DataAsset.h"

namespace eng {

class Texture2D;

class Material final : public DataAsset {
 public:
  enum class PropertyType { Float, Color, Texture };

  Material() = default;

  // The shader's properties (the definition of a material); declaring one again resets it.
  Material& DeclareFloat(std::string name, float value = 0.f);
  Material& DeclareColor(std::string name, Color value = Color(1.f, 1.f, 1.f, 1.f));
  Material& DeclareTexture(std::string name, std::shared_ptr<Texture2D> value = nullptr);
  [[nodiscard]] bool HasProperty(std::string_view name) const;

  void SetFloat(std::string_view name, float value);
  [[nodiscard]] float GetFloat(std::string_view name) const;
  void SetColor(std::string_view name, Color value);
  [[nodiscard]] Color GetColor(std::string_view name) const;
  void SetTexture(std::string_view name, std::shared_ptr<Texture2D> value);
  [[nodiscard]] std::shared_ptr<Texture2D> GetTexture(std::string_view name) const;

  std::shared_ptr<Texture2D> mainTexture;
  Vector2 mainTextureOffset{};
  Vector2 mainTextureScale{1.f, 1.f};

  // Takes every property, the main texture and its offset and scale of `other` (not its name).
  void CopyPropertiesFrom(const Material& other);

 private:
  struct Property {
    std::string name;
    PropertyType type = PropertyType::Float;
    float f = 0.f;
    Color c{};
    std::shared_ptr<Texture2D> t;
  };

  Property& Declare(std::string name, PropertyType type);
  [[nodiscard]] const Property* Find(std::string_view name, PropertyType type, const char* what) const;

  std::vector<Property> properties_;
};

}  // namespace eng
