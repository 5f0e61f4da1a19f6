#pragma once
// Checks that a class's stored-field or invokable list names its direct base.
//
// Every class with a list declares a hidden friend `Tag(Asker*, const Class*)`. Overload
// resolution through argument lookup then finds, for any pointer, the most derived class with a
// list at or above it. A list is chained correctly when the nearest list above the class (the
// class itself excluded by the Asker constraint) is the same as the nearest one at or above the
// named base: naming a grandparent past a parent that has its own list fails.
#include <type_traits>

#define ENG_LIST_OWNER(Tag, Class)                                                                           \
  template <class EngAsker>                                                                                  \
  requires(!std::is_same_v<EngAsker, Class>) friend constexpr Class* Tag(EngAsker*, const Class*) noexcept { \
    return nullptr;                                                                                          \
  }

#define ENG_LIST_BASE_CHECK(Tag, Class, Base, message)                                                \
  static_assert(std::is_base_of_v<Base, Class> && !std::is_same_v<Base, Class>,                       \
                #Base " is not a base of " #Class);                                                   \
  static_assert(                                                                                      \
      std::is_same_v<decltype(Tag(static_cast<Class*>(nullptr), static_cast<const Class*>(nullptr))), \
                     decltype(Tag(static_cast<Class*>(nullptr), static_cast<const Base*>(nullptr)))>, \
      message)
