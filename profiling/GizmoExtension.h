#pragma once
#include "engine/math/Rect.h"

namespace vexa::GizmoExtension {

// The rectangle's sides as editor debug lines in z = 0: bottom, left, top, right.
void DrawRect(const eng::Rect& rect);

}  // namespace vexa::GizmoExtension
