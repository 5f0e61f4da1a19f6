#pragma once
// The project data that is code: the shipped levels and the registration functions app/ and
// the tests call. Scenes, tables and texts are files under content/resources/.
#include <string>
#include <vector>

namespace eng {
class DataAssetRegistry;
}

namespace game {

// Scene names of the levels the game ships, in play order (every planet numbers from 0).
[[nodiscard]] const std::vector<std::string>& ShippedLevels();

// The project's layer names (eng::LayerMask's table) and collision matrices; call before any
// scene or template file loads (files name layers).
void RegisterProjectSettings();
// Every tag the game's objects and code use.
[[nodiscard]] const std::vector<std::string>& ProjectTags();

// The game's data assets by name.
void RegisterGameDataAssets(eng::DataAssetRegistry& registry);

}  // namespace game
