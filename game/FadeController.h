#pragma once
// The full-screen fades: an image faded in or out over fadeSpeed seconds of scaled time, the
// music optionally following it, then a scene load or the start of the chosen level. The fade
// operations return routines that the caller runs on one of its components (or the routine
// host); callers set fadeOutUIImage and fadeSpeed immediately before.
#include <string>

#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"

namespace game {

struct FadeController {
  enum class FadeDirection : int32_t {
    In = 0,   // clear to opaque
    Out = 1,  // opaque to clear
  };

  static inline eng::Ref<eng::Image> fadeOutUIImage;
  // Seconds of a whole fade.
  static inline float fadeSpeed = 2.f;

  // The fade; with isFromGalaxy the music volume follows the picture between 0 and the saved
  // music volume. Takes fadeSpeed seconds plus one frame; holds while the time scale is 0.
  static eng::Routine Fade(FadeDirection fadeDirection, bool isFromGalaxy);
  // The fade (with the music when `name` is "galaxy" in any case), then SceneChanger::LoadScene.
  // "endgame_1" in any case grants the spider-drone gun and clears START_ENDGAME first.
  static eng::Routine FadeAndLoadScene(FadeDirection fadeDirection, std::string name);
  // The fade, then ContinueStartLevel.
  static eng::Routine FadeAndStartLevel(FadeDirection fadeDirection, bool isFromGalaxy);
  // One step: the image takes `alpha`, then alpha moves by the scaled frame time / fadeSpeed.
  static void SetColorImage(float& alpha, FadeDirection fadeDirection);
  // Starts the level chosen in AppController: computes PLAY_LEVEL and the scene name, grants the
  // entry abilities, clears the tutorial flags and loads the scene.
  static void ContinueStartLevel(bool isFromGalaxy);

  static void ResetForTests() {
    fadeOutUIImage = nullptr;
    fadeSpeed = 2.f;
  }
};

}  // namespace game
