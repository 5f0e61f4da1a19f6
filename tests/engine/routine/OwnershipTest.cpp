// Routines and invoke-by-name calls started on behalf of a component end with it: nothing runs
// on a component once it is destroyed (the sanitizer build shows any that still does).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/routine/Continuations.h"
#include "engine/routine/Invokable.h"
#include "engine/scene/Behaviour.h"
#include "engine/task/Task.h"
#include "engine/testing/TestWorld.h"

namespace eng::test {
namespace {

// Counts kept outside the components, so a test reads them after the components are gone.
struct Counts {
  int fadeSteps = 0;
  int pings = 0;
  int afterAwait = 0;
};
Counts& Seen() {
  static Counts counts;
  return counts;
}

class Fader : public Behaviour {
 public:
  ENG_INVOKABLE(Fader, Behaviour, Ping)

  float alpha = 0.f;

  // Changes a member every frame, as a logo or panel fade does.
  Routine Fade() {
    for (;;) {
      alpha += 0.1f;
      ++Seen().fadeSteps;
      co_yield nullptr;
    }
  }
  Task<> Show() {
    co_await Fade();
    ++Seen().afterAwait;
  }
  // A routine nested in another one, awaited by a task.
  Routine Outer() { co_yield Fade(); }
  Task<> ShowNested() {
    co_await Outer();
    ++Seen().afterAwait;
  }
  void Ping() {
    alpha = 1.f;
    ++Seen().pings;
  }
};

class Ownership : public ::testing::Test {
 protected:
  void SetUp() override { Seen() = {}; }
  size_t Running() { return Continuations::Of(world.world()).routines().RunningCount(); }
  testing::TestWorld world;
};

enum class Ending { DestroyObject, DestroyComponent, DestroyImmediate, Deactivate };

TEST_F(Ownership, ARoutineAwaitedByAMemberTaskStopsWithItsComponent) {
  for (bool nested : {false, true}) {
    for (Ending ending :
         {Ending::DestroyObject, Ending::DestroyComponent, Ending::DestroyImmediate, Ending::Deactivate}) {
      SCOPED_TRACE(::testing::Message() << "nested " << nested << ", ending " << static_cast<int>(ending));
      Seen() = {};
      auto o = world.Spawn("Logo");
      Ref<SceneObject> obj = o;
      Ref<Fader> fader = o.Add<Fader>();
      Task<> task = nested ? fader->ShowNested() : fader->Show();
      world.Frames(2);
      EXPECT_EQ(Seen().fadeSteps, 3);
      switch (ending) {
        case Ending::DestroyObject:
          Object::Destroy(obj.get());
          break;
        case Ending::DestroyComponent:
          Object::Destroy(fader.get());
          break;
        case Ending::DestroyImmediate:
          Object::DestroyImmediate(obj.get());
          break;
        case Ending::Deactivate:
          obj->SetActive(false);
          break;
      }
      world.Frame();
      const int stepsAtEnd = Seen().fadeSteps;
      world.Frames(5);
      EXPECT_EQ(Seen().fadeSteps, stepsAtEnd) << "the routine stepped on after its component ended";
      EXPECT_LE(stepsAtEnd, 4);
      EXPECT_TRUE(task.IsCanceled());
      EXPECT_EQ(Seen().afterAwait, 0);
      EXPECT_EQ(Running(), 0u);
      EXPECT_TRUE(world.log().Entries().empty()) << "ending as cancelled is quiet";
      if (obj) Object::DestroyImmediate(obj.get());
    }
  }
}

Routine Count() {
  for (;;) {
    ++Seen().fadeSteps;
    co_yield nullptr;
  }
}

TEST_F(Ownership, ARoutineAwaitedByAFreeTaskBelongsToNoComponent) {
  auto unbound = []() -> Task<> { co_await Count(); };
  Task<> task = unbound();
  world.Frames(3);
  EXPECT_EQ(Seen().fadeSteps, 4);
  EXPECT_EQ(Running(), 1u);
  EXPECT_FALSE(task.IsCompleted());
}

// A member task started while its component is being destroyed reaches no routine.
class LastWords : public Fader {
 protected:
  void OnDestroyed() override { task = Show(); }

 public:
  Task<> task;
};

TEST_F(Ownership, NothingStartsOnAComponentThatIsBeingDestroyed) {
  auto o = world.Spawn("Logo");
  Ref<LastWords> c = o.Add<LastWords>();
  LastWords* raw = c.get();
  Object::DestroyImmediate(o.object());
  EXPECT_TRUE(raw->task.IsCanceled());
  world.Frames(3);
  EXPECT_EQ(Seen().fadeSteps, 0);
  EXPECT_EQ(Running(), 0u);
}

// Tells another component of its object (or of its child) to do something later, from its own
// destruction, as creature parts tell their controller.
class Caller : public Behaviour {
 public:
  Ref<Fader> target;

 protected:
  void OnDestroyed() override {
    target->Invoke("Ping", 0.05f);
    target->InvokeRepeating("Ping", 0.f, 0.02f);
    (void)target->StartRoutine("Fade", target->Fade());
  }
};

TEST_F(Ownership, ACallScheduledDuringItsObjectsDestructionIsRefused) {
  enum class Layout { TargetFirst, CallerFirst, TargetOnChild };
  for (Layout layout : {Layout::TargetFirst, Layout::CallerFirst, Layout::TargetOnChild}) {
    SCOPED_TRACE(static_cast<int>(layout));
    Seen() = {};
    world.log().Clear();
    auto o = world.Spawn("Creature");
    Ref<Fader> target;
    Ref<Caller> caller;
    if (layout == Layout::TargetFirst) {
      target = o.Add<Fader>();
      caller = o.Add<Caller>();
    } else if (layout == Layout::CallerFirst) {
      caller = o.Add<Caller>();
      target = o.Add<Fader>();
    } else {
      caller = o.Add<Caller>();
      target = o.Child("Part").Add<Fader>();
    }
    caller->target = target;
    world.Frame();
    Object::Destroy(o.object());
    world.Frames(10);
    EXPECT_EQ(Seen().pings, 0);
    EXPECT_EQ(Seen().fadeSteps, 0);
    EXPECT_EQ(Continuations::Of(world.world()).invokes().PendingCount(), 0u);
    // One warning for the refused component, however many calls it refused.
    const auto warnings = world.log().Texts(LogType::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], std::string("Invoke \"Ping\" refused: \"") +
                               (layout == Layout::TargetOnChild ? "Part" : "Creature") +
                               "\" is being destroyed.");
    EXPECT_TRUE(world.log().Texts(LogType::Error).empty());
  }
}

TEST_F(Ownership, PendingCallsOfALiveComponentStillRun) {
  auto o = world.Spawn("Creature");
  Ref<Fader> target = o.Add<Fader>();
  target->Invoke("Ping", 0.05f);
  world.Frames(3);
  EXPECT_EQ(Seen().pings, 1);
}

}  // namespace
}  // namespace eng::test
