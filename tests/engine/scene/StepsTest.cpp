// Order of the steps within a frame and across frames, enabling, and failures inside steps.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/platform/Application.h"
#include "engine/testing/TestWorld.h"
#include "tests/engine/scene/Journal.h"

namespace eng::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Steps : public ::testing::Test {
 protected:
  // The journal is shared by all tests of the program, and most checks here compare it whole.
  void SetUp() override { Journal().clear(); }
  testing::TestWorld world;
};

// Makes an object with one Recorder. The object is inactive while label and enabled state are set,
// because adding a component to an active object runs OnCreated and OnActivated at once, and they
// would be journaled under the default "R".
Ref<Recorder> Spawn(testing::TestWorld& world, const std::string& label, bool enabled = true) {
  auto o = world.world().CreateObject(label);
  o->SetActive(false);
  auto r = o->AddComponent<Recorder>();
  r->label = label;
  r->SetEnabled(enabled);
  o->SetActive(true);
  return r;
}

TEST_F(Steps, RunInPhaseOrderAndStartOnceInTheNextFrame) {
  Spawn(world, "A");
  // Frame 0 is the time before the first Frame call: creation and activation happen there, and
  // OnStarted waits for frame 1 and does not come again in frame 2.
  world.Frames(2);
  EXPECT_THAT(Journal(), ElementsAre("A.OnCreated@0", "A.OnActivated@0",  //
                                     "A.OnStarted@1", "A.PhysicsTick@1", "A.Tick@1", "A.LateTick@1",
                                     "A.PhysicsTick@2", "A.Tick@2", "A.LateTick@2"));
}

// Spawns a recorder from inside its own Tick, once.
class Spawner : public Behaviour {
 protected:
  void Tick() override {
    // Without the flag every tick would make another B.
    if (done) return;
    done = true;
    auto r = world().CreateObject("B")->AddComponent<Recorder>();
    r->label = "B";  // set after OnCreated / OnActivated already ran under the default label
  }
  bool done = false;
};

TEST_F(Steps, AnObjectMadeInFrameNStartsInFrameNPlusOne) {
  world.Spawn("Spawner").Add<Spawner>();
  world.Frames(3);
  // The spawner ticks in frame 1, so B's first two steps are journaled there under "R", and its
  // OnStarted follows in frame 2 under the new label.
  EXPECT_THAT(JournalOf("R"), ElementsAre("R.OnCreated@1", "R.OnActivated@1"));
  EXPECT_THAT(JournalOf("B"), ElementsAre("B.OnStarted@2", "B.PhysicsTick@2", "B.Tick@2", "B.LateTick@2",
                                          "B.PhysicsTick@3", "B.Tick@3", "B.LateTick@3"));
}

// Counts its ticks; the first of a run can make more of its kind from its first tick.
class Ticker : public Behaviour {
 public:
  int ticks = 0;
  // Number of Tickers to make in the next tick. The loop counts it down to 0, so one tick makes
  // them all; the new ones start with 0 and make none.
  int makes = 0;

 protected:
  void Tick() override {
    ++ticks;
    for (; makes > 0; --makes) world().CreateObject("Made")->AddComponent<Ticker>();
  }
};

