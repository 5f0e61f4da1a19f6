/*
 * Makes, destroys and forgets the single component whose frame steps forward to CallbackManager.
 */
#include "callbackmanager/CallbackManagerBehaviour.h"

#include "callbackmanager/CallbackManager.h"
#include "engine/scene/World.h"

namespace vexa {

void CallbackManagerBehaviour::Initialize() {
  if (HasInstance) return;
  eng::Ref<eng::SceneObject> object = eng::World::Require().CreateObject("CallbackManager");
  s_Instance = object->AddComponent<CallbackManagerBehaviour>();
  object->KeepAcrossLoads();
  // Set last, so it stays false if a step above throws.
  HasInstance = true;
}

void CallbackManagerBehaviour::DestroyInstance() {
  if (!s_Instance) return;
  HasInstance = false;
  eng::Object::DestroyImmediate(s_Instance->sceneObject());
  // Cleared last, because the line above reaches the object through it.
  s_Instance = nullptr;
}

void CallbackManagerBehaviour::ResetForTests() {
  // Only forgets the instance; its scene object is not destroyed here.
  s_Instance = nullptr;
  HasInstance = false;
}

void CallbackManagerBehaviour::Tick() { CallbackManager::Tick(); }
void CallbackManagerBehaviour::LateTick() { CallbackManager::LateTick(); }
void CallbackManagerBehaviour::PhysicsTick() { CallbackManager::PhysicsTick(); }

}  // namespace vexa
