/*
 * Gives each object its id and a shared slot pointing back at it, and passes destroy requests on
 * to the owning world.
 */
#include "engine/scene/Object.h"

#include <atomic>

#include "engine/scene/DataAsset.h"
#include "engine/scene/Ref.h"
#include "engine/scene/World.h"

namespace eng {

namespace {
int32_t NextInstanceId() {
  static std::atomic<int32_t> next{1};
  // fetch_add returns the value before the increment, so the ids run 1, 2, 3, and objects built on
  // different threads cannot draw the same one.
  return next.fetch_add(1);
}
}  // namespace

namespace detail {
void ThrowMissingReference() { throw MissingReference(); }
}  // namespace detail

Object::Object() : slot_(std::make_shared<detail::ObjectSlot>()), instanceId_(NextInstanceId()) {
  slot_->object = this;
}

Object::Object(std::string name) : Object() { name_ = std::move(name); }

Object::~Object() {
  // Other holders may keep the slot longer than the object, so they then read null, not a dangling
  // pointer.
  if (slot_) slot_->object = nullptr;
}

void Object::Destroy(Object* object, float delay) {
  if (!object || !object->IsAlive() || !object->world_) return;
  object->world_->Destroy(object, delay);
}

void Object::Destroy(const Ref<Object>& object, float delay) { Destroy(object.get(), delay); }

void Object::DestroyImmediate(Object* object) {
  if (!object || !object->IsAlive() || !object->world_) return;
  object->world_->DestroyImmediate(object);
}

void Object::DestroyImmediate(const Ref<Object>& object) { DestroyImmediate(object.get()); }

DataAsset::~DataAsset() = default;

}  // namespace eng