// The tick list outgrows its storage many times while the loop over it runs (a small world and
// one past the size from which the loop reads ahead): everyone already listed still ticks once,
// and the new ones start in the next frame.
TEST_F(Steps, ComponentsMadeWhileTheTickListGrowsStartTheNextFrameAndNoneIsSkipped) {
  for (const int listed : {3, 2100}) {
    SCOPED_TRACE(listed);
    testing::TestWorld w;
    std::vector<Ref<Ticker>> first;
    // Made in frame 0, so each has ticked once after the next frame, twice after the one that
    // makes the others, and three times at the end.
    for (int i = 0; i < listed; ++i) first.push_back(w.world().CreateObject("T")->AddComponent<Ticker>());
    w.Frame();  // starts them
    // The first in the list does the making, so the list grows before the others have had their
    // tick: from 3 to 3003 entries, or from 2100 to 5100.
    first[0]->makes = 3000;
    w.Frame();
    std::vector<Ref<Ticker>> made = w->FindObjectsOfType<Ticker>();
    // The search returns the original tickers as well; only the object name tells them apart.
    std::erase_if(made, [](const Ref<Ticker>& t) { return t->sceneObject()->name() != "Made"; });
    // Must stop the test on failure: all_of is true for an empty list, so the checks on the new
    // tickers would pass without any.
    ASSERT_EQ(made.size(), 3000u);
    EXPECT_TRUE(std::all_of(first.begin(), first.end(), [](const Ref<Ticker>& t) { return t->ticks == 2; }));
    EXPECT_TRUE(std::all_of(made.begin(), made.end(), [](const Ref<Ticker>& t) { return t->ticks == 0; }));
    w.Frame();
    EXPECT_TRUE(std::all_of(first.begin(), first.end(), [](const Ref<Ticker>& t) { return t->ticks == 3; }));
    EXPECT_TRUE(std::all_of(made.begin(), made.end(), [](const Ref<Ticker>& t) { return t->ticks == 1; }));
  }
}

TEST_F(Steps, TicksFollowCreationOrder) {
  // The labels are not in alphabetical order, so sorting by name could not pass for creation
  // order.
  for (const char* label : {"C", "A", "B"}) Spawn(world, label);
  Journal().clear();
  world.Frame();
  std::vector<std::string> ticks;
  for (const auto& e : Journal()) {
    // The leading dot keeps out ".PhysicsTick@" and ".LateTick@", which also end in "Tick@".
    if (e.find(".Tick@") != std::string::npos) ticks.push_back(e);
  }
  EXPECT_THAT(ticks, ElementsAre("C.Tick@1", "A.Tick@1", "B.Tick@1"));
}

TEST_F(Steps, ADisabledComponentGetsNoTicksAndEnablingActivatesIt) {
  auto r = Spawn(world, "A", /*enabled=*/false);
  world.Frames(2);
  // Created (the object is active) but never activated, started or ticked.
  EXPECT_THAT(Journal(), ElementsAre("A.OnCreated@0"));

  Journal().clear();
  // Enabling activates within the call, still in frame 2; OnStarted waits for frame 3 like that of
  // a newly made component.
  r->SetEnabled(true);
  EXPECT_THAT(Journal(), ElementsAre("A.OnActivated@2"));
  world.Frame();
  EXPECT_THAT(Journal(),
              ElementsAre("A.OnActivated@2", "A.OnStarted@3", "A.PhysicsTick@3", "A.Tick@3", "A.LateTick@3"));

  Journal().clear();
  // Deactivation is immediate too, hence @3. The frame after it adds nothing to the journal.
  r->SetEnabled(false);
  world.Frame();
  EXPECT_THAT(Journal(), ElementsAre("A.OnDeactivated@3"));
  EXPECT_FALSE(r->isActiveAndEnabled());
}

TEST_F(Steps, DeactivatedBeforeDestroyedAndNothingAfter) {
  auto r = Spawn(world, "A");
  world.Frame();
  Journal().clear();
  // The object still gets all its ticks in frame 2 and is taken down at the end of that frame, so
  // both closing steps carry @2.
  Object::Destroy(r->sceneObject());
  EXPECT_TRUE(r) << "the destroy is deferred to the end of the frame";
  world.Frame();
  EXPECT_THAT(Journal(), ElementsAre("A.PhysicsTick@2", "A.Tick@2", "A.LateTick@2", "A.OnDeactivated@2",
                                     "A.OnDestroyed@2"));
  // The count stays at the five entries of frame 2: a destroyed component gets no further step.
  world.Frame();
  EXPECT_EQ(Journal().size(), 5u);
}

