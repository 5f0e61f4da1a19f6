#pragma once
// eng::JavaBridge: the game's way into the Java side of the Android player. Nothing runs Java
// here: every look-up and call is recorded in order, classes and objects are handles the bridge
// makes, and tests read the log. One bridge per world.
//
//   auto& java = eng::JavaBridge::Current();
//   eng::JavaClass dialog = java.FindClass("com.vaskord.android.NativeDialog");
//   java.CallStatic(dialog, "Show", {"title", "message"});
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class World;

// The Java class of the engine's player activity (our own name for it).
inline constexpr const char* kPlayerActivityClass = "com.vexa.engine.PlayerActivity";

// Handles: id 0 is none.
struct JavaClass {
  int32_t id = 0;
  std::string name;
  [[nodiscard]] explicit operator bool() const { return id != 0; }
};
struct JavaObject {
  int32_t id = 0;
  std::string className;
  [[nodiscard]] explicit operator bool() const { return id != 0; }
};

struct JavaCall {
  enum class Kind { FindClass, GetStaticObjectField, CallStatic };
  Kind kind = Kind::FindClass;
  std::string className;
  std::string member;  // field or method; empty for FindClass
  std::vector<std::string> args;
  friend bool operator==(const JavaCall&, const JavaCall&) = default;
};

class JavaBridge {
 public:
  explicit JavaBridge(World&) {}

  [[nodiscard]] static JavaBridge& Of(World& world);
  [[nodiscard]] static JavaBridge& Current();

  JavaClass FindClass(std::string_view name);
  // The static object field of a class; the object's class is the field's name (the bridge
  // knows no Java types). An absent class gives none.
  JavaObject GetStaticObjectField(const JavaClass& cls, std::string_view field);
  // A static method returning nothing, with string arguments in order.
  void CallStatic(const JavaClass& cls, std::string_view method, std::vector<std::string> args);

  [[nodiscard]] const std::vector<JavaCall>& calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }

 private:
  std::vector<JavaCall> calls_;
  int32_t nextId_ = 1;
};

}  // namespace eng
