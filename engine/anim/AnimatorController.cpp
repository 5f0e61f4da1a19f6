/*
 * Finds parameters and states by name with linear searches and returns their positions in the
 * controller's vectors, or -1 when nothing matches. The first of several equal names wins.
 */
#include "engine/anim/AnimatorController.h"

namespace eng {

int AnimatorController::FindParameter(std::string_view parameter) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == parameter) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindState(int layer, std::string_view state) const {
  if (layer < 0 || layer >= static_cast<int>(layers.size())) return -1;
  const AnimatorLayer& l = layers[static_cast<size_t>(layer)];
  // For layer "Base", "Base.Run" is cut to "Run". The uncut text is compared as well, so a state
  // whose own name is "Base.Run" is also found.
  std::string_view shortName = state;
  // A full path names its layer first.
  if (state.size() > l.name.size() + 1 && state.substr(0, l.name.size()) == l.name &&
      state[l.name.size()] == '.')
    shortName = state.substr(l.name.size() + 1);
  for (size_t i = 0; i < l.states.size(); ++i)
    if (l.states[i].name == shortName || l.states[i].name == state) return static_cast<int>(i);
  return -1;
}

int AnimatorController::DefaultState(int layer) const {
  if (layer < 0 || layer >= static_cast<int>(layers.size())) return -1;
  const AnimatorLayer& l = layers[static_cast<size_t>(layer)];
  if (l.states.empty()) return -1;
  if (l.defaultState.empty()) return 0;
  const int found = FindState(layer, l.defaultState);
  // A default name that matches no state falls back to the first one, as an empty name does.
  return found < 0 ? 0 : found;
}

// Unlike the lookups above, a bad index throws std::out_of_range here.
std::string AnimatorController::FullPath(int layer, int state) const {
  const AnimatorLayer& l = layers.at(static_cast<size_t>(layer));
  return l.name + "." + l.states.at(static_cast<size_t>(state)).name;
}

}  // namespace eng
