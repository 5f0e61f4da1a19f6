/*
 * Creates the settings object, then derives the frame rate target from the refresh rates the
 * screen lists.
 */
#include "game/Settings.h"

#include <algorithm>

#include "core/Extensions/ArrayExtension.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"

namespace game {

void Settings::OnCreated() {
  instance = std::make_unique<Settings>();
  const int32_t highest = vexa::ArrayUtilityVexa::Max(eng::Screen::resolutions(),
                                                      [](const eng::Resolution& r) { return r.refreshRate; });
  // A highest rate of 144 gives 144; 50 gives 60.
  eng::Application::SetTargetFrameRate(std::max(highest, 60));
}

}  // namespace game
