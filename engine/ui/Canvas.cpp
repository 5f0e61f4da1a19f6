/*
 * Places root screen-space canvases over their display or camera view and answers questions about
 * a canvas by walking up the transform parents on each call, so no root is cached. Getters for
 * render mode, scale factor and sorting read through rootCanvas(), while setters write this
 * canvas's own field, which a nested canvas may not show. Activation and the setters that affect
 * placement end in UpdateRootRect, which returns early for nested, inactive and world-space
 * canvases.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Exceptions.h"
#include "engine/render/Display.h"
#include "engine/scene/UiSteps.h"
#include "engine/ui/UiSystem.h"

namespace eng {

namespace {
// Inactive or disabled canvases are passed over, so they never act as a root or a nearest canvas.
// The first match on the object wins.
Canvas* CanvasOn(const SceneObject* o) {
  Canvas* found = nullptr;
  o->ForEachComponent([&](Component* c) {
    if (found) return;
    auto* canvas = dynamic_cast<Canvas*>(c);
    if (canvas && canvas->isActiveAndEnabled()) found = canvas;
  });
  return found;
}
}  // namespace

Ref<Canvas> Canvas::FindNearest(const Transform* transform) {
  for (const Transform* t = transform; t; t = t->parent()) {
    if (Canvas* c = CanvasOn(t->sceneObject())) return Ref<Canvas>(c);
  }
  return {};
}

Canvas* Canvas::rootCanvas() const {
  // The walk starts from this canvas without checking that it is enabled, so the result is never
  // null and a disabled canvas with no active one above it counts as its own root.
  Canvas* root = const_cast<Canvas*>(this);
  for (const Transform* t = transform() ? transform()->parent() : nullptr; t; t = t->parent()) {
    if (Canvas* c = CanvasOn(t->sceneObject())) root = c;
  }
  return root;
}

bool Canvas::isRootCanvas() const { return rootCanvas() == this; }

RenderMode Canvas::renderMode() const { return rootCanvas()->renderMode_; }

void Canvas::SetRenderMode(RenderMode mode) {
  renderMode_ = mode;
  UpdateRootRect();
}

float Canvas::scaleFactor() const { return rootCanvas()->scaleFactor_; }

void Canvas::SetScaleFactor(float value) {
  if (!std::isfinite(value)) throw ArgumentError("A canvas's scale factor must be a finite number.", "value");
  // The floor also catches zero and negative values, which keeps the divisions by the scale factor
  // in UpdateRootRect valid.
  scaleFactor_ = value < 0.0001f ? 0.0001f : value;
  UpdateRootRect();
}

void Canvas::SetWorldCamera(const Ref<Camera>& camera) {
  worldCamera_ = camera;
  UpdateRootRect();
}

void Canvas::SetPlaneDistance(float distance) {
  planeDistance_ = distance;
  UpdateRootRect();
}

void Canvas::SetTargetDisplay(int display) {
  targetDisplay_ = display;
  UpdateRootRect();
}

int Canvas::sortingOrder() const {
  const Canvas* root = rootCanvas();
  return overrideSorting_ || root == this ? sortingOrder_ : root->sortingOrder_;
}

int Canvas::sortingLayerID() const {
  const Canvas* root = rootCanvas();
  return overrideSorting_ || root == this ? sortingLayerID_ : root->sortingLayerID_;
}

Camera* Canvas::viewCamera() const {
  const Canvas* root = rootCanvas();
  if (root->renderMode_ == RenderMode::ScreenSpaceOverlay) return nullptr;
  return root->worldCamera_.get();
}

void Canvas::UpdateRootRect() {
  // A canvas that is inactive keeps its old rectangle; OnActivated calls this again, so changes
  // made meanwhile take effect then.
  if (!HasWorld() || !isActiveAndEnabled() || !isRootCanvas()) return;
  RectTransform* rt = rectTransform();
  if (!rt || renderMode_ == RenderMode::WorldSpace) return;
  Camera* camera = renderMode_ == RenderMode::ScreenSpaceCamera ? worldCamera_.get() : nullptr;
  float w = 0.f;
  float h = 0.f;
  if (camera) {
    const Rect px = camera->pixelRect();
    w = px.width;
    h = px.height;
  } else {
    // A display index outside the current range falls back to display 0.
    const int display = targetDisplay_ >= 0 && targetDisplay_ < Display::count() ? targetDisplay_ : 0;
    const Display::Size size = Display::Get(display);
    w = static_cast<float>(size.renderingWidth);
    h = static_cast<float>(size.renderingHeight);
  }
  const float sf = scaleFactor_;
  rt->SetAnchors(Vector2::zero, Vector2::zero);
  rt->SetPivot({0.5f, 0.5f});
  // Size and scale cancel out: a 1920×1080 screen at factor 2 gives 960×540 units, drawn at scale
  // 2.
  rt->SetSizeDelta({w / sf, h / sf});
  if (!camera) {
    rt->SetPosition({w * 0.5f, h * 0.5f, 0.f});
    rt->SetRotation(Quaternion::identity);
    rt->SetLocalScale({sf, sf, sf});
    return;
  }
  const Transform* ct = camera->transform();
  // For a perspective camera, distance 100 and a 60° field of view give a half height of about
  // 57.7. With 1080 pixels and factor 1 the scale below is then about 0.107 world units per canvas
  // unit.
  const float halfHeight = camera->orthographic
                               ? camera->orthographicSize
                               : planeDistance_ * Mathf::Tan(camera->fieldOfView * 0.5f * Mathf::Deg2Rad);
  // World height of the view at the plane over the canvas's height in units.
  const float s = h > 0.f ? 2.f * halfHeight * sf / h : 0.f;
  rt->SetPosition(ct->position() + ct->forward() * planeDistance_);
  rt->SetRotation(ct->rotation());
  rt->SetLocalScale({s, s, s});
}

void Canvas::OnActivated() {
  // The rectangle is set before the step goes out, so handlers below already see the new size.
  UiSystem::Of(world()).AddCanvas(this);
  UpdateRootRect();
  SendUiStep(*sceneObject(), Step::CanvasParentChanged);
}

void Canvas::OnDeactivated() {
  if (auto* ui = UiSystem::Find(world())) ui->RemoveCanvas(this);
  SendUiStep(*sceneObject(), Step::CanvasParentChanged);
}

void Canvas::OnDestroyed() {
  if (auto* ui = UiSystem::Find(world())) ui->ForgetCanvas(this);
}

}  // namespace eng
