#pragma once
// Invoke by name: a per-class table of methods that Invoke, InvokeRepeating, SendMessage,
// animation events and timeline signals call by their names. List the methods once, inside the
// class (any access section; the macro changes no access):
//
//   class GrabController final : public eng::Behaviour {
//     ENG_INVOKABLE(GrabController, ContinueGrabObject, SetupGravityObject)
//     void ContinueGrabObject();
//     void SetupGravityObject();
//   };
//   ...  Invoke("ContinueGrabObject", 0.2f);
//
// Methods take no arguments, or one int (for UI event lists: a persistent listener passes its
// stored number); Invoke, InvokeRepeating and SendMessage reach only those without arguments.
// One returning eng::Routine is started as a routine on the component when called by name. A class without
// its own list uses its base's; a class that adds methods to a base's list uses ENG_INVOKABLE_DERIVED(Class,
// Base, ...).
#include <cstddef>
#include <iterator>
#include <string_view>
#include <type_traits>

#include "engine/routine/Routine.h"

namespace eng {

class Component;
class SceneObject;

struct InvokableMethod {
  std::string_view name;
  void (*call)(Component& self) = nullptr;              // set for a method without arguments
  void (*callInt)(Component& self, int arg) = nullptr;  // set for a method of one int
};

class MethodTable {
 public:
  constexpr MethodTable() = default;
  constexpr MethodTable(const InvokableMethod* methods, size_t count, const MethodTable* base)
      : methods_(methods), count_(count), base_(base) {}

  // The class's own entry first, then its base's.
  [[nodiscard]] const InvokableMethod* Find(std::string_view name) const {
    for (const MethodTable* t = this; t != nullptr; t = t->base_) {
      for (size_t i = 0; i < t->count_; ++i)
        if (t->methods_[i].name == name) return &t->methods_[i];
    }
    return nullptr;
  }

 private:
  const InvokableMethod* methods_ = nullptr;
  size_t count_ = 0;
  const MethodTable* base_ = nullptr;
};

namespace routine_detail {
void StartNamedRoutine(Component& self, std::string_view name, Routine routine);

template <class C, auto Method, const char* Name>
void CallInvokable(Component& self) {
  C& target = static_cast<C&>(self);
  using R = decltype((target.*Method)());
  if constexpr (std::is_same_v<R, Routine>) {
    StartNamedRoutine(self, Name, (target.*Method)());
  } else {
    (void)(target.*Method)();
  }
}

template <class C, auto Method, const char* Name>
void CallInvokableInt(Component& self, int arg) {
  C& target = static_cast<C&>(self);
  using R = decltype((target.*Method)(arg));
  if constexpr (std::is_same_v<R, Routine>) {
    StartNamedRoutine(self, Name, (target.*Method)(arg));
  } else {
    (void)(target.*Method)(arg);
  }
}

template <class C, auto Method, const char* Name>
constexpr InvokableMethod MakeInvokable() {
  if constexpr (std::is_invocable_v<decltype(Method), C&>) {
    return {Name, &CallInvokable<C, Method, Name>, nullptr};
  } else {
    static_assert(std::is_invocable_v<decltype(Method), C&, int>,
                  "an invokable method takes no argument or one int");
    return {Name, nullptr, &CallInvokableInt<C, Method, Name>};
  }
}
}  // namespace routine_detail

// Calls `method` on every live component of `object` that lists it, in component order; a name
// that no component lists logs a warning. A receiver's exception is logged and the rest still
// receive the message.
void SendMessage(SceneObject& object, std::string_view method);

}  // namespace eng

#define ENG_INV_EXPAND(x) x
#define ENG_INV_COUNT_IMPL(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, _17, _18, \
                           _19, _20, _21, _22, _23, _24, _25, _26, _27, _28, _29, _30, _31, _32, n, ...)    \
  n
#define ENG_INV_COUNT(...)                                                                                   \
  ENG_INV_EXPAND(ENG_INV_COUNT_IMPL(__VA_ARGS__, 32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, \
                                    17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1))
