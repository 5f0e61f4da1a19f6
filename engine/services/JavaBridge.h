#pragma once
// eng::JavaBridge: the game's way into the Java side of the Android player. Nothing runs Java
// here: every look-up and call is recorded in order, classes and objects are handles the bridge
// makes, and what Java would answer (static int fields, boolean methods, the class of a
// returned object) is scripted; the scripted Android device (AndroidDevice) answers the
// vibrator's questions. Tests read the log. One bridge per world.
//
//   auto& java = eng::JavaBridge::Current();
//   eng::JavaClass dialog = java.FindClass("com.vaskord.android.NativeDialog");
//   java.CallStatic(dialog, "Show", {"title", "message"});
//   eng::JavaObject vibrator = java.CallObject(activity, "getSystemService", {"vibrator"});
//   java.Call(vibrator, "vibrate", {int64_t{200}});
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

class World;

// The Java class of the engine's player activity (our own name for it).
inline constexpr const char* kPlayerActivityClass = "com.vexa.engine.PlayerActivity";
// Android's classes the engine's device answers for.
inline constexpr const char* kBuildVersionClass = "android.os.Build$VERSION";
inline constexpr const char* kVibratorClass = "android.os.Vibrator";
inline constexpr const char* kVibrationEffectClass = "android.os.VibrationEffect";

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
  // "android.os.Vibrator#4"; "null" for none. What the log shows for an object.
  [[nodiscard]] std::string Text() const;
};

// One argument of a call, as the log shows it: a text as is, an int in decimal, a long with
// "L" ("200L"), a boolean as "true" / "false", arrays as "long[0L, 20000L]" and "int[40, 1]",
// an object as its Text().
struct JavaArg {
  JavaArg(const char* value) : text(value) {}                    // NOLINT: implicit, as in Java calls
  JavaArg(std::string value) : text(std::move(value)) {}         // NOLINT
  JavaArg(std::string_view value) : text(value) {}               // NOLINT
  JavaArg(int32_t value) : text(std::to_string(value)) {}        // NOLINT
  JavaArg(int64_t value) : text(std::to_string(value) + "L") {}  // NOLINT
  JavaArg(bool value) : text(value ? "true" : "false") {}        // NOLINT
  JavaArg(const JavaObject& value) : text(value.Text()) {}       // NOLINT
  JavaArg(const std::vector<int64_t>& values);                   // NOLINT
  JavaArg(const std::vector<int32_t>& values);                   // NOLINT
  std::string text;
};

struct JavaCall {
  enum class Kind {
    FindClass,
    GetStaticObjectField,
    GetStaticIntField,
    CallStatic,        // a static method returning nothing
    CallStaticObject,  // a static method returning an object
    Call,              // an instance method returning nothing
    CallBool,          // an instance method returning a boolean
    CallObject,        // an instance method returning an object
  };
  Kind kind = Kind::FindClass;
  // The class; for instance calls the object's class.
  std::string className;
  std::string member;  // field or method; empty for FindClass
  std::vector<std::string> args;
  // Instance calls: the object's id (0 for none).
  int32_t objectId = 0;
  // What the call gave back, as an argument would show it; empty for calls returning nothing
  // and for FindClass.
  std::string result;
  friend bool operator==(const JavaCall&, const JavaCall&) = default;
  // "CallObject com.vexa.engine.PlayerActivity#3.getSystemService(vibrator) -> android.os.Vibrator#4"
  [[nodiscard]] std::string Text() const;
};

// What the scripted Android device answers: Build.VERSION.SDK_INT, the vibrator's
// hasVibrator() and hasAmplitudeControl(), and VibrationEffect's constants (Android's values).
struct AndroidDevice {
  int32_t apiLevel = 30;
  bool hasVibrator = true;
  bool hasAmplitudeControl = true;
  int32_t defaultAmplitude = -1;
};

class JavaBridge {
 public:
  explicit JavaBridge(World&);

  [[nodiscard]] static JavaBridge& Of(World& world);
  [[nodiscard]] static JavaBridge& Current();

  JavaClass FindClass(std::string_view name);
  // The static object field of a class, of the scripted class (else the field's name). An
  // absent class gives none.
  JavaObject GetStaticObjectField(const JavaClass& cls, std::string_view field);
  // The scripted value, else 0. An absent class gives 0.
  int32_t GetStaticIntField(const JavaClass& cls, std::string_view field);
  void CallStatic(const JavaClass& cls, std::string_view method, std::vector<JavaArg> args);
  // A new object of the scripted class (else the method's name); none for an absent class.
  JavaObject CallStaticObject(const JavaClass& cls, std::string_view method, std::vector<JavaArg> args);
  // Instance calls; through an absent object they are recorded and answer none, false.
  void Call(const JavaObject& object, std::string_view method, std::vector<JavaArg> args = {});
  // The scripted answer for the object's class and the method, else false.
  bool CallBool(const JavaObject& object, std::string_view method, std::vector<JavaArg> args = {});
  JavaObject CallObject(const JavaObject& object, std::string_view method, std::vector<JavaArg> args = {});

  // --- scripting ---
  void ScriptStaticInt(std::string_view className, std::string_view field, int32_t value);
  void ScriptBool(std::string_view className, std::string_view method, bool value);
  // The class of the objects a field or method of `className` gives.
  void ScriptObjectClass(std::string_view className, std::string_view member, std::string_view resultClass);
  // The device's answers (the player activity, its vibrator service and the vibration
  // effects are always there). A new bridge has the default device.
  void ScriptDevice(const AndroidDevice& device);

  [[nodiscard]] const std::vector<JavaCall>& calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }

 private:
  using Key = std::pair<std::string, std::string>;
  JavaObject NewObject(std::string_view ownerClass, std::string_view member);
  static std::vector<std::string> Texts(std::vector<JavaArg>& args);

  std::vector<JavaCall> calls_;
  std::map<Key, int32_t> staticInts_;
  std::map<Key, bool> bools_;
  std::map<Key, std::string> objectClasses_;
  int32_t nextId_ = 1;
};

}  // namespace eng
