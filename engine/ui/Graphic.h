#pragma once
// eng::Graphic: the base of what a canvas draws (images, texts, invisible hit areas). A
// graphic has a colour, takes part in hit tests while `raycastTarget` is set, registers under
// its nearest canvas while it is active and enabled (GraphicRegistry), and hands its mesh to
// its CanvasRenderer when rebuilt. Its draw depth is the renderer's (see CanvasRenderer).
//
// Colour cross-fades run on real time on the renderer's colour, which multiplies the
// graphic's own colour; they go on at time scale 0.
#include "engine/math/Color.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/UiBehaviour.h"

namespace eng {

class Canvas;
class Camera;

// What a rebuild pass asks of a graphic.
enum class CanvasUpdate : int { Prelayout = 0, Layout = 1, PostLayout = 2, PreRender = 3, LatePreRender = 4 };

class Graphic : public UiBehaviour {
 public:
  using RequiredComponents = Requires<RectTransform, CanvasRenderer>;

  [[nodiscard]] Color color() const { return color_; }
  virtual void SetColor(Color color);
  [[nodiscard]] bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool value) { raycastTarget_ = value; }

  // The renderer's depth: -1 when not drawn.
  [[nodiscard]] int depth() const;
  // The nearest active, enabled canvas (looked up again after a hierarchy or canvas change).
  [[nodiscard]] Canvas* canvas() const;
  [[nodiscard]] CanvasRenderer* canvasRenderer() const;

  // Whether a point hitting the rectangle hits this graphic: by default, unless a UI group on
  // the way up (to one that ignores its parents) blocks hit tests.
  [[nodiscard]] virtual bool Raycast(Vector2 screenPoint, const Camera* eventCamera) const;

  void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB = true);
  void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);

  // Marks the graphic for the next rebuild (phase 10); layout dirt also marks its layout.
  virtual void SetAllDirty();
  virtual void SetLayoutDirty();
  virtual void SetVerticesDirty();
  virtual void SetMaterialDirty();
  // The phase-10 pass: geometry and material updates of a dirty graphic.
  virtual void Rebuild(CanvasUpdate update);
  [[nodiscard]] int rebuildCount() const { return rebuildCount_; }

  ENG_STORED(Graphic, color_, raycastTarget_)

 protected:
  Graphic() = default;

  virtual void UpdateGeometry();
  virtual void UpdateMaterial() {}
  // The graphic's quads; by default one quad over its rectangle in its colour.
  virtual void OnPopulateMesh(GraphicMesh& mesh);

  void OnActivated() override;
  void OnDeactivated() override;
  void OnBeforeParentChanged() override;
  void OnParentChanged() override;
  void OnCanvasParentChanged() override;
  void OnRectTransformDimensionsChange() override;

  // Registration under the current canvas (what enabling does).
  void RegisterUnderCanvas();
  void UnregisterFromCanvas();

 private:
  friend class UiSystem;
  friend struct GraphicRegistry;

  Color color_ = Color::white;
  bool raycastTarget_ = true;
  mutable Ref<Canvas> canvas_;
  mutable bool canvasKnown_ = false;
  mutable Ref<CanvasRenderer> renderer_;
  Canvas* registeredUnder_ = nullptr;
  bool verticesDirty_ = false;
  bool materialDirty_ = false;
  bool queued_ = false;
  int rebuildCount_ = 0;
};

// The graphics each canvas holds, for hit tests: a graphic is listed under its canvas while
// it is active and enabled, in the order it got there. A graphic is listed under one canvas
// at a time; it leaves the list when it is disabled, deactivated or destroyed.
struct GraphicRegistry {
  static void RegisterGraphicForCanvas(Canvas* canvas, Graphic* graphic);
  static void UnregisterGraphicForCanvas(Canvas* canvas, Graphic* graphic);
  [[nodiscard]] static const std::vector<Graphic*>& GetGraphicsForCanvas(const Canvas* canvas);
};

}  // namespace eng