#define ENG_INV_CAT_IMPL(a, b) a##b
#define ENG_INV_CAT(a, b) ENG_INV_CAT_IMPL(a, b)
#define ENG_INV_EACH_1(F, C, x) F(C, x)
#define ENG_INV_EACH_2(F, C, x, ...) F(C, x) ENG_INV_EXPAND(ENG_INV_EACH_1(F, C, __VA_ARGS__))
#define ENG_INV_EACH_3(F, C, x, ...) F(C, x) ENG_INV_EXPAND(ENG_INV_EACH_2(F, C, __VA_ARGS__))
#define ENG_INV_EACH_4(F, C, x, ...) F(C, x) ENG_INV_EXPAND(ENG_INV_EACH_3(F, C, __VA_ARGS__))
#define ENG_INV_EACH_5(F, C, x, ...) F(C, x) ENG_INV_EXPAND(ENG_INV_EACH_4(F, C, __VA_ARGS__))
#define ENG_INV_EACH_6(F, C, x, ...) F(C, x) ENG_INV_EXPAND(ENG_INV_EACH_5(F, C, __VA_ARGS__))
#define ENG_INV_EACH_7(F, C, x, ...) F(C, x) ENG_INV_EXPAND(ENG_INV_EACH_6(F, C, __VA_ARGS__))
#define ENG_INV_EACH_8(F, C, x, ...) F(C, x) ENG_INV_EXPAND(ENG_INV_EACH_7(F, C, __VA_ARGS__))
#define ENG_INV_EACH_9(F, C, x, ...) F(C, x) ENG_INV_EXPAND(ENG_INV_EACH_8(F, C, __VA_ARGS__))
#define ENG_INV_EACH_10(F, C, x, ...) F(C, x) ENG_INV_EXPAND(ENG_INV_EACH_9(F, C, __VA_ARGS__))
#define ENG_INV_EACH_11(F, C, x, ...) F(C, x) ENG_INV_EXPAND(ENG_INV_EACH_10(F, C, __VA_ARGS__))
#define ENG_INV_EACH_12(F, C, x, ...) F(C, x) ENG_INV_EXPAND(ENG_INV_EACH_11(F, C, __VA_ARGS__))
#define ENG_INV_EACH_13(F, C, x, ...) F(C, x) ENG_INV_EXPAND(ENG_INV_EACH_12(F, C, __VA_ARGS__))
#define ENG_INV_EACH_14(F, C, x, ...) F(C, x) ENG_INV_EXPAND(ENG_INV_EACH_13(F, C, __VA_ARGS__))
#define ENG_INV_EACH_15(F, C, x, ...) F(C, x) ENG_INV_EXPAND(ENG_INV_EACH_14(F, C, __VA_ARGS__))
#define ENG_INV_EACH_16(F, C, x, ...) F(C, x) ENG_INV_EXPAND(ENG_INV_EACH_15(F, C, __VA_ARGS__))
#define ENG_INV_EACH_17(F, C, x, ...) F(C, x) ENG_INV_EXPAND(ENG_INV_EACH_16(F, C, __VA_ARGS__))
#define ENG_INV_EACH_18(F, C, x, ...) F(C, x) ENG_INV_EXPAND(ENG_INV_EACH_17(F, C, __VA_ARGS__))
#define ENG_INV_EACH_19(F, C, x, ...) F(C, x) ENG_INV_EXPAND(ENG_INV_EACH_18(F, C, __VA_ARGS__))
#define ENG_INV_EACH_20(F, C, x, ...) F(C, x) ENG_INV_EXPAND(ENG_INV_EACH_19(F, C, __VA_ARGS__))
#define ENG_INV_EACH_21(F, C, x, ...) F(C, x) ENG_INV_EXPAND(ENG_INV_EACH_20(F, C, __VA_ARGS__))
#define ENG_INV_EACH_22(F, C, x, ...) F(C, x) ENG_INV_EXPAND(ENG_INV_EACH_21(F, C, __VA_ARGS__))
#define ENG_INV_EACH_23(F, C, x, ...) F(C, x) ENG_INV_EXPAND(ENG_INV_EACH_22(F, C, __VA_ARGS__))
#define ENG_INV_EACH_24(F, C, x, ...) F(C, x) ENG_INV_EXPAND(ENG_INV_EACH_23(F, C, __VA_ARGS__))
#define ENG_INV_EACH_25(F, C, x, ...) F(C, x) ENG_INV_EXPAND(ENG_INV_EACH_24(F, C, __VA_ARGS__))
#define ENG_INV_EACH_26(F, C, x, ...) F(C, x) ENG_INV_EXPAND(ENG_INV_EACH_25(F, C, __VA_ARGS__))
#define ENG_INV_EACH_27(F, C, x, ...) F(C, x) ENG_INV_EXPAND(ENG_INV_EACH_26(F, C, __VA_ARGS__))
#define ENG_INV_EACH_28(F, C, x, ...) F(C, x) ENG_INV_EXPAND(ENG_INV_EACH_27(F, C, __VA_ARGS__))
#define ENG_INV_EACH_29(F, C, x, ...) F(C, x) ENG_INV_EXPAND(ENG_INV_EACH_28(F, C, __VA_ARGS__))
#define ENG_INV_EACH_30(F, C, x, ...) F(C, x) ENG_INV_EXPAND(ENG_INV_EACH_29(F, C, __VA_ARGS__))
#define ENG_INV_EACH_31(F, C, x, ...) F(C, x) ENG_INV_EXPAND(ENG_INV_EACH_30(F, C, __VA_ARGS__))
#define ENG_INV_EACH_32(F, C, x, ...) F(C, x) ENG_INV_EXPAND(ENG_INV_EACH_31(F, C, __VA_ARGS__))
#define ENG_INV_FOR_EACH(F, C, ...) \
  ENG_INV_EXPAND(ENG_INV_CAT(ENG_INV_EACH_, ENG_INV_COUNT(__VA_ARGS__))(F, C, __VA_ARGS__))

#define ENG_INV_NAME(C, m) static constexpr char engInvName_##m[] = #m;
#define ENG_INV_ENTRY(C, m) ::eng::routine_detail::MakeInvokable<C, &C::m, engInvName_##m>(),

#define ENG_INVOKABLE_IMPL(Class, BaseTable, ...)                                           \
  const ::eng::MethodTable& InvokableMethods() const override {                             \
    ENG_INV_FOR_EACH(ENG_INV_NAME, Class, __VA_ARGS__)                                      \
    static const ::eng::InvokableMethod engMethods[] = {                                    \
        ENG_INV_FOR_EACH(ENG_INV_ENTRY, Class, __VA_ARGS__)};                               \
    static const ::eng::MethodTable engTable(engMethods, std::size(engMethods), BaseTable); \
    return engTable;                                                                        \
  }

// Up to 32 methods per class.
#define ENG_INVOKABLE(Class, ...) ENG_INVOKABLE_IMPL(Class, nullptr, __VA_ARGS__)
#define ENG_INVOKABLE_DERIVED(Class, Base, ...) \
  ENG_INVOKABLE_IMPL(Class, &this->Base::InvokableMethods(), __VA_ARGS__)
