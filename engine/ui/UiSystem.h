#pragma once
// eng::UiSystem: the per-world UI service. It knows the active canvases, the graphics each
// canvas holds, the graphics and layouts waiting for a rebuild, and runs the phase-10 pass:
//   1. root screen-space canvases are placed over their screen or camera view;
//   2. layout groups whose children changed are marked;
//   3. the layout queue, parents first: for each root, the horizontal pass (sizes asked
//      bottom-up, then set top-down), then the vertical pass (see LayoutRebuilder); marks made
//      while it runs are dropped, as the pass itself causes them;
//   4. dirty graphics rebuild their geometry and material;
//   5. draw depths: each renderer of an active, enabled, unculled graphic gets its depth-first
//      index (by sibling order) among its canvas's such graphics, every other one -1; a graphic
//      shown in frame N is thus hit from frame N + 1;
//   6. canvas render orders.
// Made on first use by the UI components.
#include <unordered_map>
#include <vector>

#include "engine/scene/Ref.h"

namespace eng {

class World;
class Canvas;
class Graphic;
class CanvasRenderer;
class RectTransform;
class LayoutGroup;
class SceneObject;

class UiSystem {
 public:
  explicit UiSystem(World& world);
  ~UiSystem();
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  [[nodiscard]] static UiSystem& Of(World& world);
  [[nodiscard]] static UiSystem* Find(World& world);
  // The current world's service; null when there is no world or no service yet.
  [[nodiscard]] static UiSystem* Current();

  // --- canvases ---
  void AddCanvas(Canvas* canvas);
  void RemoveCanvas(Canvas* canvas);
  void ForgetCanvas(Canvas* canvas);
  [[nodiscard]] const std::vector<Canvas*>& canvases() const { return canvases_; }

  // --- graphics per canvas ---
  void Register(Canvas* canvas, Graphic* graphic);
  void Unregister(Canvas* canvas, Graphic* graphic);
  [[nodiscard]] const std::vector<Graphic*>& GraphicsFor(const Canvas* canvas) const;

  // --- rebuild queues ---
  void QueueGraphic(Graphic* graphic);
  // Queues a layout root (see LayoutRebuilder::MarkLayoutForRebuild); ignored while the
  // layout pass runs.
  void QueueLayoutRoot(RectTransform* root);
  [[nodiscard]] bool rebuildingLayout() const { return rebuildingLayout_; }
  void WatchLayoutGroup(LayoutGroup* group);
  void UnwatchLayoutGroup(LayoutGroup* group);

  // The phase-10 pass (also callable by tests between frames).
  void Rebuild();
  [[nodiscard]] int layoutRebuildCount() const { return layoutRebuilds_; }

 private:
  void AssignDepths();
  void DepthWalk(SceneObject* object, int& index);
  void AssignRenderOrders();

  World& world_;
  int hook_ = 0;
  bool rebuildingLayout_ = false;
  int layoutRebuilds_ = 0;
  std::vector<Canvas*> canvases_;  // active and enabled, in the order they came to be so
  std::unordered_map<const Canvas*, std::vector<Graphic*>> registry_;
  std::vector<Ref<Graphic>> graphicQueue_;
  std::vector<Ref<Graphic>> graphicPass_;
  std::vector<Ref<RectTransform>> layoutQueue_;
  std::vector<Ref<RectTransform>> layoutPass_;
  std::vector<LayoutGroup*> groups_;
  std::vector<Ref<CanvasRenderer>> drawn_;
  std::vector<Canvas*> orderScratch_;
};

}  // namespace eng
