#pragma once
// The layout rebuild queue. MarkLayoutForRebuild queues the layout a rectangle belongs to:
// the topmost ancestor reached through parents that carry an active layout group, or the
// rectangle itself when it carries a layout controller; the queue runs at phase 10 (see
// UiSystem). Rebuild runs both passes at once on one root.
#include "engine/ui/RectTransform.h"

namespace eng::LayoutRebuilder {

void MarkLayoutForRebuild(RectTransform& rect);
// For each axis, horizontal first: every active layout element of the subtree computes its
// sizes, children before parents; then the controllers set sizes, parents before children
// (on one object the self-sizing ones first). A subtree without elements (or controllers)
// is skipped in that half of the pass.
void Rebuild(RectTransform& root);
inline void ForceRebuildLayoutImmediate(RectTransform& root) { Rebuild(root); }

}  // namespace eng::LayoutRebuilder
