#pragma once
// PointerRaycastReceiver: an invisible hit area for the standard graphic raycaster. It draws
// nothing (its renderer is cleared when it is enabled and it builds no mesh) and takes a hit
// only while the UI groups above it allow interaction.
#include "engine/ui/Graphic.h"

namespace vexa {

class PointerRaycastReceiver : public eng::Graphic {
 public:
  // The canvas renderer it needs comes with the graphic's own required components.
  [[nodiscard]] bool Raycast(eng::Vector2 screenPoint, const eng::Camera* eventCamera) const override;
  void Rebuild(eng::CanvasUpdate update) override;

 protected:
  // Replaces the graphic's enabling step: registration under the canvas, the group check, and
  // a cleared renderer.
  void OnActivated() override;
  void OnGroupStateChanged() override;
  void UpdateMaterial() override {}
  void UpdateGeometry() override {}
  void OnPopulateMesh(eng::GraphicMesh& mesh) override;

 private:
  bool m_GroupsAllowInteraction = false;
};

}  // namespace vexa
