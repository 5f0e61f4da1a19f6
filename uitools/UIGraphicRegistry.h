#pragma once
// UIGraphicRegistry: the raycast receivers of each canvas, in the order they were listed. A
// receiver listed twice is there twice; a list stays (empty) once made.
#include <cstdint>
#include <unordered_map>

#include "core/BufferedList.h"
#include "engine/scene/Ref.h"

namespace eng {
class Canvas;
}

namespace vexa {

class UIRaycastReceiver;

struct UIGraphicRegistry {
  using ReceiverList = BufferedList<eng::Ref<UIRaycastReceiver>>;

  // Nothing for an absent canvas.
  static void RegisterGraphicForCanvas(eng::Canvas* canvas, UIRaycastReceiver* receiver);
  // Nothing for an absent canvas or one without a list; else removes one listing.
  static void UnregisterGraphicForCanvas(eng::Canvas* canvas, UIRaycastReceiver* receiver);
  // The canvas's list, or the empty list.
  [[nodiscard]] static const ReceiverList& GetGraphicsForCanvas(const eng::Canvas* canvas);

  static void ResetForTests();

 private:
  // By the canvas's instance id, which no other object ever gets.
  static inline std::unordered_map<int32_t, ReceiverList> s_Receivers;
  static inline ReceiverList s_EmptyList;
};

}  // namespace vexa