TEST_F(Steps, AnInactiveObjectsComponentsWaitForItsActivation) {
  auto o = world->CreateObject("O");
  // A new object is active, so it is switched off before the component is added; otherwise
  // OnCreated would run at once.
  o->SetActive(false);
  auto r = o->AddComponent<Recorder>();
  world.Frames(2);
  EXPECT_THAT(Journal(), IsEmpty());
  // OnCreated was held back until now, the two frames having passed without it. It runs inside
  // this call at frame 2, and OnStarted follows in frame 3.
  o->SetActive(true);
  world.Frame();
  EXPECT_THAT(Journal(), ElementsAre("R.OnCreated@2", "R.OnActivated@2", "R.OnStarted@3", "R.PhysicsTick@3",
                                     "R.Tick@3", "R.LateTick@3"));
}

// Deactivates its own object from inside the object's activation.
class SelfDeactivator : public Behaviour {
 protected:
  void OnCreated() override { Note("D", "OnCreated"); }
  void OnActivated() override {
    Note("D", "OnActivated");
    if (once) {
      // Cleared before SetActive, so the second activation in the test runs through to the end.
      once = false;
      sceneObject()->SetActive(false);
    }
  }
  void OnDeactivated() override { Note("D", "OnDeactivated"); }
  bool once = true;
};

TEST_F(Steps, DeactivatingItselfDuringActivationSkipsTheRestOfThePass) {
  auto o = world->CreateObject("O");
  o->SetActive(false);
  o->AddComponent<Recorder>()->label = "A";
  o->AddComponent<SelfDeactivator>();
  o->AddComponent<Recorder>()->label = "C";
  auto child = world->CreateObject("Child");
  // The parent is set before the component is added: under an inactive parent the child is
  // inactive as well, so K gets no step before the object is activated.
  child->transform()->SetParent(o->transform());
  child->AddComponent<Recorder>()->label = "K";

  // Activation goes A, D, C, then the child. D switches the object off in its own OnActivated, so
  // only A and D have been activated, and only they get OnDeactivated.
  o->SetActive(true);
  // C and the child were never reached: no OnCreated, OnActivated or OnDeactivated for them.
  EXPECT_THAT(Journal(), ElementsAre("A.OnCreated@0", "A.OnActivated@0", "D.OnCreated@0", "D.OnActivated@0",
                                     "A.OnDeactivated@0", "D.OnDeactivated@0"));
  EXPECT_FALSE(o->activeSelf());

  Journal().clear();
  // A and D were created in the first pass and are only activated again; C and K are reached for
  // the first time and get OnCreated as well.
  o->SetActive(true);
  EXPECT_THAT(Journal(), ElementsAre("A.OnActivated@0", "D.OnActivated@0", "C.OnCreated@0", "C.OnActivated@0",
                                     "K.OnCreated@0", "K.OnActivated@0"));
}

class Thrower : public Behaviour {
 protected:
  void Tick() override { throw ArgumentError("bad tick", "value"); }
};

TEST_F(Steps, AThrowingTickIsLoggedAndTheFrameGoesOn) {
  // Made before A, so it throws ahead of A's tick in both frames; A's entries show that the loop
  // went on.
  auto t = world.Spawn("Bad").Add<Thrower>();
  Spawn(world, "A");
  world.Frames(2);
  EXPECT_THAT(JournalOf("A"), ::testing::Contains("A.Tick@2"));
  EXPECT_THAT(JournalOf("A"), ::testing::Contains("A.LateTick@2"));
  const auto entries = world.log().Entries();
  // One exception per frame: the component is not switched off after its first failure.
  ASSERT_EQ(world.log().Count(LogType::Exception), 2u);
  for (const auto& e : entries) {
    if (e.type != LogType::Exception) continue;
    EXPECT_EQ(e.text, "System.ArgumentException: bad tick (Parameter 'value')");
    // The entry's context is the component that threw, not its object.
    EXPECT_EQ(e.context, t.component().get());
  }
}

class ValueThrower : public Behaviour {
 protected:
  // An int does not derive from std::exception, so a handler for that type alone would let it
  // through.
  void Tick() override { throw 42; }
};

