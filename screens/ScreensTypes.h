#pragma once
// The types the screens describe, registered once before anything is read or written (see
// engine/meta/Registration.h), and their components that scene files name.

namespace eng {
class ComponentTypes;
}

namespace game {

void RegisterScreensTypes();
void RegisterScreensComponentTypes(eng::ComponentTypes& types);

}  // namespace game
