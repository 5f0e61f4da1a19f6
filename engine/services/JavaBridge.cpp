/*
 * Logs each request and hands out handles numbered from one counter that classes and objects
 * share, so an id is not reused within a bridge.
 */
#include "engine/services/JavaBridge.h"

#include "engine/scene/World.h"

namespace eng {

JavaBridge& JavaBridge::Of(World& world) { return world.Service<JavaBridge>(); }

JavaBridge& JavaBridge::Current() { return World::Require().Service<JavaBridge>(); }

JavaClass JavaBridge::FindClass(std::string_view name) {
  calls_.push_back({JavaCall::Kind::FindClass, std::string(name), {}, {}});
  return {nextId_++, std::string(name)};
}

JavaObject JavaBridge::GetStaticObjectField(const JavaClass& cls, std::string_view field) {
  calls_.push_back({JavaCall::Kind::GetStaticObjectField, cls.name, std::string(field), {}});
  // The look-up is logged even for an absent class, but uses up no id: if FindClass gave 1, the
  // next handle is still 2.
  if (!cls) return {};
  return {nextId_++, std::string(field)};
}

void JavaBridge::CallStatic(const JavaClass& cls, std::string_view method, std::vector<std::string> args) {
  calls_.push_back({JavaCall::Kind::CallStatic, cls.name, std::string(method), std::move(args)});
}

}  // namespace eng
