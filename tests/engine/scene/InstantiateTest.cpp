// Copies of live objects and templates: stored fields, handles into the copy, fresh state.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/testing/TestWorld.h"
#include "tests/engine/scene/Journal.h"

namespace eng::test {
namespace {

// A turret that aims its own barrel (a child) at a target outside itself.
class Turret : public Behaviour {
 public:
  float range = 5.f;
  Ref<Transform> barrel;
  Ref<SceneObject> target;
  std::vector<Ref<Transform>> lights;
  // Names the fields a copy takes over. A field left out, such as the shot counter below, starts
  // from its initializer in the copy.
  ENG_STORED(Turret, Behaviour, range, barrel, target, lights)

  int shotsFired = 0;  // runtime only
  // Not stored, so a true value in a copy can only come from the copy's own OnCreated.
  bool created = false;

 protected:
  void OnCreated() override { created = true; }
};

// Derives stored fields from Turret and adds its own.
class BigTurret : public Turret {
 public:
  int barrels = 2;
  // Naming the base class brings its stored fields along, so only the new ones are listed here.
  ENG_STORED(BigTurret, Turret, barrels)
};

// A third level: every class in the chain keeps its fields, handles of each are remapped.
class TurretTower final : public BigTurret {
 public:
  std::string crew;
  Ref<Transform> flag;
  ENG_STORED(TurretTower, BigTurret, crew, flag)
};

class Instantiating : public ::testing::Test {
 protected:
  void SetUp() override { Journal().clear(); }
  testing::TestWorld world;
};

TEST_F(Instantiating, ACopyRefersToItsOwnChildAndStartsRuntimeFieldsFresh) {
  auto target = world.Spawn("Target").ref();
  auto turret = world.Spawn("Turret", {3.f, 1.f, 0.f});
  turret->SetTag("Enemy");
  turret->SetLayer(8);
  auto barrel = turret.Child("Barrel", {0.f, 1.f, 0.f});
  auto light = turret.Child("Light");
  auto t = turret.Add<Turret>();
  t->range = 9.f;
  t->barrel = barrel.transform();
  t->target = target;
  // One light lies inside the copied subtree and one outside, so the remapping has to be decided
  // for each element of the list.
  t->lights = {light.transform(), target->transform()};
  t->shotsFired = 7;

  Ref<SceneObject> copy = world->Instantiate(turret.ref());
  ASSERT_TRUE(copy);
  // The copy's name is the original's with "(Clone)" added.
  EXPECT_EQ(copy->name(), "Turret(Clone)");
  EXPECT_EQ(copy->tag(), "Enemy");
  EXPECT_EQ(copy->layer(), 8);
  EXPECT_TRUE(copy->transform()->position() == Vector3(3.f, 1.f, 0.f));
  auto ct = copy->GetComponent<Turret>();
  ASSERT_TRUE(ct);
  EXPECT_TRUE(ct->created) << "the copy is activated like any new object";
  EXPECT_EQ(ct->range, 9.f);
  EXPECT_EQ(ct->shotsFired, 0);
  // Handles into the copied subtree point at the copies; others stay.
  Transform* copiedBarrel = copy->transform()->Find("Barrel");
  ASSERT_NE(copiedBarrel, nullptr);
  EXPECT_EQ(ct->barrel.get(), copiedBarrel);
  // Guards against a copy that still aims the original's barrel.
  EXPECT_NE(ct->barrel, t->barrel);
  EXPECT_EQ(ct->target, target);
  ASSERT_EQ(ct->lights.size(), 2u);
  EXPECT_EQ(ct->lights[0].get(), copy->transform()->Find("Light"));
  EXPECT_EQ(ct->lights[1], Ref<Transform>(target->transform()));
  // The original is untouched.
  EXPECT_EQ(t->barrel.get(), barrel.transform());
  EXPECT_EQ(t->shotsFired, 7);
}

TEST_F(Instantiating, TheBaseClassesStoredFieldsComeAlong) {
  auto o = world.Spawn("Big");
  auto b = o.Add<BigTurret>();
  b->range = 2.f;
  b->barrels = 4;
  // Passing a component copies the object it sits on and gives back the matching component of the
  // copy. The values set above differ from the initializers 5 and 2, so they can only have been
  // copied.
  auto copy = world->Instantiate(b.component());
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->range, 2.f);
  EXPECT_EQ(copy->barrels, 4);
  EXPECT_NE(copy.get(), b.component().get());
}

TEST_F(Instantiating, EveryLevelOfAThreeLevelChainIsCopiedAndRemapped) {
  auto o = world.Spawn("Tower");
  auto barrel = o.Child("Barrel");
  auto flag = o.Child("Flag");
  auto t = o.Add<TurretTower>();
  t->range = 3.f;
  t->barrel = barrel.transform();
  t->barrels = 6;
  t->crew = "four";
  t->flag = flag.transform();
  auto copy = world->Instantiate(t.component());
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->range, 3.f);
  EXPECT_EQ(copy->barrels, 6);
  EXPECT_EQ(copy->crew, "four");
  // The barrel handle is declared two classes up and the flag in the last one; both must point at
  // the copy's own children.
  EXPECT_EQ(copy->barrel.get(), copy->transform()->Find("Barrel"));
  EXPECT_EQ(copy->flag.get(), copy->transform()->Find("Flag"));
}

