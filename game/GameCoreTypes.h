#pragma once
// The types the game core describes, registered once before anything is read or written (see
// engine/meta/Registration.h).
namespace game {

void RegisterGameCoreTypes();

}  // namespace game
