// Deferred and immediate destruction, and what handles to destroyed objects do.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/testing/TestWorld.h"
#include "tests/engine/scene/Journal.h"

namespace eng::test {
namespace {

using ::testing::ElementsAre;

class Destroying : public ::testing::Test {
 protected:
  void SetUp() override { Journal().clear(); }
  testing::TestWorld world;
};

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
  for (bool alive : {static_cast<bool>(ref), static_cast<bool>(t), static_cast<bool>(r)}) EXPECT_FALSE(alive);
  EXPECT_THROW((void)ref->name(), MissingReference);
  EXPECT_THROW((void)r->label, MissingReference);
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
  Journal().clear();
  world->DestroyImmediate(parent.object());
  EXPECT_THAT(Journal(),
              ElementsAre("P.OnDeactivated@0", "C.OnDeactivated@0", "P.OnDestroyed@0", "C.OnDestroyed@0"));
  EXPECT_FALSE(rc);
  EXPECT_FALSE(child.ref());
  EXPECT_EQ(world->GetActiveScene().rootCount(), 0);
}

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
  EXPECT_THAT(Journal(), ElementsAre("R.PhysicsTick@2", "R.Tick@2", "R.LateTick@2", "R.OnDeactivated@2",
                                     "R.OnDestroyed@2"));
  EXPECT_FALSE(r.component());
  EXPECT_TRUE(o.ref());
  EXPECT_FALSE(o->GetComponent<Recorder>());
  world.Frame();
  EXPECT_EQ(Journal().size(), 5u);
}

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

TEST_F(Destroying, DestroyingItselfInsideAStepIsSafe) {
  auto s = world.Spawn("S").Add<SelfDestroyer>();
  world.Spawn("After").Add<Recorder>()->label = "A";
  world.Frames(2);
  EXPECT_THAT(JournalOf("S"), ElementsAre("S.OnDestroyed@1"));
  EXPECT_THAT(JournalOf("A"), ::testing::Contains("A.Tick@2"));
  EXPECT_FALSE(s.component());
}

TEST_F(Destroying, AnObjectWhoseActivationNeverRanGetsNoOnDestroyed) {
  auto o = world.Spawn("O");
  o->SetActive(false);
  o.Add<Recorder>();
  world->DestroyImmediate(o.object());
  EXPECT_TRUE(Journal().empty());
}

}  // namespace
}  // namespace eng::test
