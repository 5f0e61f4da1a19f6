/*
 * Draws a weapon's beams as two-point lines from the muzzle effect to a given end, scrolling their
 * texture with each draw, and hides them again.
 */
#include "player/Weapon.h"

#include "engine/physics/EdgeCollider2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Transform.h"

namespace game {

namespace {

void DrawLine(const eng::Ref<eng::LineRenderer>& line, const eng::Ref<eng::SceneObject>& effect,
              eng::Vector3 end) {
  if (line->positionCount() < 2) line->SetPositionCount(2);
  // Without an effect object the line starts at its own object's position.
  line->SetPosition(0, effect ? effect->transform()->position() : line->transform()->position());
  line->SetPosition(1, end);
  line->SetEnabled(true);
}

}  // namespace

void Weapon::DrawBeam(eng::Vector3 pos) {
  if (beam1) {
    DrawLine(beam1, effect, pos);
    RollOffset();
  }
  if (beam2) {
    DrawLine(beam2, effect, pos);
    RollOffset();
  }
}

// Each run covers both lines, and DrawBeam runs it once per line present, so with two lines one
// draw moves a line's own material on by 0.02.
void Weapon::RollOffset() {
  for (const eng::Ref<eng::LineRenderer>* line : {&beam1, &beam2}) {
    if (!*line) continue;
    if (const eng::Ref<eng::Material> m = (*line)->material()) m->mainTextureOffset.x += 0.01f;
    (*line)->sortingOrder = -1;
  }
}

void Weapon::ClearBeam() {
  if (beam1) {
    beam1->SetEnabled(false);
    if (auto edge = beam1->GetComponent<eng::EdgeCollider2D>()) edge->SetEnabled(false);
  }
  if (beam2) beam2->SetEnabled(false);
}

}  // namespace game
