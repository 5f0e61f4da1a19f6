/*
 * Turns a component class into a bit mask of the steps it overrides. Each step has an enumerator,
 * which fixes its bit, and a generated probe, which compares the type of the member pointer with
 * Component's own. StepMaskOf runs the probes and joins their bits; AddComponent hands the result
 * to SceneObject::Attach, which stores it on the component and merges it into the object's mask. A
 * new step therefore needs an enumerator, a probe and an add line together.
 */
#pragma once
// Which steps a component class overrides, found at compile time when the component is
// added, so the frame loop keeps per-step lists and never visits a component for a step it
// does not override. The steps are public virtuals of eng::Component; an override is seen
// either as inaccessible (declared protected or private in the class, as is usual) or as a
// member of another class than Component.
#include <cstdint>
#include <type_traits>

#include "engine/scene/fwd.h"

namespace eng {

// The enumerator's value is its bit position: Created is 0 and gives mask 1, Tick is 3 and gives
// mask 8. Count must stay last, since it serves as the number of steps.
enum class Step : uint32_t {
  Created,
  Activated,
  Started,
  Tick,
  PhysicsTick,
  LateTick,
  Deactivated,
  Destroyed,
  AppPause,
  AppQuit,
  HitBegin,
  HitStay,
  HitEnd,
  OverlapBegin,
  OverlapStay,
  OverlapEnd,
  HitBegin3D,
  HitStay3D,
  HitEnd3D,
  OverlapBegin3D,
  OverlapStay3D,
  OverlapEnd3D,
  AnimStateBegin,
  AnimStateEnd,
  ParticleHit,
  // UI steps: run inside the call that causes them (see Component.h).
  GroupStateChanged,
  BeforeParentChanged,
  ParentChanged,
  CanvasParentChanged,
  RectTransformDimensionsChange,
  Count,
};

using StepMask = uint32_t;
// Count is 30 now, which leaves two free bits. Shifting a 32-bit value by 32 or more is undefined,
// hence the compile-time stop.
static_assert(static_cast<uint32_t>(Step::Count) <= 32, "the step mask has 32 bits");
[[nodiscard]] constexpr StepMask StepBit(Step s) { return StepMask{1} << static_cast<uint32_t>(s); }

namespace detail {

// For an inherited step, &T::Tick has type void (Component::*)(), which equals the base type and
// reads as not overridden. A public override in T or in a class between gives a pointer to a
// member of that class, so the types differ. When the name cannot be accessed from this free
// function, the requires test fails and the answer is true. This relies on the steps staying
// public in Component; otherwise classes without overrides would be reported as well.
#define ENG_STEP_PROBE(Name, ...)                                    \
  template <class T>                                                 \
  constexpr bool Overrides_##Name() {                                \
    using Base = void(__VA_ARGS__);                                  \
    if constexpr (requires { &T::Name; }) {                          \
      return !std::is_same_v<decltype(&T::Name), Base Component::*>; \
    } else {                                                         \
      return true;                                                   \
    }                                                                \
  }

// The arguments after the name must repeat the parameter types of Component's virtual exactly.
// With a mismatch the comparison fails even for an inherited step, and classes would be listed for
// steps they do not override.
ENG_STEP_PROBE(OnCreated)
ENG_STEP_PROBE(OnActivated)
ENG_STEP_PROBE(OnStarted)
ENG_STEP_PROBE(Tick)
ENG_STEP_PROBE(PhysicsTick)
ENG_STEP_PROBE(LateTick)
ENG_STEP_PROBE(OnDeactivated)
ENG_STEP_PROBE(OnDestroyed)
ENG_STEP_PROBE(OnAppPause, bool)
ENG_STEP_PROBE(OnAppQuit)
ENG_STEP_PROBE(OnHitBegin, const Hit2D&)
ENG_STEP_PROBE(OnHitStay, const Hit2D&)
ENG_STEP_PROBE(OnHitEnd, const Hit2D&)
ENG_STEP_PROBE(OnOverlapBegin, const Overlap2D&)
ENG_STEP_PROBE(OnOverlapStay, const Overlap2D&)
ENG_STEP_PROBE(OnOverlapEnd, const Overlap2D&)
ENG_STEP_PROBE(OnHitBegin3D, const Hit3D&)
ENG_STEP_PROBE(OnHitStay3D, const Hit3D&)
ENG_STEP_PROBE(OnHitEnd3D, const Hit3D&)
ENG_STEP_PROBE(OnOverlapBegin3D, const Overlap3D&)
ENG_STEP_PROBE(OnOverlapStay3D, const Overlap3D&)
ENG_STEP_PROBE(OnOverlapEnd3D, const Overlap3D&)
ENG_STEP_PROBE(OnAnimStateBegin, const AnimStateEvent&)
ENG_STEP_PROBE(OnAnimStateEnd, const AnimStateEvent&)
ENG_STEP_PROBE(OnParticleHit, const ParticleHit&)
ENG_STEP_PROBE(OnGroupStateChanged)
ENG_STEP_PROBE(OnBeforeParentChanged)
ENG_STEP_PROBE(OnParentChanged)
ENG_STEP_PROBE(OnCanvasParentChanged)
ENG_STEP_PROBE(OnRectTransformDimensionsChange)
#undef ENG_STEP_PROBE

template <class T>
constexpr StepMask StepMaskOf() {
  // A class overriding just OnStarted (bit 2) and Tick (bit 3) ends with 4 | 8 = 12.
  StepMask m = 0;
  auto add = [&m](bool on, Step s) {
    if (on) m |= StepBit(s);
  };
  add(Overrides_OnCreated<T>(), Step::Created);
  add(Overrides_OnActivated<T>(), Step::Activated);
  add(Overrides_OnStarted<T>(), Step::Started);
  add(Overrides_Tick<T>(), Step::Tick);
  add(Overrides_PhysicsTick<T>(), Step::PhysicsTick);
  add(Overrides_LateTick<T>(), Step::LateTick);
  add(Overrides_OnDeactivated<T>(), Step::Deactivated);
  add(Overrides_OnDestroyed<T>(), Step::Destroyed);
  add(Overrides_OnAppPause<T>(), Step::AppPause);
  add(Overrides_OnAppQuit<T>(), Step::AppQuit);
  // The 2D and 3D contact steps are separate bits, 10 for HitBegin and 16 for HitBegin3D, so
  // overriding one does not enlist a class for the other.
  add(Overrides_OnHitBegin<T>(), Step::HitBegin);
  add(Overrides_OnHitStay<T>(), Step::HitStay);
  add(Overrides_OnHitEnd<T>(), Step::HitEnd);
  add(Overrides_OnOverlapBegin<T>(), Step::OverlapBegin);
  add(Overrides_OnOverlapStay<T>(), Step::OverlapStay);
  add(Overrides_OnOverlapEnd<T>(), Step::OverlapEnd);
  add(Overrides_OnHitBegin3D<T>(), Step::HitBegin3D);
  add(Overrides_OnHitStay3D<T>(), Step::HitStay3D);
  add(Overrides_OnHitEnd3D<T>(), Step::HitEnd3D);
  add(Overrides_OnOverlapBegin3D<T>(), Step::OverlapBegin3D);
  add(Overrides_OnOverlapStay3D<T>(), Step::OverlapStay3D);
  add(Overrides_OnOverlapEnd3D<T>(), Step::OverlapEnd3D);
  add(Overrides_OnAnimStateBegin<T>(), Step::AnimStateBegin);
  add(Overrides_OnAnimStateEnd<T>(), Step::AnimStateEnd);
  add(Overrides_OnParticleHit<T>(), Step::ParticleHit);
  // Probes and bits are paired by hand; a step left out here would keep a zero bit even in classes
  // that override it.
  add(Overrides_OnGroupStateChanged<T>(), Step::GroupStateChanged);
  add(Overrides_OnBeforeParentChanged<T>(), Step::BeforeParentChanged);
  add(Overrides_OnParentChanged<T>(), Step::ParentChanged);
  add(Overrides_OnCanvasParentChanged<T>(), Step::CanvasParentChanged);
  add(Overrides_OnRectTransformDimensionsChange<T>(), Step::RectTransformDimensionsChange);
  return m;
}

}  // namespace detail
}  // namespace eng
