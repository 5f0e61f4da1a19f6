// Scene and template files: every field kind, writing back, handles into placed templates,
// C++-built trees through a file and back, one source per scene.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/content/SceneFiles.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/engine/content/ContentFixture.h"

namespace eng::test {

// Binary mode keeps the bytes as they lie on disk, line endings included, since the result is
// compared character by character with what the writer produces. A file that cannot be opened
// gives an empty string and no error here, so it shows up as a failed comparison in the test.
std::string ContentTest::DataFile(const std::string& file) {
  std::ifstream in(std::string(kContentTestData) + "/" + file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

namespace {

using ::testing::HasSubstr;

// Dereferences the lookup without a check, so the object must carry a Turret. The result refers to
// the component itself, not a copy of its fields.
Turret& TurretOf(const Ref<SceneObject>& o) { return *o->GetComponent<Turret>(); }

// The comparison is on the whole text, so field order, spacing and number format all count. The
// data files must therefore stay in exactly the form the writer emits; a hand edit that loads well
// can still fail here.
TEST_F(ContentTest, AFileWithEveryFieldKindLoadsAndWritesBackTheSameText) {
  ASSERT_TRUE(Install());
  world->LoadScene("Everything");
  // One frame is run after each LoadScene before the scene's objects are looked up. Boot, used
  // further down, is followed by a lookup with no frame between.
  world.Frame();
  ASSERT_EQ(world.log().Count(LogType::Error), 0u);
  EXPECT_EQ(files().WriteScene(world->GetSceneByName("Everything")), DataFile("Scenes/Everything.json"));
  EXPECT_EQ(files().WriteTemplate(*world->LoadTemplate("Tests/Pointer")), DataFile("Tests/Pointer.json"));
  EXPECT_EQ(files().WriteTemplate(*world->LoadTemplate("Tests/Shot")), DataFile("Tests/Shot.json"));
}

TEST_F(ContentTest, FieldsHoldTheFileValuesAndWhatIsLeftOutKeepsTheDefault) {
  ASSERT_TRUE(Install());
  world->LoadScene("Everything");
  world.Frame();
  auto ship = world->Find("Ship");
  ASSERT_TRUE(ship);
  EXPECT_EQ(ship->tag(), "Player");
  EXPECT_TRUE(ship->transform()->localPosition() == Vector3(1.5f, -2.f, 0.f));
  EXPECT_TRUE(ship->transform()->localScale() == Vector3(2.f, 2.f, 1.f));
  const Turret& gun = TurretOf(ship);
  EXPECT_EQ(gun.ammo, 3);
  // Compared exactly, not within a tolerance: the decimal text has to parse to the same float as
  // the literal.
  EXPECT_EQ(gun.range, 0.1f);
  EXPECT_EQ(gun.spin, 0.25);
  EXPECT_FALSE(gun.armed);
  EXPECT_EQ(gun.label, "main \"gun\"");
  EXPECT_EQ(gun.glyph, u'\u00e9');
  EXPECT_EQ(gun.level, 255);
  // This value lies below the 32-bit minimum of -2147483648, so it comes through only if reading
  // keeps 64 bits all the way.
  EXPECT_EQ(gun.serial, -9000000000);
  EXPECT_EQ(gun.mood, Mood::Angry);
  EXPECT_TRUE(gun.aim == Vector3(0.f, 1.f, 0.f));
  EXPECT_TRUE(gun.tilt == Quaternion::identity);  // left out
  EXPECT_EQ(gun.tint.g, 0.5f);
  EXPECT_EQ(gun.area.height, 4.f);
  EXPECT_EQ(gun.mask.value, 256);
  EXPECT_EQ(gun.counts, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(gun.names, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(gun.limit, 7);
  // Handles: inside a record, inside a list of records, in a list, to a template.
  auto barrel = world->Find("Ship")->transform()->Find("Barrel");
  ASSERT_NE(barrel, nullptr);
  EXPECT_FALSE(barrel->sceneObject()->activeSelf());
  EXPECT_EQ(barrel->sceneObject()->layer(), 8);
  EXPECT_TRUE(gun.home.marker == barrel);
  auto roots = world->GetSceneByName("Everything").GetRootObjects();
  // The indices used here and in the placed template test rest on the order of the roots in the
  // scene: 2 is the second "Buoy", 3 and 4 are PointerA and PointerB. Adding a root to the data
  // file before them shifts all of these.
  ASSERT_EQ(roots.size(), 5u);
  EXPECT_TRUE(gun.route[0].marker == roots[2]->transform());  // the second "Buoy", by id
  EXPECT_FALSE(gun.route[1].marker);
  ASSERT_EQ(gun.targets.size(), 3u);
  EXPECT_TRUE(gun.targets[0] == barrel->sceneObject());
  EXPECT_FALSE(gun.targets[2]);
  EXPECT_TRUE(gun.shot == world->LoadTemplate("Tests/Shot"));
  // The derived class: base fields and its own; disabled; a handle to a component by id.
  auto big = ship->GetComponent<BigTurret>();
  EXPECT_EQ(big->barrels, 4);
  EXPECT_EQ(big->ammo, 1);
  EXPECT_EQ(big->label, "turret");
  EXPECT_FALSE(big->enabled());
  // The ship carries two turrets. The lookup by Turret gives the one with ammo 3 read above, not
  // this BigTurret with ammo 1, so the handle and the lookup must agree on the plain one.
  EXPECT_TRUE(big->partner == ship->GetComponent<Turret>());
}

// Three trees of the same shape are compared: the loaded template and its two placed copies.
// Handles are checked by identity, because a handle that landed in the wrong tree would still show
// plausible field values.
TEST_F(ContentTest, HandlesResolveToTheCopiesInsideAPlacedTemplate) {
  ASSERT_TRUE(Install());
  world->LoadScene("Everything");
  world.Frame();
  auto roots = world->GetSceneByName("Everything").GetRootObjects();
  Ref<SceneObject> a = roots[3];
  Ref<SceneObject> b = roots[4];
  ASSERT_EQ(a->name(), "PointerA");
  ASSERT_EQ(b->name(), "PointerB");
  Ref<SceneObject> templ = world->LoadTemplate("Tests/Pointer");
  // Finds the child in whichever tree is passed in, so one helper serves the template and both
  // copies. The child must exist, as the result of Find is used unchecked.
  auto arrowOf = [](const Ref<SceneObject>& o) {
    return Ref<SceneObject>(o->transform()->Find("Arrow")->sceneObject());
  };
  for (const auto& copy : {a, b}) {
    Turret& arrow = TurretOf(arrowOf(copy));
    EXPECT_TRUE(arrow.partner == arrowOf(copy)->GetComponent<Turret>()) << copy->name();
    EXPECT_TRUE(arrow.marker == copy->GetComponent<Marker>()) << copy->name();
    // A handle left pointing at the template's own turret would tie both copies to one shared
    // object, so being different from it is checked as well.
    EXPECT_FALSE(arrow.partner == arrowOf(templ)->GetComponent<Turret>());
  }
  // The scene's own handles reach into the copies by path.
  const Turret& gun = TurretOf(world->Find("Ship"));
  // One handle goes into PointerB and the next into PointerA. Resolving a path to the first
  // matching copy would get one of the two wrong.
  EXPECT_TRUE(gun.partner == arrowOf(b)->GetComponent<Turret>());
  EXPECT_TRUE(gun.marker == a->GetComponent<Marker>());
  EXPECT_TRUE(gun.targets[1] == arrowOf(b));
  // Overrides change the copy only.
  EXPECT_EQ(b->GetComponent<Marker>()->note, "b");
  // PointerA was placed without these overrides and keeps the template's "tip" and 10, while
  // PointerB has "b" and 99. The last check of the test reads 10 from the template again, which
  // shows that the 99 was not written through to it.
  EXPECT_EQ(a->GetComponent<Marker>()->note, "tip");
  EXPECT_EQ(arrowOf(b)->tag(), "Tip");
  EXPECT_EQ(TurretOf(arrowOf(b)).ammo, 99);
  EXPECT_EQ(TurretOf(arrowOf(a)).ammo, 10);
  ASSERT_EQ(TurretOf(arrowOf(b)).targets.size(), 1u);
  // An overridden handle may also lead out of the copy, here to an object of the surrounding
  // scene.
  EXPECT_TRUE(TurretOf(arrowOf(b)).targets[0] == world->Find("Ship"));
  EXPECT_FALSE(b->activeSelf());
  EXPECT_TRUE(a->transform()->localPosition() == Vector3(5.f, 0.f, 0.f));
  EXPECT_EQ(TurretOf(arrowOf(templ)).ammo, 10);
}

// The tree goes through text twice: built, written, registered as a resource, loaded and written
// again. Equal texts alone would not reveal a field that the first write dropped, so the values
// are then compared with those set here.
TEST_F(ContentTest, ACppBuiltTreeWrittenAndReadBackEqualsTheOriginal) {
  auto rig = world.Spawn("Rig", {1.f, 2.f, 3.f});
  rig->SetTag("Rig");
  auto left = rig.Child("Light", {-1.f, 0.f, 0.f});
  auto right = rig.Child("Light", {1.f, 0.f, 0.f});  // same name: reached by a written id
  right->SetActive(false);
  auto turret = rig.Add<Turret>();
  turret->ammo = -4;
  turret->range = 1e-3f;
  turret->mood = Mood::Sleepy;
  turret->label = "";
  turret->tilt = Quaternion::Euler({0.f, 0.f, 30.f});
  turret->limit.reset();
  turret->home = {{1.f, 2.f}, 0.75f, right.transform()};
  turret->route = {{{0.f, 1.f}, 0.f, left.transform()}, {{2.f, 3.f}, 1.f, {}}};
  // The list names both children and the root itself, so a handle back to the top of the written
  // tree has to survive too.
  turret->targets = {right.ref(), rig.ref(), left.ref()};
  auto marker = right.Add<Marker>();
  marker->note = "right";
  turret->marker = marker.component();
  auto big = left.Add<BigTurret>();
  big->barrels = 6;
  big->partner = turret.component();
  big->SetEnabled(false);

  const std::string text = files().WriteTemplate(*rig.object());
  // Both children are called "Light", so the name alone cannot tell them apart, and the second one
  // gets an id built from its name and a number.
  EXPECT_THAT(text, HasSubstr("\"id\": \"Light#1\""));
  Resource("Tests/Rig", text);
  Ref<SceneObject> read = world->LoadTemplate("Tests/Rig");
  ASSERT_TRUE(read) << world.log().Count(LogType::Error);
  EXPECT_EQ(files().WriteTemplate(*read), text);  // every stored field, every entry

  const Turret& t = TurretOf(read);
  // Children are taken by index, since a search for "Light" would fit both. The order of children
  // must therefore survive the file.
  auto readLeft = read->transform()->GetChild(0);
  auto readRight = read->transform()->GetChild(1);
  EXPECT_EQ(t.ammo, -4);
  EXPECT_EQ(t.range, 1e-3f);
  EXPECT_EQ(t.mood, Mood::Sleepy);
  EXPECT_EQ(t.label, "");
  EXPECT_TRUE(t.tilt == turret->tilt);
  EXPECT_FALSE(t.limit.has_value());
  EXPECT_TRUE(t.home.marker == readRight);
  EXPECT_TRUE(t.route[0].marker == readLeft);
  ASSERT_EQ(t.targets.size(), 3u);
  EXPECT_TRUE(t.targets[0] == readRight->sceneObject());
  EXPECT_TRUE(t.targets[1] == read);
  EXPECT_TRUE(t.marker == readRight->sceneObject()->GetComponent<Marker>());
  EXPECT_EQ(t.marker->note, "right");
  EXPECT_FALSE(readRight->sceneObject()->activeSelf());
  auto readBig = readLeft->sceneObject()->GetComponent<BigTurret>();
  EXPECT_EQ(readBig->barrels, 6);
  EXPECT_FALSE(readBig->enabled());
  EXPECT_TRUE(readBig->partner == read->GetComponent<Turret>());
  EXPECT_EQ(read->tag(), "Rig");
}

TEST_F(ContentTest, TemplateFilesAreReadOncePerWorldAndCopiedByInstantiate) {
  ASSERT_TRUE(Install());
  Ref<SceneObject> t = world->LoadTemplate("Tests/Pointer");
  ASSERT_TRUE(t);
  EXPECT_TRUE(t->IsTemplate());
  // The very same object comes back, not an equal one read anew. A change made to a loaded
  // template would be seen by whoever loads it later in this world.
  EXPECT_TRUE(world->LoadTemplate("Tests/Pointer") == t);
  Ref<SceneObject> copy = world->InstantiateTemplate("Tests/Pointer");
  ASSERT_TRUE(copy);
  EXPECT_TRUE(copy->activeInHierarchy());
  auto arrow = copy->transform()->Find("Arrow")->sceneObject();
  EXPECT_TRUE(TurretOf(Ref<SceneObject>(arrow)).partner == arrow->GetComponent<Turret>());
  EXPECT_EQ(TurretOf(Ref<SceneObject>(arrow)).label, "arrow");
}

TEST_F(ContentTest, TheBuildListGivesBuildIndicesAndBootReadsTheFirstScene) {
  ASSERT_TRUE(Install());
  EXPECT_EQ(world->scenes().BuildIndexOf("Everything"), 0);
  EXPECT_EQ(world->scenes().NameAt(1), "Small");
  world->Boot("Small");
  EXPECT_TRUE(world->Find("Only"));
  // Index 0 is "Everything", as checked above. Loading it also removes the objects of "Small", so
  // "Only" can no longer be found.
  world->LoadScene(0);
  world.Frame();
  EXPECT_TRUE(world->Find("Ship"));
  EXPECT_FALSE(world->Find("Only"));
}

// Both orders of conflict are tried. With the builder registered first, Install reports failure
// and logs the clash; with the file there first, Register logs it and the file stays the source.
TEST_F(ContentTest, ASceneHasOneSourceAFileOrACppBuilder) {
  world->scenes().Register("Small", [](SceneBuilder& s) { s.Object("FromCpp"); });
  EXPECT_FALSE(Install());
  EXPECT_TRUE(world.log().Contains(LogType::Error, "Scene 'Small' has a C++ builder and a scene file"));
  // Cleared so that the next check sees only what the second Register logs.
  world.log().Clear();
  world->scenes().Register("Everything", [](SceneBuilder& s) { s.Object("FromCpp"); });
  EXPECT_TRUE(world.log().Contains(LogType::Error, "Scene 'Everything' has a scene file"));
  world->LoadScene("Everything");
  world.Frame();
  // "Ship" comes from the file, so "Everything" was installed although Install returned false over
  // "Small", and the later builder did not replace it.
  EXPECT_TRUE(world->Find("Ship"));
}

TEST_F(ContentTest, NothingIsReadFromOutsideTheResourceFolder) {
  ASSERT_TRUE(Install());
  // The paths try a step upwards, an absolute path, a detour and an empty segment.
  // "Tests/../Tests/Shot" would lead to an existing file if resolved, so it is the form of the
  // path that is refused. LoadTemplate answers with an empty handle, while CheckTemplate throws.
  for (const char* path : {"../data/Tests/Shot", "/etc/hostname", "Tests/../Tests/Shot", "Tests//Shot"}) {
    EXPECT_FALSE(world->LoadTemplate(path)) << path;
    EXPECT_THROW(files().CheckTemplate(path), ContentError) << path;
  }
  EXPECT_THROW(files().CheckScene("../Scenes/Small"), ContentError);
}

}  // namespace
}  // namespace eng::test

namespace eng::test {
namespace {

// A panel as screens author it: a label and a button whose click calls a method by name on a
// component of the same copy.
constexpr const char* kPanel = R"({
  "kind": "Template",
  "root": {
    "name": "Panel",
    "components": [{"type": "Marker", "id": "marker"}],
    "children": [
      {"name": "Label", "components": [{"type": "Text", "fields": {"text_": "Hello", "alignment_": "MiddleCenter"}}]},
      {"name": "Go", "components": [{"type": "Button", "fields": {
        "onClick": {"persistent": [{"target": {"id": "marker"}, "method": "Poke"}]},
        "transition_": "None"}}]}
    ]
  }
})";

// The listener in the panel text names its target by id and its method by name. Two copies are
// made so that a press in one can show which copy's Marker is reached.
TEST_F(ContentTest, TextsAndButtonsLoadWithTheirListenersPointingIntoTheCopy) {
  Resource("Tests/Panel", kPanel);
  Ref<SceneObject> a = world->InstantiateTemplate("Tests/Panel", nullptr);
  Ref<SceneObject> b = world->InstantiateTemplate("Tests/Panel", nullptr);
  ASSERT_TRUE(a && b);
  auto child = [](const Ref<SceneObject>& o, const char* name) {
    return Ref<SceneObject>(o->transform()->Find(name)->sceneObject());
  };
  EXPECT_EQ(child(a, "Label")->GetComponent<Text>()->text(), "Hello");
  EXPECT_EQ(child(a, "Label")->GetComponent<Text>()->alignment(), TextAnchor::MiddleCenter);
  // Pressing the button of b must leave a at 0 pokes and bring b to 1. A listener still bound to
  // the template, or to the first copy, would fail one of the two counts.
  child(b, "Go")->GetComponent<Button>()->Press();
  EXPECT_EQ(a->GetComponent<Marker>()->pokes, 0);
  EXPECT_EQ(b->GetComponent<Marker>()->pokes, 1);
  // Written back, the listener names its target inside the template again.
  const std::string text = files().WriteTemplate(*a);
  EXPECT_THAT(text, HasSubstr("\"method\": \"Poke\""));
  EXPECT_THAT(text, HasSubstr("\"text_\": \"Hello\""));
}

}  // namespace
}  // namespace eng::test

namespace eng::test {

TEST_F(ContentTest, ThreeDimensionalBodiesAndCollidersComeFromFiles) {
  Resource("Tests/Parts", R"({"kind": "Template", "root": {"name": "Parts",
    "components": [{"type": "Rigidbody", "fields": {"def": {"mass": 2, "useGravity": false, "isKinematic": true}}}],
    "children": [
    {"name": "Box", "components": [{"type": "BoxCollider",
       "fields": {"def": {"center": {"x": 0, "y": 0.5, "z": 0}, "size": {"x": 2, "y": 1, "z": 3}}}}]},
    {"name": "Ball", "components": [{"type": "SphereCollider", "fields": {"def": {"radius": 0.25, "isTrigger": true}}}]}
  ]}})");
  const Ref<SceneObject> parts = world->InstantiateTemplate("Tests/Parts");
  ASSERT_TRUE(parts);
  const Ref<BoxCollider> box = parts->transform()->GetChild(0)->sceneObject()->GetComponent<BoxCollider>();
  const Ref<SphereCollider> ball =
      parts->transform()->GetChild(1)->sceneObject()->GetComponent<SphereCollider>();
  ASSERT_TRUE(box);
  ASSERT_TRUE(ball);
  EXPECT_TRUE(box->def.center == Vector3(0.f, 0.5f, 0.f));
  EXPECT_TRUE(box->size() == Vector3(2.f, 1.f, 3.f));
  // The box leaves isTrigger out and gets false, while the ball sets it to true.
  EXPECT_FALSE(box->isTrigger());
  EXPECT_EQ(ball->radius(), 0.25f);
  EXPECT_TRUE(ball->isTrigger());
  const Ref<Rigidbody> body = parts->GetComponent<Rigidbody>();
  ASSERT_TRUE(body);
  EXPECT_EQ(body->def.mass, 2.f);
  EXPECT_FALSE(body->def.useGravity);
  EXPECT_TRUE(body->def.isKinematic);
  // The box has no Rigidbody of its own; the one it reports sits on its parent, the root.
  EXPECT_EQ(box->attachedRigidbody().get(), body.get());
}

}  // namespace eng::test
