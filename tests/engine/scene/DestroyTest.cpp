// Deferred and immediate destruction, and what handles to destroyed objects do.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/testing/TestWorld.h"
#include "tests/engine/scene/Journal.h"

namespace eng::test {
namespace {

using ::testing::ElementsAre;

// Checks when destroyed objects stop existing and which lifecycle steps their components still get
// on the way out. Each test spawns objects in a world that moves only when told to, asks for a
// destroy deferred or at once, steps frames, and then reads the handles and the journal. The
// journal is shared between tests and holds "label.Step@frame" entries, so SetUp empties it.
// Adding a component to an active object writes entries too, so some tests clear it again just
// before the part they measure.
class Destroying : public ::testing::Test {
 protected:
  void SetUp() override { Journal().clear(); }
  testing::TestWorld world;
};

// Destroy only marks the object here: until Frame() runs, the handle holds, the pending flag is
// set and Find still returns it.
TEST_F(Destroying, DeferredToTheEndOfTheFrameThenHandlesAreAbsent) {
  auto o = world.Spawn("Crate");
  Ref<SceneObject> ref = o;
  Ref<Transform> t = o.transform();
  Ref<Recorder> r = o.Add<Recorder>();
  Object::Destroy(ref.get());
  EXPECT_TRUE(ref);
  EXPECT_TRUE(ref->IsDestroyPending());
  EXPECT_EQ(world->Find("Crate"), ref);
  world.Frame();
  // Only the object was named in the destroy, yet the handles to its transform and component go
  // absent with it.
  for (bool alive : {static_cast<bool>(ref), static_cast<bool>(t), static_cast<bool>(r)}) EXPECT_FALSE(alive);
  EXPECT_THROW((void)ref->name(), MissingReference);
  EXPECT_THROW((void)r->label, MissingReference);
  // get() gives null for an absent handle where the arrow throws, so code can test a handle
  // without catching anything.
  EXPECT_EQ(ref.get(), nullptr);
  EXPECT_TRUE(ref == nullptr);
  EXPECT_FALSE(world->Find("Crate"));
  // Two absent handles are equal, whatever they once named.
  EXPECT_TRUE(Ref<SceneObject>() == ref);
}

TEST_F(Destroying, AWholeSubtreeGoesChildrenIncluded) {
  auto parent = world.Spawn("P");
  parent.Add<Recorder>()->label = "P";
  auto child = parent.Child("C");
  Ref<Recorder> rc = child.Add<Recorder>();
  rc->label = "C";
  // The Add calls ran on active objects and have already written creation and activation entries;
  // without this clear the exact list below would not match.
  Journal().clear();
  world->DestroyImmediate(parent.object());
  // The whole subtree is deactivated first, parent before child, and only then destroyed in the
  // same order. A parent's OnDestroyed therefore runs when its children are already deactivated
  // but not yet destroyed.
  EXPECT_THAT(Journal(),
              ElementsAre("P.OnDeactivated@0", "C.OnDeactivated@0", "P.OnDestroyed@0", "C.OnDestroyed@0"));
  EXPECT_FALSE(rc);
  EXPECT_FALSE(child.ref());
  EXPECT_EQ(world->GetActiveScene().rootCount(), 0);
}

// At 0.02 s a frame, four frames give 0.08 s, the ten at scale 0 add nothing, the fifth counted
// frame reaches 0.10 s and the sixth 0.12 s.
TEST_F(Destroying, ADelayCountsScaledTime) {
  auto o = world.Spawn("Spark").ref();
  Object::Destroy(o.get(), 0.1f);
  world.Frames(4);  // 0.08 s
  EXPECT_TRUE(o);
  world->SetTimeScale(0.f);
  world.Frames(10);
  EXPECT_TRUE(o) << "time scale 0 holds a delayed destroy";
  world->SetTimeScale(1.f);
  world.Frame();
  // The frame that brings the sum to the delay itself still leaves the object alive; it goes in
  // the one after.
  EXPECT_TRUE(o);
  world.Frame();  // 0.12 s
  EXPECT_FALSE(o);
}

TEST_F(Destroying, AComponentAloneLeavesItsObject) {
  auto o = world.Spawn("O");
  auto r = o.Add<Recorder>();
  world.Frame();
  Journal().clear();
  Object::Destroy(r.component().get());
  world.Frame();
  // The destroy was asked for before frame 2, but being deferred it lets the component take all
  // its steps of that frame before the two closing ones.
  EXPECT_THAT(Journal(), ElementsAre("R.PhysicsTick@2", "R.Tick@2", "R.LateTick@2", "R.OnDeactivated@2",
                                     "R.OnDestroyed@2"));
  EXPECT_FALSE(r.component());
  EXPECT_TRUE(o.ref());
  EXPECT_FALSE(o->GetComponent<Recorder>());
  world.Frame();
  // The count stays at five after another frame, so the removed component gets no further steps.
  EXPECT_EQ(Journal().size(), 5u);
}

// A transform belongs to its object for life: the request is refused with a logged error and the
// object stays.
TEST_F(Destroying, ATransformCannotBeDestroyed) {
  auto o = world.Spawn("O");
  world->DestroyImmediate(o.transform());
  EXPECT_TRUE(o.ref());
  EXPECT_TRUE(world.log().Contains(LogType::Error, "Transform"));
}

// Destroys its own object from inside Tick, at once.
class SelfDestroyer : public Behaviour {
 public:
  int ticks = 0;

