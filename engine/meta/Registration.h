#pragma once
// Types are registered before anything reads or writes them, so that FindType by name and the
// exact run-time type of a polymorphic member never depend on which type happened to be asked
// for first. Each folder has one function that builds every type it describes
// (eng::meta::RegisterEngineTypes here; vexa::RegisterVJsonTypes, ... in the others), called
// by the app's start-up before anything loads and by tests (TestWorld calls the engine's). No
// self-registration through static initialisers: the linker drops them from static libraries.
//
//   void RegisterPlayerTypes() { eng::meta::Register<DuzeData, ShipStats, AbilityTypes>(); }
//
// Registering twice is harmless.
#include "engine/meta/TypeOf.h"

namespace eng::meta {

template <class... T>
void Register() {
  (static_cast<void>(TypeOf<T>()), ...);
}

// The scalars, strings, engine value types, calendar types and their enums.
void RegisterEngineTypes();

}  // namespace eng::meta
