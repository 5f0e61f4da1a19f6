#pragma once
// The types the screens describe, registered once before anything is read or written (see
// engine/meta/Registration.h). None yet.
namespace game {

void RegisterScreensTypes();

}  // namespace game