TEST_F(Steps, AThrownValueThatIsNoExceptionIsLoggedInStepsAndEventHandlers) {
  world.Spawn("Bad").Add<ValueThrower>();
  std::vector<std::string> raised;
  // Added first, so that the handler after it shows whether the remaining ones are still called.
  world->appPaused.Add([](bool) { throw 42; });
  world->appPaused.Add([&](bool p) { raised.push_back(p ? "pause" : "resume"); });
  world->InjectPause(true);
  world.Frame();
  EXPECT_THAT(raised, ElementsAre("pause"));  // the handler after the throwing one still ran
  // One from the pause handler and one from the tick in frame 1. The next frame adds only a tick,
  // as the pause is delivered once, which makes three.
  EXPECT_EQ(world.log().Count(LogType::Exception), 2u);
  world.Frame();
  EXPECT_EQ(world.log().Count(LogType::Exception), 3u);
}

TEST_F(Steps, ApplicationEventsArriveAtTheStartOfTheNextFrame) {
  auto a = Spawn(world, "A");
  // Its object is active but the component is disabled, so it must receive none of the application
  // events.
  Spawn(world, "Off", /*enabled=*/false);
  std::vector<std::string> raised;
  world->appPaused.Add([&](bool p) { raised.push_back(p ? "pause" : "resume"); });
  world->appQuitting.Add([&] { raised.push_back("quit"); });
  world.Frame();
  Journal().clear();
  // The three events are queued and delivered in this order by the next frame. They are journaled
  // @1 although frame 2 is running, since they arrive before the frame count advances; the ticks
  // after them read @2.
  world->InjectPause(true);
  world->InjectPause(false);
  world->InjectQuit();
  EXPECT_THAT(Journal(), IsEmpty());
  world.Frame();
  EXPECT_THAT(Journal(), ElementsAre("A.OnAppPause(true)@1", "A.OnAppPause(false)@1", "A.OnAppQuit@1",
                                     "A.PhysicsTick@2", "A.Tick@2", "A.LateTick@2"));
  EXPECT_THAT(raised, ElementsAre("pause", "resume", "quit"));
}

TEST_F(Steps, AQuitAskedByGameCodeIsDeliveredOnceAtTheNextFrame) {
  Spawn(world, "A");
  world.Frame();
  Journal().clear();
  Application::Quit();
  // The request is visible at once, while OnAppQuit waits for the next frame.
  EXPECT_TRUE(world->quitRequested());
  world.Frames(2);
  EXPECT_THAT(JournalOf("A"), ::testing::Contains("A.OnAppQuit@1"));
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "A.OnAppQuit@1"), 1);
  // One OnAppQuit plus three steps in each of two frames: 1 + 2 * 3 = 7. The world goes on ticking
  // after the quit.
  EXPECT_EQ(JournalOf("A").size(), 7u);
}

// Steps the class does not override are never called: the world keeps per-step lists.
class TickOnly : public Behaviour {
 public:
  int ticks = 0;

 private:
  // Private on purpose of the check below: an override is detected whatever its access.
  void Tick() override { ++ticks; }
};
class Nothing : public Behaviour {};

TEST_F(Steps, OverridesAreFoundAtCompileTime) {
  // The masks are compile-time constants, so a wrong one stops the build. An empty class has no
  // bit set, and TickOnly has exactly the one for Tick.
  static_assert(detail::StepMaskOf<Nothing>() == 0);
  static_assert(detail::StepMaskOf<TickOnly>() == StepBit(Step::Tick));
  static_assert((detail::StepMaskOf<Recorder>() & StepBit(Step::HitBegin)) == 0);
  auto t = world.Spawn("T").Add<TickOnly>();
  world.Frames(3);
  EXPECT_EQ(t->ticks, 3);
}

// A recorder that throws once from the step named in `failing`, after noting it.
class Faulty : public Recorder {
 public:
  // Static, so a test can choose the step before the component exists. An empty string matches no
  // step, so nothing is thrown.
  static inline std::string failing;
  static inline bool thrown = false;

