/*
 * Finds the objects that emitting particle systems overlap and calls OnParticleHit on their
 * components. Systems are added and removed from outside, and a world hook runs Deliver() in the
 * physics-contacts phase: it collects hits from the registered systems, adds the injected ones,
 * then calls the receivers. Overlaps are found before the first receiver runs, so a receiver that
 * moves objects does not change this pass's overlaps.
 */
#include "engine/render/ParticleHits.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/ParticleHit.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/World.h"

namespace eng {

namespace {
constexpr size_t kOverlapBuffer = 64;
}  // namespace

ParticleHits::ParticleHits(World& world) : world_(world) {
  hook_ = world_.AddHook(
      Phase::PhysicsContacts, [this] { Deliver(); }, kHookOrder);
  buffer_.resize(kOverlapBuffer);
}

// The hook's callback holds `this`, so it must not outlive the service.
ParticleHits::~ParticleHits() { world_.RemoveHook(hook_); }

void ParticleHits::Add(ParticleSystem* system) { systems_.push_back(system); }

void ParticleHits::Remove(ParticleSystem* system) {
  systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

void ParticleHits::Inject(ParticleSystem& system, const Ref<SceneObject>& target) {
  injected_.push_back({Ref<ParticleSystem>(&system), target});
}

void ParticleHits::Collect(ParticleSystem& system) {
  const Transform* t = system.transform();
  const Vector3 p = t->position();
  const Vector3 scale = t->lossyScale();
  const Vector2 centre(p.x, p.y);
  std::span<Ref<Collider2D>> out(buffer_);
  int count = 0;
  if (system.shape == ParticleShape::Box) {
    // A mirrored object has a negative scale, hence the absolute values: a box width of 2 at scale
    // -3 becomes 6.
    const Vector2 size(system.shapeBoxSize.x * std::fabs(scale.x),
                       system.shapeBoxSize.y * std::fabs(scale.y));
    count = Physics2D::OverlapBox(centre, size, t->eulerAngles().z, out, system.collidesWith);
  } else {
    // A circle cannot stretch, so the larger axis wins: radius 1 at scale (2, 3) becomes 3.
    const float radius = system.shapeRadius * std::max(std::fabs(scale.x), std::fabs(scale.y));
    count = Physics2D::OverlapCircle(centre, radius, out, system.collidesWith);
  }
  const Ref<ParticleSystem> self(&system);
  for (int i = 0; i < count; ++i) {
    const Ref<Collider2D>& c = buffer_[static_cast<size_t>(i)];
    if (!c || c->isTrigger()) continue;
    Ref<SceneObject> target(c->sceneObject());
    // Once per system and object, whatever number of its colliders lie inside.
    const bool seen = std::any_of(hits_.begin(), hits_.end(),
                                  [&](const Hit& h) { return h.system == self && h.target == target; });
    if (!seen) hits_.push_back({self, std::move(target), c});
  }
}

void ParticleHits::Deliver() {
  if (systems_.empty() && injected_.empty()) return;
  hits_.clear();
  const std::vector<ParticleSystem*> systems = systems_;
  for (ParticleSystem* s : systems) {
    // systems_ may have changed since the copy was taken; a pointer no longer listed must not be
    // dereferenced.
    if (std::find(systems_.begin(), systems_.end(), s) == systems_.end()) continue;
    if (!s->collisionEnabled || !s->isEmitting()) continue;
    try {
      Collect(*s);
    } catch (const std::exception& e) {
      Log::Exception(e, s);
    }
  }
  // Injected hits skip the emitting, trigger and duplicate checks, and carry no collider.
  for (Injected& i : injected_) hits_.push_back({std::move(i.system), std::move(i.target), {}});
  injected_.clear();
  if (hits_.empty()) return;
  // Works on a local list. A hit injected by a receiver goes into injected_, already emptied, and
  // waits for the next delivery.
  const std::vector<Hit> hits = std::move(hits_);
  hits_.clear();
  for (const Hit& h : hits) {
    SceneObject* target = h.target.get();
    if (target == nullptr || !h.system) continue;
    const ParticleHit hit{h.system, h.collider};
    // A copy, so that a receiver adding or removing components does not disturb the loop.
    const std::vector<Component*> receivers = target->components();
    for (Component* c : receivers) {
      if (!c->IsAlive() || !c->Overrides(Step::ParticleHit)) continue;
      try {
        c->OnParticleHit(hit);
      } catch (const std::exception& e) {
        Log::Exception(e, c);
      }
    }
  }
}

}  // namespace eng
