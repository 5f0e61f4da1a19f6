#pragma once
// The game's content: the component types its scene and template files may name, and the
// start-up step that makes the files of content/resources/ the world's scenes and templates.
namespace eng {
class ComponentTypes;
class World;
}  // namespace eng

namespace duze {

// Every component type of the game, by the name files use.
void RegisterComponentTypes(eng::ComponentTypes& types);
// Registers the component types, then the build list's scenes and the template files.
// False when a file was refused (the errors are logged).
bool InstallContent(eng::World& world);

}  // namespace duze
