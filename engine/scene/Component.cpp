/*
 * Answers for a component from its owning scene object, so components of one object share its name
 * and tag, and hands enabling to the world.
 */
#include "engine/scene/Component.h"

#include "engine/scene/Behaviour.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace eng {

Component::~Component() = default;

Transform* Component::transform() const { return owner_ ? owner_->transform() : nullptr; }

const std::string& Component::name() const {
  // Static because a reference is returned: the fallback for a component without an owner must
  // outlive the call.
  static const std::string empty;
  return owner_ ? owner_->name() : empty;
}

void Component::SetName(std::string name) {
  if (owner_) owner_->SetName(std::move(name));
}

const std::string& Component::tag() const {
  static const std::string untagged = "Untagged";
  return owner_ ? owner_->tag() : untagged;
}

bool Component::CompareTag(std::string_view tag) const { return owner_ && owner_->CompareTag(tag); }

bool Component::IsSceneUnloading() const { return owner_ && owner_->IsSceneUnloading(); }

void Component::CopyStoredFrom(const Component& source) { (void)source; }
void Component::RemapStoredRefs(const RefRemap& remap) { (void)remap; }

void Behaviour::SetEnabled(bool enabled) {
  // Without a world no steps can run, so only the flag is stored; otherwise the world makes the
  // change, running the steps it calls for.
  if (!HasWorld()) {
    enabled_ = enabled;
    return;
  }
  world().SetEnabled(this, enabled);
}

}  // namespace eng
