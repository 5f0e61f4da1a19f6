#pragma once
// SharedInputModule: the input module of the shared event system: the engine's standard
// pointer input module with its touches read through VexaInput, so that a simulated tap
// reaches the UI like a finger.
#include <cstdint>

#include "engine/math/Color.h"
#include "engine/ui/StandardInputModule.h"

namespace eng {
class Texture2D;
}

namespace vexa {

class SharedInputModule : public eng::StandardInputModule {
 public:
  // Whether taps are drawn for debugging; nothing reads it in this build.
  static inline bool drawClickGizmos = false;

  // Fills a disc of radius r around (cx, cy): for every i in 0..r and j in 0..ceil(√(r² − i²)),
  // the four pixels (cx ± i, cy ± j). Pixels outside the texture are skipped.
  static void Circle(eng::Texture2D& texture, int32_t cx, int32_t cy, int32_t r, eng::Color color);

  void Process() override;
  // The base deactivation; then the pointer of every current direct touch is no longer
  // eligible for a click.
  void DeactivateModule() override;

  // The touches from VexaInput, indirect ones skipped; true when the engine reports at least
  // one real touch (so a simulated tap alone still lets the mouse be read).
  bool ProcessTouchEvents() override;
  void ProcessTouchPress(eng::PointerEventData& pointer, bool pressed, bool released) override;
};

}  // namespace vexa
