#pragma once
// A scripted player for the headless run and the end-to-end tests. Before each frame it looks
// at the world and gives the input at once, as a player's finger would give it: in a
// level, once the move stick shows, one finger holds it pushed to the right until the stick
// goes away; when the results panel has opened it presses "collect", and when the level-end
// menu has opened it presses "continue" (each once per opening). The finger's events go to the
// stick and the buttons themselves, whatever else lies on the screen there.
#include <string>

#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace eng {
class World;
}

namespace duze {

class Autoplay {
 public:
  // How far the finger pushes the stick, in pixels to the right of its centre.
  static constexpr float kPush = 400.f;
  static constexpr int kFinger = 7;

  explicit Autoplay(eng::World& world) : world_(world) {}

  // Gives the coming frame's input at once (the finger's events, the presses); call before each
  // World::Frame.
  void Step();

  // The end panels' buttons pressed so far.
  [[nodiscard]] int collects() const { return collects_; }
  [[nodiscard]] int continues() const { return continues_; }

 private:
  void HoldStick(const eng::Ref<eng::SceneObject>& stick);
  void ReleaseStick();
  // Presses the button at `path` below `root` once the panel it sits on has finished showing;
  // `pressed` keeps it to one press per opening of `root`.
  bool PressWhenShown(const char* root, const char* panel, const char* button, bool& pressed);

  eng::World& world_;
  eng::Ref<eng::SceneObject> stick_;
  bool collectPressed_ = false;
  bool continuePressed_ = false;
  int collects_ = 0;
  int continues_ = 0;
};

// Starts a level as the planet screen does: the planet's prefix and first level, the row chosen
// on its level wheel, then the level start from the galaxy map.
void StartLevelFromPlanetScreen(const std::string& prefix, int startLevel, int selectedRow);

}  // namespace duze