 protected:
  void Tick() override {
    ++ticks;
    world().DestroyImmediate(sceneObject());
  }
  void OnDestroyed() override { Note("S", "OnDestroyed"); }
};

// The single entry for S shows that its Tick was not run again in frame 2. The recorder spawned
// after it still ticks then, so removing an object in the middle of a step does not upset the walk
// over the others.
TEST_F(Destroying, DestroyingItselfInsideAStepIsSafe) {
  auto s = world.Spawn("S").Add<SelfDestroyer>();
  world.Spawn("After").Add<Recorder>()->label = "A";
  world.Frames(2);
  EXPECT_THAT(JournalOf("S"), ElementsAre("S.OnDestroyed@1"));
  EXPECT_THAT(JournalOf("A"), ::testing::Contains("A.Tick@2"));
  EXPECT_FALSE(s.component());
}

// The object is switched off before the component is added, so OnCreated has not run, and
// destruction then owes no closing steps either.
TEST_F(Destroying, AnObjectWhoseActivationNeverRanGetsNoOnDestroyed) {
  auto o = world.Spawn("O");
  o->SetActive(false);
  o.Add<Recorder>();
  world->DestroyImmediate(o.object());
  EXPECT_TRUE(Journal().empty());
}

// Destroys the next link of a chain from its own OnDestroyed (deferred or at once).
class Link : public Behaviour {
 public:
  // Empty at the end of a chain. A link that is already destroyed also reads as absent, so
  // OnDestroyed stops there as well.
  Ref<SceneObject> next;
  bool immediate = false;
  int ticks = 0;

 protected:
  void Tick() override { ++ticks; }
  void OnDestroyed() override {
    Note(name(), "OnDestroyed");
    if (!next) return;
    if (immediate)
      Object::DestroyImmediate(next.get());
    else
      Object::Destroy(next.get());
  }
};

TEST_F(Destroying, AChainOfDeferredDestroysEndsInTheFrameItWasRequestedIn) {
  constexpr int kLinks = 80;
  std::vector<Ref<Link>> links;
  for (int i = 0; i < kLinks; ++i) links.push_back(world.Spawn("L" + std::to_string(i)).Add<Link>());
  // Stops one short of the end, since the last link has no successor and keeps an empty handle.
  for (int i = 0; i + 1 < kLinks; ++i)
    links[static_cast<size_t>(i)]->next = links[static_cast<size_t>(i) + 1]->sceneObject();
  world.Frame();
  Object::Destroy(links.front()->sceneObject());
  world.Frame();
  for (const auto& l : links) EXPECT_FALSE(l);
  EXPECT_EQ(Journal().size(), static_cast<size_t>(kLinks));
  // Each destroy is requested from the OnDestroyed before it, yet link 79 still goes in frame 2,
  // so requests made during the end-of-frame work are taken up in the same frame.
  EXPECT_EQ(Journal().back(), "L79.OnDestroyed@2");
  EXPECT_EQ(world->Objects(true).size(), 0u);
  // Eighty links in a row must not set off the error that cuts the endless chain tested below.
  EXPECT_TRUE(world.log().Entries().empty());
}

// Makes and destroys a fresh copy of itself from OnDestroyed: a chain without end.
class Perpetual : public Behaviour {
 protected:
  void OnDestroyed() override {
    auto next = world().CreateObject("P");
    next->AddComponent<Perpetual>();
    // Deferred, so each copy adds another request to the end-of-frame work instead of nesting one
    // call inside the last.
    Object::Destroy(next.get());
  }
};

TEST_F(Destroying, AnEndlessChainOfDeferredDestroysIsCutWithAnError) {
  world.Spawn("P").Add<Perpetual>();
  world.Spawn("Other").Add<Recorder>()->label = "O";
  Object::Destroy(world->Find("P").get());
  world.Frame();
  // One error for the whole cut chain, not one for each object left over.
  EXPECT_EQ(world.log().Count(LogType::Error), 1u);
  EXPECT_TRUE(world.log().Contains(LogType::Error, "deferred destroys"));
  world.Frame();  // the rest waits for the next frame, which still runs
  EXPECT_THAT(JournalOf("O"), ::testing::Contains("O.Tick@2"));
}

// B is destroyed at once or deferred depending on the round, while C always follows B at once.
// Round one starts at frame 0, so A is stamped 0 and B and C 1; round two starts at frame 1 and
// all three are stamped 1.
TEST_F(Destroying, DestroyingAnotherObjectInsideOnDestroyed) {
  for (bool immediate : {false, true}) {
    SCOPED_TRACE(immediate);
    Journal().clear();
    Ref<Link> a = world.Spawn("A").Add<Link>();
    Ref<Link> b = world.Spawn("B").Add<Link>();
    Ref<Link> c = world.Spawn("C").Add<Link>();
    a->next = b->sceneObject();
    a->immediate = immediate;
    b->next = c->sceneObject();
    b->immediate = true;
    const std::string now = std::to_string(Time::frameCount());
    const std::string later = immediate ? now : std::to_string(Time::frameCount() + 1);
    Object::DestroyImmediate(a->sceneObject());
    EXPECT_FALSE(a);
    EXPECT_EQ(static_cast<bool>(b), !immediate);
    world.Frame();
    EXPECT_FALSE(b);
    EXPECT_FALSE(c);
    EXPECT_THAT(Journal(),
                ElementsAre("A.OnDestroyed@" + now, "B.OnDestroyed@" + later, "C.OnDestroyed@" + later));
  }
}

// Destroys its parent at once from its own Tick, then goes on in that Tick.
class Orphan : public Behaviour {
 public:
  // Static, so the test can read it without touching the destroyed component. The start value -1
  // tells a Tick that did not run from the results 0 and 1.
  static inline int after = -1;  // read once the component's memory is gone

