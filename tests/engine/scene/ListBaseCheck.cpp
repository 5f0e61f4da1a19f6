// Compiled by the ListNamesItsBase tests, once per case: a list that names the direct base
// compiles; one that skips a base with its own list, or names a class that is no base, must not.
#include "engine/routine/Invokable.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Stored.h"

namespace check {

class Base : public eng::Behaviour {
 public:
  int a = 0;
  ENG_STORED(Base, eng::Behaviour, a)
  ENG_INVOKABLE(Base, eng::Behaviour, Ping)
  void Ping() {}
};

// No list of its own: naming it or its base is the same chain.
class Middle : public Base {};

class Other : public eng::Behaviour {};

#if defined(CASE_stored_skips_parent)
class Child final : public Base {
 public:
  int b = 0;
  ENG_STORED(Child, eng::Behaviour, b)
};
#elif defined(CASE_stored_not_a_base)
class Child final : public Base {
 public:
  int b = 0;
  ENG_STORED(Child, Other, b)
};
#elif defined(CASE_invokable_skips_parent)
class Child final : public Base {
 public:
  ENG_INVOKABLE(Child, eng::Behaviour, Pong)
  void Pong() {}
};
#else
class Child final : public Middle {
 public:
  int b = 0;
  ENG_STORED(Child, Middle, b)
  ENG_INVOKABLE(Child, Middle, Pong)
  void Pong() {}
};
#endif

// Forces the class's virtual members (where the checks sit) to be compiled.
[[maybe_unused]] eng::Component* Make() { return new Child(); }

}  // namespace check
