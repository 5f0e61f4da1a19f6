#pragma once
// eng::CanvasRenderer: what a graphic hands to its canvas to draw (recorded, never drawn): a
// colour (the target of cross-fades), whether it is culled, the mesh it was last given and its
// draw depth. The depth is assigned at phase 10 (see UiSystem): the graphic's depth-first
// index among its canvas's active, enabled, unculled graphics, -1 otherwise.
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace eng {

// The geometry a graphic produces for its canvas: one quad per rectangle it fills.
struct GraphicMesh {
  struct Vertex {
    Vector3 position;
    Color color;
  };
  std::vector<Vertex> vertices;
  void Clear() { vertices.clear(); }
  void AddQuad(Vector3 min, Vector3 max, Color color);
};

class CanvasRenderer final : public Component {
 public:
  [[nodiscard]] bool cull() const { return cull_; }
  void SetCull(bool value) { cull_ = value; }
  [[nodiscard]] int absoluteDepth() const { return absoluteDepth_; }

  // The colour now: on its way from the start to the target of a running cross-fade (on
  // real time), else the last colour set.
  [[nodiscard]] Color GetColor() const;
  void SetColor(Color color);
  [[nodiscard]] float GetAlpha() const { return GetColor().a; }
  void SetAlpha(float alpha);
  // Fades from the current colour to `target` over `duration` seconds of real time
  // (at once for 0 or less). Only the channels asked for change.
  void CrossFade(Color target, float duration, bool useRGB, bool useAlpha);

  // Drops the mesh: nothing of this renderer is drawn until a graphic sets one again.
  void Clear();
  void SetMesh(GraphicMesh mesh);
  [[nodiscard]] const GraphicMesh& mesh() const { return mesh_; }
  [[nodiscard]] bool hasMesh() const { return hasMesh_; }

 private:
  friend class UiSystem;

  Color color_ = Color::white;
  Color fadeFrom_ = Color::white;
  double fadeStart_ = 0.0;
  float fadeDuration_ = 0.f;
  GraphicMesh mesh_;
  int absoluteDepth_ = -1;
  bool cull_ = false;
  bool hasMesh_ = false;
};

}  // namespace eng
