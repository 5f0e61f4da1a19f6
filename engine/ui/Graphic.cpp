/*
 * Turns changes to a graphic into queued rebuilds and keeps it listed under its nearest canvas.
 * Setters raise dirty flags and queue the graphic with the UiSystem; Rebuild later consumes the
 * flags in the PreRender pass and hands a new mesh to the CanvasRenderer. Activation registers
 * first and then dirties everything, and deactivation undoes the registration and clears the
 * renderer.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/UiSystem.h"

namespace eng {

void Graphic::SetColor(Color color) {
  if (color.ExactlyEquals(color_)) return;
  color_ = color;
  SetVerticesDirty();
}

int Graphic::depth() const {
  CanvasRenderer* r = canvasRenderer();
  return r ? r->absoluteDepth() : -1;
}

Canvas* Graphic::canvas() const {
  // Only a found canvas is cached: while there is none, each call searches the parents again.
  if (!canvasKnown_ || !canvas_) {
    canvas_ = Canvas::FindNearest(transform());
    canvasKnown_ = true;
  }
  return canvas_.get();
}

CanvasRenderer* Graphic::canvasRenderer() const {
  if (!renderer_) renderer_ = GetComponent<CanvasRenderer>();
  return renderer_.get();
}

bool Graphic::Raycast(Vector2 screenPoint, const Camera* eventCamera) const {
  (void)screenPoint;
  (void)eventCamera;
  return isActiveAndEnabled() && CanvasGroup::AllowsRaycasts(transform());
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB) {
  (void)ignoreTimeScale;  // fades always run on real time
  if (CanvasRenderer* r = canvasRenderer()) {
    // With neither channel group chosen there is nothing to fade.
    if (!useRGB && !useAlpha) return;
    r->CrossFade(target, duration, useRGB, useAlpha);
  }
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
  // The white is a placeholder: useRGB is false, so only alpha fades.
  CrossFadeColor(Color(1.f, 1.f, 1.f, alpha), duration, ignoreTimeScale, true, false);
}

void Graphic::SetAllDirty() {
  SetLayoutDirty();
  SetVerticesDirty();
  SetMaterialDirty();
}

void Graphic::SetLayoutDirty() {
  if (!IsActive()) return;
  if (RectTransform* rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

void Graphic::SetVerticesDirty() {
  // The flag is kept even while inactive, but nothing is queued then; OnActivated marks everything
  // again and queues the graphic.
  verticesDirty_ = true;
  if (IsActive()) UiSystem::Of(world()).QueueGraphic(this);
}

void Graphic::SetMaterialDirty() {
  materialDirty_ = true;
  if (IsActive()) UiSystem::Of(world()).QueueGraphic(this);
}

void Graphic::Rebuild(CanvasUpdate update) {
  if (update != CanvasUpdate::PreRender) return;
  ++rebuildCount_;
  if (verticesDirty_) {
    // Cleared before the update, so a change made while the mesh is built marks the graphic again
    // instead of being lost.
    verticesDirty_ = false;
    UpdateGeometry();
  }
  if (materialDirty_) {
    materialDirty_ = false;
    UpdateMaterial();
  }
}

void Graphic::UpdateGeometry() {
  CanvasRenderer* r = canvasRenderer();
  if (!r) return;
  GraphicMesh mesh;
  OnPopulateMesh(mesh);
  r->SetMesh(std::move(mesh));
}

void Graphic::OnPopulateMesh(GraphicMesh& mesh) {
  const RectTransform* rt = rectTransform();
  if (!rt) return;
  const Rect r = rt->rect();
  mesh.AddQuad({r.xMin(), r.yMin(), 0.f}, {r.xMax(), r.yMax(), 0.f}, color_);
}

void Graphic::RegisterUnderCanvas() {
  // Drops the cached canvas first, or canvas() could return the one from before a hierarchy
  // change.
  canvasKnown_ = false;
  Canvas* c = canvas();
  // Under the same canvas the graphic keeps its place in the list, which hit tests use to order
  // equal depths.
  if (registeredUnder_ == c) return;
  UnregisterFromCanvas();
  if (c) {
    UiSystem::Of(world()).Register(c, this);
    registeredUnder_ = c;
  }
}

void Graphic::UnregisterFromCanvas() {
  if (!registeredUnder_) return;
  if (auto* ui = UiSystem::Find(world())) ui->Unregister(registeredUnder_, this);
  registeredUnder_ = nullptr;
}

void Graphic::OnActivated() {
  RegisterUnderCanvas();
  SetAllDirty();
}

void Graphic::OnDeactivated() {
  // Marks the layout before the registration and the cached canvas are dropped.
  SetLayoutDirty();
  UnregisterFromCanvas();
  canvasKnown_ = false;
  // Empties the renderer, since a disabled graphic gets no further rebuild to replace its mesh.
  if (CanvasRenderer* r = canvasRenderer()) r->Clear();
}

void Graphic::OnBeforeParentChanged() {
  // The layout the graphic leaves.
  SetLayoutDirty();
}

void Graphic::OnParentChanged() {
  canvasKnown_ = false;
  if (isActiveAndEnabled()) {
    RegisterUnderCanvas();
    SetLayoutDirty();
  }
}

void Graphic::OnCanvasParentChanged() {
  canvasKnown_ = false;
  if (isActiveAndEnabled()) RegisterUnderCanvas();
}

void Graphic::OnRectTransformDimensionsChange() { SetVerticesDirty(); }

// ---------------------------------------------------------------- registry

void GraphicRegistry::RegisterGraphicForCanvas(Canvas* canvas, Graphic* graphic) {
  if (!canvas || !canvas->IsAlive() || !graphic) return;
  // Prevents a second entry for the same graphic, which would give double hits.
  if (graphic->registeredUnder_ == canvas) return;
  // Leaves the former canvas first, so the graphic is never listed under two.
  graphic->UnregisterFromCanvas();
  UiSystem::Of(canvas->world()).Register(canvas, graphic);
  graphic->registeredUnder_ = canvas;
}

void GraphicRegistry::UnregisterGraphicForCanvas(Canvas* canvas, Graphic* graphic) {
  // Asks for a world rather than for IsAlive, so a canvas that is no longer alive can still
  // release its graphics.
  if (!canvas || !canvas->HasWorld() || !graphic) return;
  if (auto* ui = UiSystem::Find(canvas->world())) ui->Unregister(canvas, graphic);
  // Unregistering from some other canvas must not erase the record of the current one.
  if (graphic->registeredUnder_ == canvas) graphic->registeredUnder_ = nullptr;
}

const std::vector<Graphic*>& GraphicRegistry::GetGraphicsForCanvas(const Canvas* canvas) {
  // Static, because callers get a reference that has to outlive this call.
  static const std::vector<Graphic*> empty;
  if (!canvas || !canvas->IsAlive()) return empty;
  auto* ui = UiSystem::Find(canvas->world());
  return ui ? ui->GraphicsFor(canvas) : empty;
}

}  // namespace eng
