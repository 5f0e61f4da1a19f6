#pragma once
// The game core's components that scene files name.

namespace eng {
class ComponentTypes;
}

namespace game {

void RegisterGameComponentTypes(eng::ComponentTypes& types);

}  // namespace game
