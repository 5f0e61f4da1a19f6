// The mothership search and the help call.
#include "engine/scene/World.h"
#include "player/Duze.h"

namespace game {

namespace {

// Level motherships sit under a parent that carries their position.
float MothershipX(const eng::Ref<eng::SceneObject>& mothership) {
  const eng::Transform* t = mothership->transform();
  const eng::Transform* parent = t->parent();
  return (parent != nullptr ? parent : t)->position().x;
}

}  // namespace

eng::Ref<eng::SceneObject> Duze::GetMotherShipOnLevel(const std::string& position) {
  const std::vector<eng::Ref<eng::SceneObject>> motherships =
      eng::World::Require().FindObjectsWithTag("Mothership");
  eng::Ref<eng::SceneObject> first;
  eng::Ref<eng::SceneObject> last;
  if (motherships.size() >= 2) {
    first = motherships.front();
    last = motherships.front();
    float firstX = MothershipX(first);
    float lastX = firstX;
    for (size_t i = 1; i < motherships.size(); ++i) {
      const float x = MothershipX(motherships[i]);
      // Strict comparisons: the earlier one wins ties.
      if (x < firstX) {
        firstX = x;
        first = motherships[i];
      }
      if (x > lastX) {
        lastX = x;
        last = motherships[i];
      }
    }
  } else if (motherships.size() == 1) {
    last = motherships.front();
  }
  return position == "first" ? first : last;
}

void Duze::CallMothership(Consumables forceItem) { (void)forceItem; }

}  // namespace game
