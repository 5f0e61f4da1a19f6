#pragma once
// eng::Canvas: the root of a tree of UI graphics (recorded, never drawn).
//
// Render modes: a screen-space overlay canvas covers the screen of its target display in
// pixels divided by the scale factor (its rectangle is kept at that size, centred on the
// screen, at scale factor × unit scale); a screen-space camera canvas covers the view of its
// world camera at `planeDistance` in front of it; a world canvas is placed like any object.
// A camera canvas without a camera acts as an overlay one. Nested canvases take the render
// mode, scale factor and sorting of the root canvas unless they override sorting. Root
// canvas rectangles are refreshed at phase 10, when a canvas is enabled and when its mode,
// camera, distance, scale factor or display changes.
//
// Enabling, disabling or adding a canvas runs OnCanvasParentChanged on the object and below.
#include <string>

#include "engine/render/Camera.h"
#include "engine/ui/UiBehaviour.h"

namespace eng {

enum class RenderMode : int { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

// Extra vertex channels a canvas's shaders read (recorded).
enum class ShaderChannels : int {
  None = 0,
  TexCoord1 = 1,
  TexCoord2 = 2,
  TexCoord3 = 4,
  Normal = 8,
  Tangent = 16,
};

class Canvas final : public UiBehaviour {
 public:
  using RequiredComponents = Requires<RectTransform>;

  // The nearest active, enabled canvas on `transform`'s object or above it; absent when none.
  [[nodiscard]] static Ref<Canvas> FindNearest(const Transform* transform);

  // The stored mode of the root canvas (this one's own when it is a root).
  [[nodiscard]] RenderMode renderMode() const;
  void SetRenderMode(RenderMode mode);
  // No active, enabled canvas above it.
  [[nodiscard]] bool isRootCanvas() const;
  // The topmost active, enabled canvas of the chain (itself when it is a root).
  [[nodiscard]] Canvas* rootCanvas() const;

  [[nodiscard]] float scaleFactor() const;
  // Values below 0.0001 become 0.0001; NaN and infinity are refused with an ArgumentError.
  void SetScaleFactor(float value);
  [[nodiscard]] float referencePixelsPerUnit() const { return referencePixelsPerUnit_; }
  void SetReferencePixelsPerUnit(float value) { referencePixelsPerUnit_ = value; }

  [[nodiscard]] const Ref<Camera>& worldCamera() const { return worldCamera_; }
  void SetWorldCamera(const Ref<Camera>& camera);
  [[nodiscard]] float planeDistance() const { return planeDistance_; }
  void SetPlaneDistance(float distance);
  [[nodiscard]] int targetDisplay() const { return targetDisplay_; }
  void SetTargetDisplay(int display);

  // Sorting: a root canvas, or a nested one that overrides sorting, sorts by layer, then
  // order; others use their root's values.
  [[nodiscard]] bool overrideSorting() const { return overrideSorting_; }
  void SetOverrideSorting(bool value) { overrideSorting_ = value; }
  [[nodiscard]] int sortingOrder() const;
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  [[nodiscard]] int sortingLayerID() const;
  void SetSortingLayerID(int id) { sortingLayerID_ = id; }
  [[nodiscard]] const std::string& sortingLayerName() const { return sortingLayerName_; }
  void SetSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }
  // The canvas's place in the draw order of all canvases, assigned at phase 10 (root
  // canvases by layer, order, then creation; nested ones follow their root); -1 before.
  [[nodiscard]] int renderOrder() const { return renderOrder_; }

  [[nodiscard]] ShaderChannels additionalShaderChannels() const { return shaderChannels_; }
  void SetAdditionalShaderChannels(ShaderChannels channels) { shaderChannels_ = channels; }
  [[nodiscard]] bool pixelPerfect() const { return pixelPerfect_; }
  void SetPixelPerfect(bool value) { pixelPerfect_ = value; }

  // The camera the canvas is seen through for hit tests and mappings: none for an overlay
  // canvas and for a camera canvas without a camera; a world canvas's camera when set.
  [[nodiscard]] Camera* viewCamera() const;
  // Places a root screen-space canvas over its screen or camera view (see above).
  void UpdateRootRect();

  ENG_STORED(Canvas, renderMode_, scaleFactor_, referencePixelsPerUnit_, worldCamera_, planeDistance_,
             targetDisplay_, overrideSorting_, sortingOrder_, sortingLayerID_, sortingLayerName_,
             shaderChannels_, pixelPerfect_)

 protected:
  void OnActivated() override;
  void OnDeactivated() override;
  void OnDestroyed() override;

 private:
  friend class UiSystem;

  RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
  float scaleFactor_ = 1.f;
  float referencePixelsPerUnit_ = 100.f;
  Ref<Camera> worldCamera_;
  float planeDistance_ = 100.f;
  int targetDisplay_ = 0;
  bool overrideSorting_ = false;
  int sortingOrder_ = 0;
  int sortingLayerID_ = 0;
  std::string sortingLayerName_ = "Default";
  ShaderChannels shaderChannels_ = ShaderChannels::None;
  bool pixelPerfect_ = false;
  int renderOrder_ = -1;
};

}  // namespace eng
