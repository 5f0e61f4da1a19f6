/*
 * Both accessors go through the world's own service lookup, so each world has separate debug
 * state.
 */
#include "engine/render/RenderPipelineDebug.h"

#include "engine/scene/World.h"

namespace eng {

RenderPipelineDebug& RenderPipelineDebug::Of(World& world) { return world.Service<RenderPipelineDebug>(); }

RenderPipelineDebug& RenderPipelineDebug::Current() {
  return World::Require().Service<RenderPipelineDebug>();
}

}  // namespace eng
