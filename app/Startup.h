#pragma once
// The game's start-up: the one explicit table of start-up methods and its place in the
// engine's start-up stages.
#include "core/StartupTable.h"

namespace eng {
class World;
}

namespace duze {

// The start-up methods: load type 1 before the first scene, load type 0 after it.
void BuildStartupTable(vexa::StartupTable& table);
// Registers every described type of the system's folders (before anything loads).
void RegisterTypes();
// Registers the types, then runs the table's stages, and the engine-level start-up hooks, in the world's
// start-up stages.
void InstallStartup(eng::World& world, const vexa::StartupTable& table);

}  // namespace duze