 protected:
  void OnCreated() override {
    // The entry is written before the throw here and in the steps below, so a failing run can
    // leave the same journal as a quiet one.
    Recorder::OnCreated();
    Fail("OnCreated");
  }
  void OnActivated() override {
    Recorder::OnActivated();
    Fail("OnActivated");
  }
  void OnStarted() override {
    Recorder::OnStarted();
    Fail("OnStarted");
  }
  void Tick() override {
    Recorder::Tick();
    Fail("Tick");
  }
  void PhysicsTick() override {
    Recorder::PhysicsTick();
    Fail("PhysicsTick");
  }
  void LateTick() override {
    Recorder::LateTick();
    Fail("LateTick");
  }
  void OnDeactivated() override {
    Recorder::OnDeactivated();
    Fail("OnDeactivated");
  }
  void OnDestroyed() override {
    Recorder::OnDestroyed();
    Fail("OnDestroyed");
  }
  void OnAppPause(bool paused) override {
    Recorder::OnAppPause(paused);
    Fail("OnAppPause");
  }
  void OnAppQuit() override {
    Recorder::OnAppQuit();
    Fail("OnAppQuit");
  }

 private:
  static void Fail(const char* step) {
    // Only the first match throws. Without the flag Tick would throw in every frame and the log
    // would hold more than one entry.
    if (thrown || failing != step) return;
    thrown = true;
    throw InvalidOperation(std::string("fails in ") + step);
  }
};

// Every step once: made, two frames, a pause, a quit, then destroyed.
std::vector<std::string> RunEveryStep(testing::TestWorld& world, const Component*& faulty) {
  Journal().clear();
  auto o = world->CreateObject("F");
  o->SetActive(false);
  auto f = o->AddComponent<Faulty>();
  f->label = "F";
  // B shares the object with the failing component and "Other" stands on its own, so a failure
  // that disturbs either of them shows in the journal.
  o->AddComponent<Recorder>()->label = "B";
  Spawn(world, "Other");
  // A raw pointer kept for comparison only: the component is destroyed before this function
  // returns, so the caller must not dereference it.
  faulty = f.get();
  o->SetActive(true);
  world.Frames(2);
  world->InjectPause(true);
  world.Frame();
  world->InjectQuit();
  world.Frame();
  Object::Destroy(o.get());
  // The first frame carries out the destroy; the second would reveal steps that come after it.
  world.Frames(2);
  return Journal();
}

TEST_F(Steps, AnExceptionFromAnyStepIsLoggedOnceAndEverythingElseRunsOn) {
  const Component* faulty = nullptr;
  std::vector<std::string> expected;
  {
    testing::TestWorld quiet;
    // The run without a failure gives the journal that every failing run is compared with.
    Faulty::failing.clear();
    expected = RunEveryStep(quiet, faulty);
    ASSERT_TRUE(quiet.log().Entries().empty());
  }
  for (const char* step : {"OnCreated", "OnActivated", "OnStarted", "PhysicsTick", "Tick", "LateTick",
                           "OnDeactivated", "OnDestroyed", "OnAppPause", "OnAppQuit"}) {
    SCOPED_TRACE(step);
    testing::TestWorld w;
    Faulty::failing = step;
    // Must be reset for each step: left at true, the next Faulty would never throw and its log
    // would stay empty.
    Faulty::thrown = false;
    // The failing component keeps every later step (a throwing OnCreated included), and so do
    // the others: the journal is that of a run without failure.
    EXPECT_EQ(RunEveryStep(w, faulty), expected);
    const auto entries = w.log().Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].type, LogType::Exception);
    EXPECT_EQ(entries[0].text, std::string("System.InvalidOperationException: fails in ") + step);
    EXPECT_EQ(entries[0].context, faulty);
  }
}

// Makes a recorder named after `label` during frame 2, once. Phase 1 runs before the clocks
// advance, so frame 2 still reads frame count 1 there.
void MakeOnceInFrameTwo(const std::string& label, bool inPhaseOne = false) {
  // The look-up by name makes it once even if the caller runs several times in the frame.
  if (Time::frameCount() != (inPhaseOne ? 1 : 2) || World::Require().Find(label)) return;
  auto r = World::Require().CreateObject(label)->AddComponent<Recorder>();
  // The first two steps have already run under "R", so JournalOf(label) begins with OnStarted.
  r->label = label;
}

