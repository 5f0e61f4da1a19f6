#pragma once
// The creatures' components that scene and template files name.
namespace eng {
class ComponentTypes;
}

namespace game {

void RegisterCreaturesComponentTypes(eng::ComponentTypes& types);

}  // namespace game
