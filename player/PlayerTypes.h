#pragma once
// The types the ship folder describes, and its components that scene and template files name.
namespace eng {
class ComponentTypes;
}

namespace game {

void RegisterPlayerTypes();
void RegisterPlayerComponentTypes(eng::ComponentTypes& types);

}  // namespace game
