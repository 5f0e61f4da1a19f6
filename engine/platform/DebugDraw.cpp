/*
 * Forwards debug lines and console clears to the recorder that the current world holds as a
 * service; without a current world both calls do nothing.
 */
#include "engine/platform/DebugDraw.h"

#include "engine/scene/World.h"

namespace eng {

DebugDraw& DebugDraw::Of(World& world) { return world.Service<DebugDraw>(); }

DebugDraw* DebugDraw::Current() {
  World* world = World::Current();
  return world ? &world->Service<DebugDraw>() : nullptr;
}

void Debug::DrawLine(Vector3 from, Vector3 to, Color color, float duration) {
  if (DebugDraw* draw = DebugDraw::Current()) draw->Record({from, to, color, duration});
}

void Debug::ClearDeveloperConsole() {
  if (DebugDraw* draw = DebugDraw::Current()) draw->CountConsoleClear();
}

}  // namespace eng
