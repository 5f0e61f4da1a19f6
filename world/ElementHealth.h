#pragma once
// The floating health-and-shield bar over a creature, a worm or a destroyable (the template
// "GUI/ElementHealth", which its owner copies and parents to itself). For now the values the
// owner gives it and its visibility.
#include <cstdint>

#include "engine/math/Vector3.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Stored.h"
#include "engine/scene/Transform.h"

namespace game {

class EntityController;

class ElementHealth final : public eng::Behaviour {
 public:
  // Size of the bar's rectangles and its local position relative to the owner.
  float width = 0.5f;
  float height = 0.025f;
  float x_offset = 0.f;
  float y_offset = 0.6f;
  float z_offset = 0.f;
  // Show the shield row.
  bool AllowShield = false;
  // Time since the bar was last shown, seconds.
  float visibilityTimer = 0.f;
  ENG_STORED(ElementHealth, eng::Behaviour, width, height, x_offset, y_offset, z_offset, AllowShield,
             visibilityTimer)

  // The owner's object, and the owner component that selects what the bar shows.
  eng::Ref<eng::SceneObject> ParentElement;
  eng::Ref<EntityController> EntityControllerElement;
  // The owner's sprite, or none.
  eng::Ref<eng::SpriteRenderer> ElementSpriteRenderer;

  // Shown: the bar's scale is `maxScale` on all axes; hidden: 0.
  void ChangeVisibility(bool show, float maxScale) {
    const float s = show ? maxScale : 0.f;
    transform()->SetLocalScale({s, s, s});
    ++visibilityChanges;
  }

  int32_t visibilityChanges = 0;
};

}  // namespace game