// Makes one from the step named in `in`.
class Maker : public Behaviour {
 public:
  // The step to act in, which also becomes the name and label of the object made there.
  std::string in;

 protected:
  void OnStarted() override { Make("OnStarted"); }
  void PhysicsTick() override { Make("PhysicsTick"); }
  void Tick() override { Make("Tick"); }
  void LateTick() override { Make("LateTick"); }
  void OnAppPause(bool) override { Make("OnAppPause"); }
  void OnDestroyed() override { Make("OnDestroyed"); }

 private:
  void Make(const char* step) {
    // Application events arrive before the frame count advances, so for them frame 2 has to be
    // recognised by a count of 1.
    if (in == step) MakeOnceInFrameTwo(in, in == "OnAppPause");
  }
};

TEST_F(Steps, AnObjectMadeInAnyPhaseOfFrameTwoStartsInFrameThree) {
  const std::pair<const char*, Phase> hooks[] = {
      {"AppEvents", Phase::AppEvents},
      {"Clocks", Phase::Clocks},
      {"SceneLoads", Phase::SceneLoads},
      {"PhysicsSimulation", Phase::PhysicsSimulation},
      {"AfterPhysicsStep", Phase::AfterPhysicsStep},
      {"Continuations", Phase::Continuations},
      {"Animators", Phase::Animators},
      {"LateContinuations", Phase::LateContinuations},
      {"UiLayout", Phase::UiLayout},
      {"EndOfFrame", Phase::EndOfFrame},
  };
  for (const auto& [label, phase] : hooks) {
    std::string name = label;
    // The hook runs in every frame and leaves the choice of frame to the helper. Name and phase
    // are copied because the hook outlives the loop.
    world->AddHook(phase, [name, phase = phase] { MakeOnceInFrameTwo(name, phase == Phase::AppEvents); });
  }
  auto addMaker = [&](const char* step) {
    auto maker = world.world().CreateObject("Maker");
    // Inactive until the step is set, so none of the maker's own steps can run with an empty name.
    maker->SetActive(false);
    maker->AddComponent<Maker>()->in = step;
    maker->SetActive(true);
    return maker;
  };
  const char* steps[] = {"OnStarted", "PhysicsTick", "Tick", "LateTick", "OnAppPause", "OnDestroyed"};
  for (const char* step : steps) {
    if (std::string(step) == "OnStarted") continue;  // made after frame 1, so it starts in frame 2
    auto maker = addMaker(step);
    if (std::string(step) == "OnDestroyed") {
      world->AddHook(Phase::Continuations, [m = Ref<SceneObject>(maker)] {
        // The destroy is deferred to the end of the frame, so requesting it during frame 2 makes
        // OnDestroyed run while the count is still 2.
        if (Time::frameCount() == 2) Object::Destroy(m.get());
      });
    }
  }
  world.Frame();
  addMaker("OnStarted");
  // Queued between frames 1 and 2, so OnAppPause reaches its maker at the start of frame 2.
  world->InjectPause(true);
  world.Frames(2);
  std::vector<std::string> made;
  for (const auto& [label, phase] : hooks) made.push_back(label);
  // Ten phases and six steps give sixteen objects, and each must show the same four entries.
  made.insert(made.end(), std::begin(steps), std::end(steps));
  for (const std::string& label : made) {
    SCOPED_TRACE(label);
    EXPECT_TRUE(world->Find(label));
    // The exact match also rules out a step in frame 2, even for objects made at its very start,
    // ahead of that frame's ticks.
    EXPECT_THAT(JournalOf(label), ElementsAre(label + ".OnStarted@3", label + ".PhysicsTick@3",
                                              label + ".Tick@3", label + ".LateTick@3"));
  }
}

}  // namespace
}  // namespace eng::test
