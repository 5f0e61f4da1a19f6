/*
 * Holds layout values and hands them back unchanged through the layout interfaces. Each setter
 * goes through a compare-and-store step that marks the rectangle for rebuild on a real change.
 * Activation, deactivation and parent changes mark it too, since they alter what the surrounding
 * layout has to count.
 */
#pragma once
// eng::LayoutElement: sizes set by hand for the object's layout (-1: no opinion), or a flag
// that leaves the object out of its parent's layout. A change marks the layout.
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/UiBehaviour.h"

namespace eng {

class LayoutElement final : public UiBehaviour, public ILayoutElement, public ILayoutIgnorer {
 public:
  using RequiredComponents = Requires<RectTransform>;

  // Both calculation passes are empty because the getters return stored values, which are valid at
  // any time.
  void CalculateLayoutInputHorizontal() override {}
  void CalculateLayoutInputVertical() override {}
  [[nodiscard]] float minWidth() const override { return minWidth_; }
  [[nodiscard]] float preferredWidth() const override { return preferredWidth_; }
  [[nodiscard]] float flexibleWidth() const override { return flexibleWidth_; }
  [[nodiscard]] float minHeight() const override { return minHeight_; }
  [[nodiscard]] float preferredHeight() const override { return preferredHeight_; }
  [[nodiscard]] float flexibleHeight() const override { return flexibleHeight_; }
  [[nodiscard]] int layoutPriority() const override { return layoutPriority_; }
  [[nodiscard]] bool ignoreLayout() const override { return ignoreLayout_; }

  void SetMinWidth(float v) { Set(minWidth_, v); }
  void SetPreferredWidth(float v) { Set(preferredWidth_, v); }
  void SetFlexibleWidth(float v) { Set(flexibleWidth_, v); }
  void SetMinHeight(float v) { Set(minHeight_, v); }
  void SetPreferredHeight(float v) { Set(preferredHeight_, v); }
  void SetFlexibleHeight(float v) { Set(flexibleHeight_, v); }
  void SetLayoutPriority(int v);
  void SetIgnoreLayout(bool v);

  ENG_STORED(LayoutElement, ignoreLayout_, minWidth_, minHeight_, preferredWidth_, preferredHeight_,
             flexibleWidth_, flexibleHeight_, layoutPriority_)

 protected:
  void OnActivated() override { SetDirty(); }
  // SetDirty tests for a world, not for being active, so the mark is still made here.
  void OnDeactivated() override { SetDirty(); }
  void OnParentChanged() override { SetDirty(); }
  // Marks while the object is still under its old parent; OnParentChanged marks again under the
  // new one.
  void OnBeforeParentChanged() override { SetDirty(); }

 private:
  // Takes the member by reference so that the float setters share one comparison and one mark.
  void Set(float& field, float value);
  void SetDirty();

  bool ignoreLayout_ = false;
  float minWidth_ = -1.f;
  float minHeight_ = -1.f;
  float preferredWidth_ = -1.f;
  float preferredHeight_ = -1.f;
  float flexibleWidth_ = -1.f;
  float flexibleHeight_ = -1.f;
  // Starts one above the 0 that LayoutGroup reports.
  int layoutPriority_ = 1;
};

}  // namespace eng