TEST_F(Instantiating, UnderAParentTheLocalValuesAreKept) {
  auto parent = world.Spawn("Parent", {10.f, 0.f, 0.f});
  auto original = world.Spawn("Thing", {1.f, 2.f, 0.f});
  auto copy = world->Instantiate(original.ref(), parent.transform());
  EXPECT_EQ(copy->transform()->parent(), parent.transform());
  // The local position is taken as it is, so under a parent at x = 10 the copy stands at (11, 2,
  // 0) in the world.
  EXPECT_TRUE(copy->transform()->localPosition() == Vector3(1.f, 2.f, 0.f));
  // A given pose replaces the original's position.
  auto placed = world->Instantiate(original.ref(), Vector3{5.f, 5.f, 0.f}, Quaternion::identity);
  EXPECT_TRUE(placed->transform()->position() == Vector3(5.f, 5.f, 0.f));
}

TEST_F(Instantiating, TemplatesAreBuiltOnceAndNeverRun) {
  // Counts runs of the builder, which captures it by reference.
  int builds = 0;
  world.RegisterTemplate("GUI/Pointer", [&](ObjectBuilder& root) {
    ++builds;
    root.Add<Recorder>()->label = "P";
    root.Child("Arrow");
  });
  Ref<SceneObject> tmpl = world->LoadTemplate("GUI/Pointer");
  ASSERT_TRUE(tmpl);
  // The template's object is named after the last part of its path.
  EXPECT_EQ(tmpl->name(), "Pointer");
  EXPECT_TRUE(tmpl->IsTemplate());
  EXPECT_FALSE(tmpl->activeInHierarchy());
  EXPECT_FALSE(world->FindObjectOfType<Recorder>(true)) << "templates are not found";
  world.Frame();
  EXPECT_TRUE(Journal().empty());

  auto a = world->InstantiateTemplate("GUI/Pointer");
  auto b = world->InstantiateTemplate("GUI/Pointer");
  // One load and two copies share a single build, so the builder must not be relied on to run for
  // each copy.
  EXPECT_EQ(builds, 1);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->GetComponent<Recorder>()->label, "P");
  EXPECT_NE(a->transform()->Find("Arrow"), nullptr);
  // The label "P" is already there in OnCreated, so stored fields are filled in before the copy is
  // activated. The stamps say 1 because a frame has passed.
  EXPECT_THAT(Journal(),
              ::testing::ElementsAre("P.OnCreated@1", "P.OnActivated@1", "P.OnCreated@1", "P.OnActivated@1"));
  // An unknown path gives an empty handle and a logged error, not an exception.
  EXPECT_FALSE(world->LoadTemplate("GUI/Missing"));
  EXPECT_FALSE(world->InstantiateTemplate("GUI/Missing"));
  EXPECT_TRUE(world.log().Contains(LogType::Error, "GUI/Missing"));
}

TEST_F(Instantiating, ASceneBuilderPlacesTemplateCopiesInItsScene) {
  world.RegisterTemplate("Props/Lamp", [](ObjectBuilder& root) { root.Add<Recorder>()->label = "Lamp"; });
  world.RegisterScene("Room", [](SceneBuilder& scene) {
    auto table = scene.Object("Table");
    scene.Instantiate("Props/Lamp", table.transform());
    scene.Instantiate("Props/Lamp");
    EXPECT_TRUE(Journal().empty()) << "nothing runs while the scene is built";
  });
  world->LoadScene("Room");
  world.Frame();
  // The lamps are created only after the builder has finished, one complete lamp at a time.
  EXPECT_THAT(Journal(), ::testing::ElementsAre("Lamp.OnCreated@1", "Lamp.OnActivated@1", "Lamp.OnCreated@1",
                                                "Lamp.OnActivated@1"));
  EXPECT_TRUE(world->Find("Table/Lamp"));
  // Table and the second lamp are the roots; the first lamp hangs under Table.
  EXPECT_EQ(world->GetActiveScene().rootCount(), 2);
  EXPECT_EQ(world->Find("Lamp")->scene().name(), "Room");
}

class Fixed : public Behaviour {
 public:
  // Declaring this constructor removes the default one, which a copy would need to make a new
  // component.
  explicit Fixed(int v) : value(v) {}
  int value;
};

TEST_F(Instantiating, AComponentWithoutADefaultConstructorCannotBeCopied) {
  auto o = world.Spawn("O");
  // The component sits on a child, so the failure concerns a part of the subtree and not the
  // object passed in.
  o.Child("Kid").Add<Fixed>(3);
  const size_t before = world->Objects(true).size();
  EXPECT_THROW(world->Instantiate(o.ref()), NotSupported);
  world.Frame();
  // The failed copy must leave nothing behind: after a frame the world holds as many objects as
  // before, inactive ones counted.
  EXPECT_EQ(world->Objects(true).size(), before);
}

TEST_F(Instantiating, AnInactiveOriginalGivesAnInactiveCopy) {
  auto o = world.Spawn("Off");
  o.Add<Recorder>();
  o->SetActive(false);
  Journal().clear();
  auto copy = world->Instantiate(o.ref());
  // The original's own switch is copied too, so the copy gets no steps yet.
  EXPECT_FALSE(copy->activeSelf());
  EXPECT_TRUE(Journal().empty());
  copy->SetActive(true);
  // The original had run OnCreated already, but that state is not inherited: the copy runs its own
  // on first activation.
  EXPECT_THAT(Journal(), ::testing::ElementsAre("R.OnCreated@0", "R.OnActivated@0"));
}

}  // namespace
}  // namespace eng::test
