/*
 * Tests two rectangles for overlap, shifts or sets single edges, and draws random points. The edge
 * functions take their rectangle by value and change that copy, so the caller's stays as it was.
 */
#include "core/Extensions/RectExtension.h"

#include "engine/math/Random.h"

namespace vexa::Extensions::RectExtension {

bool Intersect(const eng::Rect& rectA, const eng::Rect& rectB) {
  // Both axes must overlap. Widths 4 and 2 reach 3 between centres, so an x distance of 2.5 passes
  // and 3 does not.
  return eng::Mathf::Abs(rectA.x - rectB.x) < eng::Mathf::Abs(rectA.width + rectB.width) * 0.5f &&
         eng::Mathf::Abs(rectA.y - rectB.y) < eng::Mathf::Abs(rectA.height + rectB.height) * 0.5f;
}

eng::Rect AddXMin(eng::Rect r, float x) {
  r.SetXMin(r.xMin() + x);
  return r;
}
eng::Rect AddXMax(eng::Rect r, float x) {
  r.SetXMax(r.xMax() + x);
  return r;
}
eng::Rect AddYMin(eng::Rect r, float y) {
  r.SetYMin(r.yMin() + y);
  return r;
}
eng::Rect AddYMax(eng::Rect r, float y) {
  r.SetYMax(r.yMax() + y);
  return r;
}
eng::Rect SetXMin(eng::Rect r, float x) {
  r.SetXMin(x);
  return r;
}
eng::Rect SetXMax(eng::Rect r, float x) {
  r.SetXMax(x);
  return r;
}
eng::Rect SetYMin(eng::Rect r, float y) {
  r.SetYMin(y);
  return r;
}
eng::Rect SetYMax(eng::Rect r, float y) {
  r.SetYMax(y);
  return r;
}

eng::Vector2 RandomV2(const eng::Rect& r) {
  // x takes the first draw and y the second; swapping them changes the points a given sequence
  // yields.
  const float x = eng::Random::Shared().Range(r.x, r.x + r.width);
  const float y = eng::Random::Shared().Range(r.y, r.y + r.height);
  return {x, y};
}

eng::Vector3 RandomV3(const eng::Rect& r) {
  const eng::Vector2 p = RandomV2(r);
  return {p.x, p.y, 0.f};
}

}  // namespace vexa::Extensions::RectExtension
