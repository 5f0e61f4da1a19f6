#include "engine/services/JavaBridge.h"

#include "engine/scene/World.h"

namespace eng {

namespace {

template <class T>
std::string ArrayText(const char* type, const std::vector<T>& values, const char* suffix) {
  std::string text = std::string(type) + "[";
  for (size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text += ", ";
    text += std::to_string(values[i]) + suffix;
  }
  return text + "]";
}

std::pair<std::string, std::string> KeyOf(std::string_view cls, std::string_view member) {
  return {std::string(cls), std::string(member)};
}

const char* KindName(JavaCall::Kind kind) {
  switch (kind) {
    case JavaCall::Kind::FindClass:
      return "FindClass";
    case JavaCall::Kind::GetStaticObjectField:
      return "GetStaticObjectField";
    case JavaCall::Kind::GetStaticIntField:
      return "GetStaticIntField";
    case JavaCall::Kind::CallStatic:
      return "CallStatic";
    case JavaCall::Kind::CallStaticObject:
      return "CallStaticObject";
    case JavaCall::Kind::Call:
      return "Call";
    case JavaCall::Kind::CallBool:
      return "CallBool";
    case JavaCall::Kind::CallObject:
      return "CallObject";
  }
  return "?";
}

}  // namespace

JavaArg::JavaArg(const std::vector<int64_t>& values) : text(ArrayText("long", values, "L")) {}
JavaArg::JavaArg(const std::vector<int32_t>& values) : text(ArrayText("int", values, "")) {}

std::string JavaObject::Text() const { return id == 0 ? "null" : className + "#" + std::to_string(id); }

std::string JavaCall::Text() const {
  std::string text = std::string(KindName(kind)) + " " + className;
  const bool instance = kind == Kind::Call || kind == Kind::CallBool || kind == Kind::CallObject;
  if (instance) text += "#" + std::to_string(objectId);
  if (!member.empty()) text += "." + member;
  if (kind != Kind::FindClass && kind != Kind::GetStaticObjectField && kind != Kind::GetStaticIntField) {
    text += "(";
    for (size_t i = 0; i < args.size(); ++i) text += (i > 0 ? ", " : "") + args[i];
    text += ")";
  }
  if (!result.empty()) text += " -> " + result;
  return text;
}

JavaBridge::JavaBridge(World&) {
  ScriptObjectClass(kPlayerActivityClass, "currentActivity", kPlayerActivityClass);
  ScriptObjectClass(kPlayerActivityClass, "getSystemService", kVibratorClass);
  ScriptObjectClass(kVibrationEffectClass, "createOneShot", kVibrationEffectClass);
  ScriptObjectClass(kVibrationEffectClass, "createWaveform", kVibrationEffectClass);
  ScriptStaticInt(kVibrationEffectClass, "EFFECT_CLICK", 0);
  ScriptStaticInt(kVibrationEffectClass, "EFFECT_DOUBLE_CLICK", 1);
  ScriptStaticInt(kVibrationEffectClass, "EFFECT_TICK", 2);
  ScriptStaticInt(kVibrationEffectClass, "EFFECT_HEAVY_CLICK", 5);
  ScriptDevice(AndroidDevice{});
}

JavaBridge& JavaBridge::Of(World& world) { return world.Service<JavaBridge>(); }

JavaBridge& JavaBridge::Current() { return World::Require().Service<JavaBridge>(); }

std::vector<std::string> JavaBridge::Texts(std::vector<JavaArg>& args) {
  std::vector<std::string> out;
  out.reserve(args.size());
  for (auto& a : args) out.push_back(std::move(a.text));
  return out;
}

JavaObject JavaBridge::NewObject(std::string_view ownerClass, std::string_view member) {
  auto it = objectClasses_.find(KeyOf(ownerClass, member));
  return {nextId_++, it != objectClasses_.end() ? it->second : std::string(member)};
}

JavaClass JavaBridge::FindClass(std::string_view name) {
  calls_.push_back({JavaCall::Kind::FindClass, std::string(name), {}, {}, 0, {}});
  return {nextId_++, std::string(name)};
}

JavaObject JavaBridge::GetStaticObjectField(const JavaClass& cls, std::string_view field) {
  JavaObject object = cls ? NewObject(cls.name, field) : JavaObject{};
  calls_.push_back(
      {JavaCall::Kind::GetStaticObjectField, cls.name, std::string(field), {}, 0, object.Text()});
  return object;
}

int32_t JavaBridge::GetStaticIntField(const JavaClass& cls, std::string_view field) {
  int32_t value = 0;
  if (cls) {
    auto it = staticInts_.find(KeyOf(cls.name, field));
    if (it != staticInts_.end()) value = it->second;
  }
  calls_.push_back(
      {JavaCall::Kind::GetStaticIntField, cls.name, std::string(field), {}, 0, std::to_string(value)});
  return value;
}

void JavaBridge::CallStatic(const JavaClass& cls, std::string_view method, std::vector<JavaArg> args) {
  calls_.push_back({JavaCall::Kind::CallStatic, cls.name, std::string(method), Texts(args), 0, {}});
}

JavaObject JavaBridge::CallStaticObject(const JavaClass& cls, std::string_view method,
                                        std::vector<JavaArg> args) {
  JavaObject object = cls ? NewObject(cls.name, method) : JavaObject{};
  calls_.push_back(
      {JavaCall::Kind::CallStaticObject, cls.name, std::string(method), Texts(args), 0, object.Text()});
  return object;
}

void JavaBridge::Call(const JavaObject& object, std::string_view method, std::vector<JavaArg> args) {
  calls_.push_back({JavaCall::Kind::Call, object.className, std::string(method), Texts(args), object.id, {}});
}

bool JavaBridge::CallBool(const JavaObject& object, std::string_view method, std::vector<JavaArg> args) {
  bool value = false;
  if (object) {
    auto it = bools_.find(KeyOf(object.className, method));
    if (it != bools_.end()) value = it->second;
  }
  calls_.push_back({JavaCall::Kind::CallBool, object.className, std::string(method), Texts(args), object.id,
                    value ? "true" : "false"});
  return value;
}

JavaObject JavaBridge::CallObject(const JavaObject& object, std::string_view method,
                                  std::vector<JavaArg> args) {
  JavaObject result = object ? NewObject(object.className, method) : JavaObject{};
  calls_.push_back({JavaCall::Kind::CallObject, object.className, std::string(method), Texts(args), object.id,
                    result.Text()});
  return result;
}

void JavaBridge::ScriptStaticInt(std::string_view className, std::string_view field, int32_t value) {
  staticInts_[KeyOf(className, field)] = value;
}

void JavaBridge::ScriptBool(std::string_view className, std::string_view method, bool value) {
  bools_[KeyOf(className, method)] = value;
}

void JavaBridge::ScriptObjectClass(std::string_view className, std::string_view member,
                                   std::string_view resultClass) {
  objectClasses_[KeyOf(className, member)] = std::string(resultClass);
}

void JavaBridge::ScriptDevice(const AndroidDevice& device) {
  ScriptStaticInt(kBuildVersionClass, "SDK_INT", device.apiLevel);
  ScriptStaticInt(kVibrationEffectClass, "DEFAULT_AMPLITUDE", device.defaultAmplitude);
  ScriptBool(kVibratorClass, "hasVibrator", device.hasVibrator);
  ScriptBool(kVibratorClass, "hasAmplitudeControl", device.hasAmplitudeControl);
}

}  // namespace eng
