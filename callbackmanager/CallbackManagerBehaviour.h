#pragma once
// The hidden component that drives the callback manager: its Tick, LateTick and PhysicsTick run
// the jobs of runners 0, 1 and 3. Made once, on the persistent scene object "CallbackManager",
// at the manager's first use.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace vexa {

class CallbackManagerBehaviour final : public eng::Behaviour {
 public:
  static inline eng::Ref<CallbackManagerBehaviour> s_Instance;
  static inline bool HasInstance = false;

  // Once only: a new scene object "CallbackManager" with this behaviour, kept across scene loads.
  static void Initialize();
  // Destroys the instance's object at once; jobs stay listed but nothing runs them.
  static void DestroyInstance();
  static void ResetForTests();

 protected:
  void Tick() override;
  void LateTick() override;
  void PhysicsTick() override;
};

}  // namespace vexa
