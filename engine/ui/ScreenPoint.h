#pragma once
// Where an object shows on the screen: the centre of its rectangle (or its position, for a
// plain transform) seen as its topmost canvas sees it (an overlay canvas directly, a camera
// canvas through its camera, a world canvas and any other object through its camera or the
// main camera). Pixels from the bottom-left corner, as touches give them.
#include "engine/math/Vector2.h"

namespace eng {

class SceneObject;

[[nodiscard]] Vector2 ScreenPointOf(const SceneObject& object);

}  // namespace eng
