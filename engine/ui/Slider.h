#pragma once
// eng::Slider: a value between minValue and maxValue (0..1 by default; whole numbers when
// asked), shown by a fill rectangle and a handle whose anchors follow the normalised value
// along the slider's direction. onValueChanged is raised whenever the value changes, also by
// a set from code; SetValueWithoutNotify changes it silently.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace eng {

class Slider : public Selectable {
 public:
  enum class Direction : int { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

  UiEvent<float> onValueChanged;

  [[nodiscard]] float value() const { return value_; }
  void SetValue(float value) { Set(value, true); }
  void SetValueWithoutNotify(float value) { Set(value, false); }
  [[nodiscard]] float normalizedValue() const;
  void SetNormalizedValue(float value);
  [[nodiscard]] float minValue() const { return minValue_; }
  [[nodiscard]] float maxValue() const { return maxValue_; }
  void SetMinValue(float value);
  void SetMaxValue(float value);
  [[nodiscard]] bool wholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool value);
  [[nodiscard]] Direction direction() const { return direction_; }
  void SetDirection(Direction direction);
  [[nodiscard]] RectTransform* fillRect() const { return fillRect_.get(); }
  void SetFillRect(const Ref<RectTransform>& rect);
  [[nodiscard]] RectTransform* handleRect() const { return handleRect_.get(); }
  void SetHandleRect(const Ref<RectTransform>& rect);

  ENG_STORED_DERIVED(Slider, Selectable, onValueChanged, value_, minValue_, maxValue_, wholeNumbers_,
                     direction_, fillRect_, handleRect_)

 protected:
  void OnActivated() override;

 private:
  [[nodiscard]] float Clamp(float value) const;
  void Set(float value, bool notify);
  void UpdateVisuals();

  float value_ = 0.f;
  float minValue_ = 0.f;
  float maxValue_ = 1.f;
  bool wholeNumbers_ = false;
  Direction direction_ = Direction::LeftToRight;
  Ref<RectTransform> fillRect_;
  Ref<RectTransform> handleRect_;
};

}  // namespace eng
