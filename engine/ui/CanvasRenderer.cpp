/*
 * Stores a graphic's mesh and colour, and works out a running fade from the clock whenever the
 * colour is read, so no per-frame update is needed.
 */
#include "engine/ui/CanvasRenderer.h"

#include "engine/scene/Time.h"

namespace eng {

void GraphicMesh::AddQuad(Vector3 min, Vector3 max, Color color) {
  vertices.push_back({{min.x, min.y, min.z}, color});
  vertices.push_back({{min.x, max.y, min.z}, color});
  vertices.push_back({{max.x, max.y, min.z}, color});
  vertices.push_back({{max.x, min.y, min.z}, color});
}

Color CanvasRenderer::GetColor() const {
  // A zero duration marks that no fade is running. After a fade ends, the clamp holds the result
  // at color_.
  if (fadeDuration_ <= 0.f) return color_;
  const double elapsed = Time::realtimeSinceStartupAsDouble() - fadeStart_;
  const float t = Mathf::Clamp01(static_cast<float>(elapsed / static_cast<double>(fadeDuration_)));
  return Color::Lerp(fadeFrom_, color_, t);
}

void CanvasRenderer::SetColor(Color color) {
  color_ = color;
  fadeDuration_ = 0.f;
}

void CanvasRenderer::SetAlpha(float alpha) {
  // Reads the colour as faded so far, so setting alpha stops a running fade and freezes its RGB at
  // that moment.
  Color c = GetColor();
  c.a = alpha;
  SetColor(c);
}

void CanvasRenderer::CrossFade(Color target, float duration, bool useRGB, bool useAlpha) {
  // Starting from the present colour lets a new fade interrupt another without a jump.
  const Color now = GetColor();
  Color to = now;
  if (useRGB) {
    to.r = target.r;
    to.g = target.g;
    to.b = target.b;
  }
  if (useAlpha) to.a = target.a;
  if (duration <= 0.f) {
    SetColor(to);
    return;
  }
  fadeFrom_ = now;
  color_ = to;
  fadeStart_ = Time::realtimeSinceStartupAsDouble();
  fadeDuration_ = duration;
}

void CanvasRenderer::Clear() {
  mesh_.Clear();
  hasMesh_ = false;
}

void CanvasRenderer::SetMesh(GraphicMesh mesh) {
  mesh_ = std::move(mesh);
  hasMesh_ = true;
}

}  // namespace eng
