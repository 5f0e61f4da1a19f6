#pragma once
// Sending the UI steps (see Component.h) to an object or a subtree.
#include "engine/scene/Steps.h"
#include "engine/scene/fwd.h"

namespace eng {

// Runs `step` (one of the UI steps) on the live components of `root` that override it, and,
// with `withChildren`, on those of its descendants, depth-first by sibling index; only objects
// active in the hierarchy take part. An exception from a step is logged and the rest go on.
void SendUiStep(SceneObject& root, Step step, bool withChildren = true);

}  // namespace eng
