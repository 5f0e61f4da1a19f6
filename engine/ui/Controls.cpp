// Button, slider and dropdown.
#include <cmath>

#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"

namespace eng {

// ---------------------------------------------------------------- button

void Button::Press() {
  // Clicks and submits both arrive here, so this one check covers them and direct calls.
  if (!IsActive() || !IsInteractable()) return;
  onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left) return;
  Press();
}

void Button::OnSubmit(BaseEventData& eventData) {
  (void)eventData;
  Press();
}

// ---------------------------------------------------------------- slider

float Slider::Clamp(float value) const {
  // NaN differs even from itself, so storing it would defeat the equality test in Set and raise a
  // change on every call.
  if (std::isnan(value)) value = minValue_;
  // The limits may be given in reverse, so they are ordered before clamping.
  const float lo = minValue_ < maxValue_ ? minValue_ : maxValue_;
  const float hi = minValue_ < maxValue_ ? maxValue_ : minValue_;
  float v = Mathf::Clamp(value, lo, hi);
  // Under the default rounding mode halves go to the even number: 2.5 becomes 2 and 3.5 becomes 4.
  if (wholeNumbers_) v = std::nearbyint(v);
  return v;
}

void Slider::Set(float value, bool notify) {
  const float v = Clamp(value);
  if (v == value_) return;
  // The value and visuals are updated before the event, so a listener that reads the slider sees
  // the new state.
  value_ = v;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(v);
}

float Slider::normalizedValue() const {
  // With equal limits there is no span to measure along, so the position is 0.
  if (Mathf::Approximately(minValue_, maxValue_)) return 0.f;
  return Mathf::InverseLerp(minValue_, maxValue_, value_);
}

void Slider::SetNormalizedValue(float value) { SetValue(Mathf::Lerp(minValue_, maxValue_, value)); }

void Slider::SetMinValue(float value) {
  minValue_ = value;
  Set(value_, true);
  // Set returns early when the value is unchanged, yet its position may have moved: 5 in 0..10
  // sits at 0.5, but in -10..10 at 0.75. Hence the separate refresh.
  UpdateVisuals();
}

void Slider::SetMaxValue(float value) {
  maxValue_ = value;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool value) {
  wholeNumbers_ = value;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetDirection(Direction direction) {
  direction_ = direction;
  UpdateVisuals();
}

void Slider::SetFillRect(const Ref<RectTransform>& rect) {
  fillRect_ = rect;
  UpdateVisuals();
}

void Slider::SetHandleRect(const Ref<RectTransform>& rect) {
  handleRect_ = rect;
  UpdateVisuals();
}

void Slider::OnActivated() {
  Selectable::OnActivated();
  // Brings a stored value into range without notifying listeners. The refresh after it covers the
  // case where the value was already valid.
  Set(value_, false);
  UpdateVisuals();
}

// Only anchors are moved, so the parts follow their parent's size. At t = 0.25 running right to
// left, the fill spans 0.75 to 1 and both handle anchors sit at 0.75; on the other axis they span
// the full 0 to 1.
void Slider::UpdateVisuals() {
  const int axis = direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
  const bool reversed = direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
  const float t = normalizedValue();
  if (RectTransform* fill = fillRect_.get()) {
    Vector2 min = Vector2::zero;
    Vector2 max = Vector2::one;
    if (reversed) {
      min[axis] = 1.f - t;
    } else {
      max[axis] = t;
    }
    fill->SetAnchors(min, max);
  }
  if (RectTransform* handle = handleRect_.get()) {
    Vector2 min = Vector2::zero;
    Vector2 max = Vector2::one;
    const float at = reversed ? 1.f - t : t;
    min[axis] = at;
    max[axis] = at;
    handle->SetAnchors(min, max);
  }
}

// ---------------------------------------------------------------- dropdown

void Dropdown::SetOptions(std::vector<OptionData> options) {
  options_ = std::move(options);
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const auto& t : texts) options_.push_back({t, {}});
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& options) {
  options_.insert(options_.end(), options.begin(), options.end());
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options_.clear();
  // The index returns to 0 without raising onValueChanged.
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::Set(int value, bool notify) {
  const int last = static_cast<int>(options_.size()) - 1;
  // An empty list has last = -1, which is no valid upper bound for the clamp, so the index becomes
  // 0.
  const int v = last < 0 ? 0 : Mathf::Clamp(value, 0, last);
  if (v == value_) return;
  value_ = v;
  RefreshShownValue();
  if (notify) onValueChanged.Invoke(v);
}

void Dropdown::RefreshShownValue() {
  // The index can lie outside the list, for instance 0 with no options; the caption is then blank
  // and the image has no sprite.
  const bool has = value_ >= 0 && value_ < static_cast<int>(options_.size());
  if (Text* caption = captionText_.get())
    caption->SetText(has ? options_[static_cast<size_t>(value_)].text : "");
  if (Image* image = captionImage_.get()) {
    image->SetSprite(has ? options_[static_cast<size_t>(value_)].image : Sprite{});
    // The image is shown only when the chosen option brings a sprite.
    image->SetEnabled(has && static_cast<bool>(image->sprite()));
  }
}

void Dropdown::SetCaptionText(const Ref<Text>& text) {
  captionText_ = text;
  RefreshShownValue();
}

void Dropdown::SetCaptionImage(const Ref<Image>& image) {
  captionImage_ = image;
  RefreshShownValue();
}

void Dropdown::Show() {
  // Opening needs an active, interactable control, while Hide has no condition, so an open list
  // can be closed after the control is disabled.
  if (!IsActive() || !IsInteractable()) return;
  expanded_ = true;
}

void Dropdown::Hide() { expanded_ = false; }

void Dropdown::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left) return;
  if (expanded_) {
    Hide();
  } else {
    Show();
  }
}

void Dropdown::OnSubmit(BaseEventData& eventData) {
  (void)eventData;
  // Unlike a click, a submit does not toggle: on an open list it changes nothing.
  Show();
}

void Dropdown::OnActivated() {
  Selectable::OnActivated();
  RefreshShownValue();
}

void Dropdown::OnDeactivated() {
  Selectable::OnDeactivated();
  // Resets the state so that the dropdown is closed when it is next enabled.
  expanded_ = false;
}

}  // namespace eng
