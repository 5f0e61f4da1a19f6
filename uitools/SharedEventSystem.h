#pragma once
// SharedEventSystem: the application's one event system, made from the template
// "EventSystems/EventSystem" (an engine event system with a SharedInputModule) by the
// after-first-scene start-up step, and kept across scene loads.
#include "core/VexaSingleton.h"
#include "engine/ui/EventSystem.h"

namespace vexa {

class SharedEventSystem : public VexaSingleton<SharedEventSystem> {
 public:
  static constexpr VexaSingletonAttribute vexaSingleton{
      .DontDestroyOnLoad = true, .LoadFromTemplate = true, .TemplateName = "EventSystems/EventSystem"};

  // The engine event system on the template (nothing reads it).
  eng::Ref<eng::EventSystem> current;
  ENG_STORED(SharedEventSystem, VexaSingleton<SharedEventSystem>, current)

  // The start-up step (so spelt): makes the instance.
  static void Initilize() { (void)Instance(); }
};

}  // namespace vexa
