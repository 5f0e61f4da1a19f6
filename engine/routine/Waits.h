#pragma once
// What a routine can yield. Every yield suspends the routine at least until its next check:
//
//   co_yield nullptr;                       // the next frame (phase 7)
//   co_yield eng::WaitSeconds{0.5f};        // scaled time; holds at time scale 0; 0 still yields
//   co_yield eng::WaitRealSeconds{0.5f};    // unscaled time (both: the rule of TimedWait.h)
//   co_yield eng::WaitUntil{[&] { return ready; }};   // checked once per frame from the next one
//   co_yield eng::WaitWhile{[&] { return busy; }};
//   co_yield eng::WaitEndOfFrame{};         // phase 11 of this frame, before deferred destroys
//   co_yield eng::WaitPhysicsStep{};        // after the next physics step's contact steps
//   co_yield Child();                       // a nested routine: its first step runs now, and
//                                           // this one resumes as soon as it ends
//   co_yield handle;                        // another running routine (eng::RoutineHandle)
//   co_yield myWait;                        // a custom eng::WaitObject, polled once per frame
//
// A wait object or predicate yielded as a temporary lives until the routine resumes.
#include <utility>

namespace eng {

struct WaitSeconds {
  float seconds = 0.f;
};

struct WaitRealSeconds {
  float seconds = 0.f;
};

template <class Predicate>
struct WaitUntil {
  explicit WaitUntil(Predicate p) : predicate(std::move(p)) {}
  Predicate predicate;
};

template <class Predicate>
struct WaitWhile {
  explicit WaitWhile(Predicate p) : predicate(std::move(p)) {}
  Predicate predicate;
};

struct WaitEndOfFrame {};

struct WaitPhysicsStep {};

// A custom wait: the routine stays suspended while KeepWaiting() answers true (checked once per
// frame, at phase 7, from the frame after the yield).
class WaitObject {
 public:
  virtual ~WaitObject() = default;
  [[nodiscard]] virtual bool KeepWaiting() = 0;
};

}  // namespace eng
