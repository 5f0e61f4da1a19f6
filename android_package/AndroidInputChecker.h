#pragma once
// Watches the device's back key (the keyboard's Escape) every frame and raises
// OnBackButtonPressed in every frame while it is held. Nothing subscribes in the frame itself.
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace vexa {

class AndroidInputChecker : public eng::Component {
 public:
  static inline eng::Event<void()> OnBackButtonPressed;

  static void Logic();
  // Whether the current keyboard device holds Escape; false without a keyboard.
  [[nodiscard]] static bool IsBackButtonPressed();

  static void ResetForTests() { OnBackButtonPressed.Clear(); }

 protected:
  void Tick() override { Logic(); }
};

// Start-up: one persistent "AndroidInputChecker" object after the first scene.
struct AndroidInputProxy {
  static void InitializePlugin();
};

}  // namespace vexa
