// Bad scene and template files: each load is refused whole with one error naming the file,
// the place in it and the problem, and nothing of it is created.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "tests/engine/content/ContentFixture.h"

namespace eng::test {
namespace {

// One row of the table: the texts to register and the error they must cause. The error may be just
// a part of the logged message, as in "larger than", where the rest is left open.
struct BadCase {
  const char* name;
  // Paths carry no extension, while the messages name the file with .json. Each row needs a
  // "Scenes/Bad" entry, because the build list of the test names that scene.
  std::map<std::string, std::string> files;  // resource path -> text; the scene is "Scenes/Bad"
  const char* error;
};

// The argument is pasted between the brackets as it is, so it may hold several objects separated
// by commas. The second of them is then at /objects/1 in an error.
std::string SceneText(const std::string& objects) {
  return R"({"kind": "Scene", "objects": [)" + objects + "]}";
}
// A template has a single root object, so places in its errors start with /root instead of
// /objects/0.
std::string TemplateText(const std::string& root) { return R"({"kind": "Template", "root": )" + root + "}"; }
// Gives nested empty arrays: Deep(3) is [[[]]]. The count must not be negative, since the cast
// would turn it into an enormous length.
std::string Deep(int levels) {
  return std::string(static_cast<size_t>(levels), '[') + std::string(static_cast<size_t>(levels), ']');
}

// Each row has one fault, so the place in its error can be worked out by hand from zero-based
// positions. The level 256 is one more than a uint8_t holds. A template loop is reported in the
// file whose reference closes it, which is Tests/B when A places B and B places A. Deep(100)
// passes the limit of 64 levels by itself. The oversized scene is valid text followed by kMaxBytes
// spaces, so its size is its only fault.
const BadCase kCases[] = {
    {"not JSON",
     {{"Scenes/Bad", R"({"kind": "Scene", "objects": [)"}},
     "Scenes/Bad.json at (root): not valid JSON"},
    {"unknown component type",
     {{"Scenes/Bad", SceneText(R"({"name": "A", "components": [{"type": "Turet"}]})")}},
     "Scenes/Bad.json at /objects/0/components/0/type: unknown component type 'Turet'"},
    {"unknown field",
     {{"Scenes/Bad",
       SceneText(R"({"name": "A", "components": [{"type": "Turret", "fields": {"rnage": 1}}]})")}},
     "Scenes/Bad.json at /objects/0/components/0/fields/rnage: unknown field 'rnage' of Turret"},
    {"field name in another case",
     {{"Scenes/Bad",
       SceneText(R"({"name": "A", "components": [{"type": "Turret", "fields": {"Range": 1}}]})")}},
     "at /objects/0/components/0/fields/Range: unknown field 'Range' of Turret"},
    {"unknown key of an object",
     {{"Scenes/Bad", SceneText(R"({"name": "A", "compnents": []})")}},
     "Scenes/Bad.json at /objects/0/compnents: unknown key 'compnents' of an object"},
    {"value of the wrong kind",
     {{"Scenes/Bad",
       SceneText(R"({"name": "A", "components": [{"type": "Turret", "fields": {"ammo": "three"}}]})")}},
     "at /objects/0/components/0/fields/ammo: expected an integer, found a text"},
    {"number out of range",
     {{"Scenes/Bad",
       SceneText(R"({"name": "A", "components": [{"type": "Turret", "fields": {"level": 256}}]})")}},
     "fields/level: the number is out of range"},
    {"enum name that does not exist",
     {{"Scenes/Bad",
       SceneText(R"({"name": "A", "components": [{"type": "Turret", "fields": {"mood": "Furious"}}]})")}},
     "fields/mood: 'Furious' is not a value of Mood"},
    {"wrong kind inside a nested record",
     {{"Scenes/Bad",
       SceneText(
           R"({"name": "A", "components": [{"type": "Turret", "fields": {"route": [{"at": [1, 2, 3]}]}}]})")}},
     "fields/route/0/at: expected 2 values, found 3"},
    {"handle to an id that does not exist",
     {{"Scenes/Bad",
       SceneText(
           R"({"name": "A", "components": [{"type": "Turret", "fields": {"targets": [{"id": "nope"}]}}]})")}},
     "fields/targets/0: no object or component of this file has the id 'nope'"},
    {"handle to a path that does not exist",
     {{"Scenes/Bad",
       SceneText(
           R"({"name": "A", "components": [{"type": "Turret", "fields": {"partner": {"path": "A/B"}}}]})")}},
     "fields/partner: no object of this file is at the path 'A/B'"},
    {"handle to an object without the handle's component",
     {{"Scenes/Bad",
       SceneText(
           R"({"name": "A", "components": [{"type": "Turret", "fields": {"partner": {"path": "B"}}}]}, {"name": "B"})")}},
     "fields/partner: the object has no "},
    {"duplicate id",
     {{"Scenes/Bad", SceneText(R"({"name": "A", "id": "x"}, {"name": "B", "id": "x"})")}},
     "Scenes/Bad.json at /objects/1/id: the id 'x' is used twice"},
    {"template that includes itself",
     {{"Scenes/Bad", SceneText(R"({"template": "Tests/Loop"})")},
      {"Tests/Loop", TemplateText(R"({"name": "Loop", "children": [{"template": "Tests/Loop"}]})")}},
     "Tests/Loop.json at /root/children/0/template: the template includes itself (Tests/Loop -> Tests/Loop)"},
    {"template that includes itself through another",
     {{"Scenes/Bad", SceneText(R"({"template": "Tests/A"})")},
      {"Tests/A", TemplateText(R"({"name": "A", "children": [{"template": "Tests/B"}]})")},
      {"Tests/B", TemplateText(R"({"name": "B", "children": [{"template": "Tests/A"}]})")}},
     "Tests/B.json at /root/children/0/template: the template includes itself (Tests/A -> Tests/B -> "
     "Tests/A)"},
    {"placed template that does not load",
     {{"Scenes/Bad", SceneText(R"({"name": "Fine"}, {"template": "Tests/Broken"})")},
      {"Tests/Broken", TemplateText(R"({"name": "Broken", "components": [{"type": "Nope"}]})")}},
     "Tests/Broken.json at /root/components/0/type: unknown component type 'Nope'"},
    {"placed template that has no file",
     {{"Scenes/Bad", SceneText(R"({"template": "Tests/Missing"})")}},
     "Tests/Missing.json at (root): no such file"},
    {"override of an object the template lacks",
     {{"Scenes/Bad",
       SceneText(R"({"template": "Tests/Pointer", "overrides": [{"path": "Tail", "active": false}]})")}},
     "Scenes/Bad.json at /objects/0/overrides/0/path: the template has no object at 'Tail'"},
    {"far too deep",
     {{"Scenes/Bad", SceneText(R"({"name": "A", "components": [{"type": "Turret", "fields": {"counts": )" +
                               Deep(100) + "}}]}")}},
     "Scenes/Bad.json at (root): nested deeper than 64 levels"},
    {"far too large",
     {{"Scenes/Bad", SceneText(R"({"name": "A"})") + std::string(SceneFileLimits::kMaxBytes, ' ')}},
     "Scenes/Bad.json at (root): larger than"},
};

// Loads the scene of each row in two ways and checks that the world is left as it was, apart from
// the logged errors.
TEST(ContentBadInput, EachCaseIsRefusedWholeWithOneErrorAndCreatesNothing) {
  for (const BadCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // A new fixture for each row keeps the log, the registered texts and the objects of one case
    // out of the next. TestBody is pure virtual in the gtest base class, so an empty one is needed
    // to create the fixture by hand.
    struct Fresh : ContentTest {
      void TestBody() override {}
    } t;
    // Bad stands second in the list and so has build index 1, which the load by index below relies
    // on. Everything is not registered here, so it has to come from the data directory.
    t.Resource("Scenes/BuildList", R"({"scenes": ["Everything", "Bad"]})");
    for (const auto& [path, text] : c.files) t.Resource(path, text);
    // The list itself must be accepted: the scene Bad has a file, and its faults are to show up
    // only when it is loaded.
    ASSERT_TRUE(t.Install());
    // Counted after Install, so the comparison below covers just what the two loads do.
    const size_t before = t.world->Objects(true).size();
    int loaded = 0;
    t.world->sceneLoaded.Add([&](Scene, LoadSceneMode) { ++loaded; });
    // Refused like a scene that does not exist: no operation, by name or by build index.
    EXPECT_EQ(t.world->LoadSceneAsync("Bad"), nullptr);
    t.world->LoadScene(1, LoadSceneMode::Additive);
    // Runs a frame before checking, so that a load put off until the frame would be noticed as
    // well.
    t.world.Frame();
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(t.world->Objects(true).size(), before);
    EXPECT_FALSE(t.world->GetSceneByName("Bad").IsValid());
    // An exact count also catches a load that reports its problem twice or adds a follow-up error.
    EXPECT_EQ(t.world.log().Count(LogType::Error), 2u);  // one per load asked for
    EXPECT_TRUE(t.world.log().Contains(LogType::Error, c.error));
  }
}

// The fault sits in a child, below a root that is fine by itself, so a loader that creates objects
// while it reads would leave the root behind. The field ammo is an int32_t, which 1.5 does not
// fit.
TEST_F(ContentTest, ABadTemplateFileIsRefusedWholeAndLeavesNoTemplateObject) {
  Resource(
      "Tests/Broken",
      TemplateText(
          R"({"name": "Broken", "children": [{"name": "C", "components": [{"type": "Turret", "fields": {"ammo": 1.5}}]}]})"));
  EXPECT_FALSE(world->LoadTemplate("Tests/Broken"));
  EXPECT_TRUE(world.log().Contains(
      LogType::Error,
      "Tests/Broken.json at /root/children/0/components/0/fields/ammo: expected an integer, found a number"));
  // Asking again after the failed load must fail too, and not hand out a half-built template.
  EXPECT_FALSE(world->InstantiateTemplate("Tests/Broken"));
  // No scene was loaded in this test, so the world has to be entirely empty.
  EXPECT_TRUE(world->Objects(true).empty());
}

// One missing scene file makes the whole list invalid. The error points at /scenes/1, the second
// name.
TEST_F(ContentTest, ABuildListNameWithNoFileRefusesTheList) {
  Resource("Scenes/BuildList", R"({"scenes": ["Small", "Ghost"]})");
  EXPECT_FALSE(Install());
  EXPECT_TRUE(world.log().Contains(
      LogType::Error, "Scenes/BuildList.json at /scenes/1: the scene 'Ghost' has no file Scenes/Ghost.json"));
  // Small comes before the faulty entry, and still must not have been added.
  EXPECT_FALSE(world->scenes().Contains("Small"));
}

}  // namespace
}  // namespace eng::test
