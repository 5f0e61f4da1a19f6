/*
 * Feeds the standard input module with the touches VexaInput reports, both when processing and
 * when deactivating, so the two steps look at the same fingers. Mouse handling and presses stay
 * with the base module. The disc drawing stands apart and changes only the texture it is given.
 */
#include "uitools/SharedInputModule.h"

#include "engine/math/Mathf.h"
#include "engine/platform/Input.h"
#include "engine/render/Texture2D.h"
#include "uitools/VexaInput.h"

namespace vexa {

void SharedInputModule::Circle(eng::Texture2D& texture, int32_t cx, int32_t cy, int32_t r, eng::Color color) {
  for (int32_t i = 0; i <= r; ++i) {
    // Squared as floats, so a large radius cannot overflow an integer. For r = 2 the column
    // heights are 2, 2 (√3 rounded up) and 0.
    const float rest =
        static_cast<float>(r) * static_cast<float>(r) - static_cast<float>(i) * static_cast<float>(i);
    const int32_t height = eng::Mathf::CeilToInt(eng::Mathf::Sqrt(rest));
    for (int32_t j = 0; j <= height; ++j) {
      texture.SetPixel(cx + i, cy + j, color);
      texture.SetPixel(cx + i, cy - j, color);
      texture.SetPixel(cx - i, cy + j, color);
      texture.SetPixel(cx - i, cy - j, color);
    }
  }
}

void SharedInputModule::Process() { eng::StandardInputModule::Process(); }

bool SharedInputModule::ProcessTouchEvents() {
  const int count = VexaInput::touchCount();
  for (int i = 0; i < count; ++i) ProcessTouch(VexaInput::GetTouch(i));
  return eng::Input::touchCount() > 0;
}

void SharedInputModule::ProcessTouchPress(eng::PointerEventData& pointer, bool pressed, bool released) {
  eng::StandardInputModule::ProcessTouchPress(pointer, pressed, released);
}

void SharedInputModule::DeactivateModule() {
  eng::StandardInputModule::DeactivateModule();
  const int count = VexaInput::touchCount();
  for (int i = 0; i < count; ++i) {
    const eng::Touch touch = VexaInput::GetTouch(i);
    if (touch.type == eng::TouchType::Indirect) continue;
    // Stops a finger held during deactivation from clicking when it lifts; a touch without pointer
    // data is passed over.
    if (eng::PointerEventData* data = FindPointerData(touch.fingerId)) data->eligibleForClick = false;
  }
}

}  // namespace vexa
