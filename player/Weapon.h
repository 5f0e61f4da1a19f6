#pragma once
// One entry of the ship's weapon list (Duze::WeaponList), all set on the ship's template.
#include "engine/content/HandleType.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/meta/Describer.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "player/Weapons.h"

namespace game {

struct Weapon {
  Weapons id = Weapons::UnEquipped;
  // The gun model on the ship, shown only while this weapon is the current one.
  eng::Ref<eng::SceneObject> weapon;
  // Muzzle effects (with a particle system); the normal one's position starts the beam lines.
  eng::Ref<eng::SceneObject> effect;
  eng::Ref<eng::SceneObject> alternateEffect;
  // Beam lines drawn from `effect` to the beam end; either may be absent.
  eng::Ref<eng::LineRenderer> beam1;
  eng::Ref<eng::LineRenderer> beam2;
  float Consumption = 0.f;
  // Bolt templates of the normal and the alternate version.
  eng::Ref<eng::SceneObject> bullet;
  eng::Ref<eng::SceneObject> alternateBullet;
  eng::Sprite icon;
  eng::Color iconBgColor{};
  eng::Ref<eng::Material> outlineEffect;
  // Gun model of the alternate version (the laser entry's spider-drone gun).
  eng::Ref<eng::SceneObject> alternate;
  bool isUsingAlternateVersion = false;

  // Draws the beam lines from the effect to `pos` and rolls their texture.
  void DrawBeam(eng::Vector3 pos);
  // Hides the beam lines (and the first line's edge collider).
  void ClearBeam();
  // Moves each line's texture on by 0.01 and draws it behind the ship.
  void RollOffset();

  void RemapRefs(const eng::RefRemap& remap) {
    weapon.Remap(remap);
    effect.Remap(remap);
    alternateEffect.Remap(remap);
    beam1.Remap(remap);
    beam2.Remap(remap);
    bullet.Remap(remap);
    alternateBullet.Remap(remap);
    alternate.Remap(remap);
  }

  static void DescribeType(eng::meta::Describer<Weapon>& d) {
    d.Name("Weapon")
        .ENG_FIELD(id)
        .ENG_FIELD(weapon)
        .ENG_FIELD(effect)
        .ENG_FIELD(alternateEffect)
        .ENG_FIELD(beam1)
        .ENG_FIELD(beam2)
        .ENG_FIELD(Consumption)
        .ENG_FIELD(bullet)
        .ENG_FIELD(alternateBullet)
        .ENG_FIELD(icon)
        .ENG_FIELD(iconBgColor)
        .ENG_FIELD(outlineEffect)
        .ENG_FIELD(alternate)
        .ENG_FIELD(isUsingAlternateVersion);
  }
};

}  // namespace game
