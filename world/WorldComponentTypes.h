#pragma once
// The component types of the level world that scene and template files may name.
namespace eng {
class ComponentTypes;
}

namespace game {

void RegisterWorldComponentTypes(eng::ComponentTypes& types);

}  // namespace game
