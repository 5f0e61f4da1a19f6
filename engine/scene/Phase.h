#pragma once
// The world's frame phases (for hooks), start-up stages and the reasons a component stops.
namespace eng {

enum class Phase : int {
  AppEvents,
  Clocks,
  SceneLoads,
  PhysicsSimulation,
  PhysicsContacts,
  AfterPhysicsStep,
  Continuations,
  Animators,
  LateContinuations,
  UiLayout,
  EndOfFrame,
  Count,
};

// Start-up stages, once per world, in this order (see World::Boot).
enum class StartupStage : int { Earliest = 0, BeforeFirstScene = 1, AfterFirstScene = 2 };

// Why a component stopped running: what routines and invoke-by-name calls listen for.
enum class ComponentStop : int { Disabled, Deactivated, Destroyed };

}  // namespace eng