 protected:
  void Tick() override {
    // Takes this component's own object along, as a child of the one destroyed, while its Tick is
    // still on the stack.
    Object::DestroyImmediate(transform()->parent()->sceneObject());
    after = IsAlive() ? 1 : 0;  // still in memory until the end of the frame
    Note("Orphan", "Tick");
  }
  void OnDestroyed() override { Note("Orphan", "OnDestroyed"); }
};

TEST_F(Destroying, DestroyImmediateOfAParentFromAChildsStep) {
  auto parent = world.Spawn("Parent");
  parent.Add<Recorder>()->label = "P";
  auto child = parent.Child("Child");
  Ref<Orphan> orphan = child.Add<Orphan>();
  world.Spawn("Later").Add<Recorder>()->label = "L";
  Journal().clear();
  world.Frame();
  EXPECT_EQ(Orphan::after, 0);
  EXPECT_FALSE(orphan);
  // P had its Tick before the child destroyed it, so it closes without a LateTick in frame 1.
  EXPECT_THAT(JournalOf("P"), ElementsAre("P.OnStarted@1", "P.PhysicsTick@1", "P.Tick@1", "P.OnDeactivated@1",
                                          "P.OnDestroyed@1"));
  // OnDestroyed comes first because it runs inside the DestroyImmediate call, before Tick reaches
  // its own note.
  EXPECT_THAT(JournalOf("Orphan"), ElementsAre("Orphan.OnDestroyed@1", "Orphan.Tick@1"));
  EXPECT_THAT(JournalOf("L"), ::testing::Contains("L.LateTick@1"));
  world.Frame();
  EXPECT_THAT(JournalOf("L"), ::testing::Contains("L.Tick@2"));
  EXPECT_EQ(world->Objects(true).size(), 1u);
}

// Attaches a new child, or moves one away, from inside its own destruction.
class Rearranger : public Behaviour {
 public:
  Ref<SceneObject> keep;

 protected:
  // AddComponent has run OnCreated and OnActivated by the time it returns, so those two entries
  // carry the default label "R" and only the later ones say "Late". Moving the kept child out is
  // refused with an error because its subtree is already being destroyed.
  void OnDestroyed() override {
    auto late = world().CreateObject("Late");
    late->AddComponent<Recorder>()->label = "Late";
    late->transform()->SetParent(transform());
    if (keep) keep->transform()->SetParent(nullptr);
  }
};

TEST_F(Destroying, TheSubtreeGoesWholeWhateverItsStepsDoToIt) {
  auto root = world.Spawn("Root");
  Ref<Rearranger> r = root.Add<Rearranger>();
  auto kept = root.Child("Kept");
  kept.Add<Recorder>()->label = "K";
  r->keep = kept;
  Ref<SceneObject> keptRef = kept;
  Journal().clear();
  Object::DestroyImmediate(root.object());
  EXPECT_FALSE(keptRef) << "a part of a subtree being destroyed cannot be moved out of it";
  EXPECT_TRUE(world.log().Contains(LogType::Error, "being destroyed"));
  world.Frame();
  EXPECT_EQ(world->Objects(true).size(), 0u) << "the child attached meanwhile went with it";
  // Made alive (under the default label), then moved under the subtree and destroyed with it.
  EXPECT_THAT(JournalOf("R"), ElementsAre("R.OnCreated@0", "R.OnActivated@0"));
  EXPECT_THAT(JournalOf("Late"), ElementsAre("Late.OnDeactivated@0", "Late.OnDestroyed@0"));
}

}  // namespace
}  // namespace eng::test
