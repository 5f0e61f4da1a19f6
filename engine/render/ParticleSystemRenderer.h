#pragma once
// eng::ParticleSystemRenderer: the renderer of a particle system (its material and order).
#include "engine/render/Renderer.h"

namespace eng {

class ParticleSystemRenderer final : public Renderer {};

}  // namespace eng
