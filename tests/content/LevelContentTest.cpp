// The shipped levels hold what the level manager and the ship expect, and every tag and layer
// the game's sources or files name is in the project's tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "app/Content.h"
#include "content/GameContent.h"
#include "core/FileHelper.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/json/RecordJson.h"
#include "engine/math/LayerMask.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Resources.h"
#include "engine/testing/TestWorld.h"
#include "game/AppController.h"
#include "game/ExchangeableMineralData.h"
#include "game/GameHandler.h"
#include "player/Duze.h"
#include "tests/game/GameFixture.h"
#include "world/Boundaries.h"
#include "world/MineralSettings.h"

namespace {

// Every match of the pattern's first group in the files of the folders with these extensions.
std::set<std::string> Literals(const std::regex& pattern, std::initializer_list<const char*> folders,
                               std::initializer_list<const char*> extensions) {
  // Gathers names by reading the files as plain text, so it sees only names written as literals.
  // The set folds repeated names into one.
  std::set<std::string> out;
  const std::filesystem::path root(DUZE_SOURCE_DIR);
  for (const char* folder : folders) {
    // A folder that does not exist adds nothing and raises no error, so a wrong root gives an
    // empty set. The tag test guards against that at its end.
    if (!std::filesystem::is_directory(root / folder)) continue;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
      const std::string ext = entry.path().extension().string();
      // extension() keeps the dot, so callers pass ".cpp" and not "cpp".
      if (std::find(extensions.begin(), extensions.end(), ext) == extensions.end()) continue;
      // The text is kept in a variable because the regex iterator points into it and the matches
      // are read from there.
      const std::string text = vexa::FileHelper::ReadAllText(entry.path().string());
      for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it)
        out.insert((*it)[1]);
    }
  }
  return out;
}

class LevelContentTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(duze::InstallContent(world.world())); }
  // The ship, the level manager and the level choice live in statics. They are reset while the
  // world still exists, since the fixture's members are destroyed only after TearDown.
  void TearDown() override { game::testing::ResetGameStatics(); }
  eng::testing::TestWorld world;
};

TEST_F(LevelContentTest, EveryLevelHoldsOneManagerOneShipAndBothMotherships) {
  for (const std::string& level : game::ShippedLevels()) {
    SCOPED_TRACE(level);
    // All levels are loaded into the same world, one after another. The exact counts below
    // therefore also require that a load removes the objects of the level before.
    world->LoadScene(level);
    world.Frame();
    std::vector<eng::Ref<game::GameHandler>> managers = world->FindObjectsOfType<game::GameHandler>(true);
    ASSERT_EQ(managers.size(), 1u);
    EXPECT_EQ(managers.front()->sceneObject()->name(), "GameHandler");
    // The manager must also be found by its name, because other code and tests look it up that
    // way.
    EXPECT_TRUE(world->Find("GameHandler"));
    EXPECT_EQ(world->FindObjectsOfType<game::Duze>(true).size(), 1u);
    const eng::Ref<eng::SceneObject> first = game::Duze::GetMotherShipOnLevel("first");
    const eng::Ref<eng::SceneObject> last = game::Duze::GetMotherShipOnLevel("last");
    ASSERT_TRUE(first);
    ASSERT_TRUE(last);
    // The first mothership needs a parent, which must stand at x = 0 or to the left of it. The
    // level runs from left to right, so the last mothership must lie at a greater x.
    EXPECT_LE(first->transform()->parent()->position().x, 0.f);
    EXPECT_LT(first->transform()->position().x, last->transform()->position().x);
    // Tag and layer are set separately in a level file, so an object tagged Mineral could still be
    // on another layer. Both have to agree, and the settings component has to be there too.
    for (const eng::Ref<eng::SceneObject>& mineral : world->FindObjectsWithTag("Mineral")) {
      EXPECT_TRUE(mineral->GetComponent<game::MineralSettings>()) << mineral->name();
      EXPECT_EQ(mineral->layer(), eng::LayerMask::NameToLayer("Mineral")) << mineral->name();
    }
    // The test does not clear the log between levels, so an error from one level can be reported
    // under a later level's name as well. The printed log helps to tell them apart.
    EXPECT_EQ(world.log().Count(eng::LogType::Error) + world.log().Count(eng::LogType::Exception), 0u)
        << ::testing::PrintToString(world.log().AllTexts());
  }
}

TEST_F(LevelContentTest, TheShipFliesOutOfTheFirstMothershipOfLevel0) {
  // The level choice is static and is set before loading, so the level manager starts with the
  // right level.
  game::AppController::PLANET_LEVEL_PREFIX = "Level";
  game::AppController::PLAY_LEVEL = 0;
  world->LoadScene("Level_0");
  world.Frame();
  const eng::Ref<game::GameHandler> manager = world->FindObjectOfType<game::GameHandler>();
  ASSERT_TRUE(manager);
  // Runs frame by frame until the intro flight is over, for at most 600 frames. The checks below
  // describe the state after the intro, so a timeout ends the test here.
  ASSERT_TRUE(world.RunUntil([&] { return manager->finishedIntroMove; }, 60 * 10));
  const eng::Ref<game::Duze>& ship = game::Duze::Instance();
  // Once the intro is over the ship has reached x = 0 or beyond, may move again and burns its
  // lower flame, while the mothership has gone back to its idle clip.
  EXPECT_GE(ship->GetPosition().x, 0.f);
  EXPECT_FALSE(ship->StopDuzeMovement);
  EXPECT_TRUE(ship->FlameBottomEffect->activeSelf());
  EXPECT_TRUE(manager->firstMothership->GetComponent<eng::Animation>()->IsPlaying("mothership_idle"));
  EXPECT_EQ(world.log().Count(eng::LogType::Error) + world.log().Count(eng::LogType::Exception), 0u)
      << ::testing::PrintToString(world.log().AllTexts());
}

TEST_F(LevelContentTest, TheShipTemplateCarriesItsBodyAnimatorFlamesAndLaser) {
  const eng::Ref<eng::SceneObject> made = world->InstantiateTemplate("Duze");
  ASSERT_TRUE(made);
  EXPECT_TRUE(made->CompareTag("DUZE"));
  const eng::Ref<game::Duze> duze = made->GetComponent<game::Duze>();
  ASSERT_TRUE(duze);
  EXPECT_TRUE(made->GetComponent<eng::Rigidbody2D>());
  EXPECT_TRUE(made->GetComponent<game::Boundaries>());
  EXPECT_TRUE(duze->FlameBottomEffect && duze->FlameLeftEffect && duze->FlameRightEffect);
  // The size is asserted before the list is indexed, and it also fixes the laser as the only
  // weapon the ship starts with.
  ASSERT_EQ(duze->WeaponList.size(), 1u);
  EXPECT_EQ(duze->WeaponList[0].id, game::Weapons::Laser);
  EXPECT_TRUE(duze->WeaponList[0].weapon && duze->WeaponList[0].alternate);
  // Both the animator and its controller must exist, since the next line dereferences one through
  // the other.
  ASSERT_TRUE(duze->duzeAnimator && duze->duzeAnimator->controller());
  const eng::AnimatorController& c = *duze->duzeAnimator->controller();
  // A lookup gives an index, and a negative one means that the name is not there. The code drives
  // these parameters by name, so a renamed one would no longer be found.
  for (const char* p : {"CanEnterIdleState", "UnequipWeapon", "Vertical", "Horizontal", "RandomIdleVal"})
    EXPECT_GE(c.FindParameter(p), 0) << p;
  // States are looked up by layer index and by a name that includes the layer. "Moving Layer" has
  // to be at index 1 and "Shooting Layer" at index 2, so the order of the layers matters as well
  // as their names.
  for (const char* state : {"Moving Layer.idle_main_generic", "Moving Layer.death_generic",
                            "Moving Layer.death_generic_Reversed"})
    EXPECT_GE(c.FindState(1, state), 0) << state;
  for (const char* state :
       {"Shooting Layer.weapon_take_on_generic", "Shooting Layer.weapon_take_off_generic"})
    EXPECT_GE(c.FindState(2, state), 0) << state;
  // Here the state is found by its short name, without the layer, and the index then picks it out
  // of the layer's list.
  EXPECT_EQ(c.layers[1].states[static_cast<size_t>(c.FindState(1, "idle_main_generic"))].tag, "idleState");
}

TEST_F(LevelContentTest, EveryMineralRecordNamesAnOreTemplate) {
  int records = 0;
  for (const auto& asset : eng::Resources::LoadAll("Minerals")) {
    // The folder also holds other assets, such as the ore templates made below, so only the record
    // files are read.
    if (asset->name().rfind("MineralData_", 0) != 0) continue;
    ++records;
    const auto record = eng::RecordJson::FromJson<game::ExchangeableMineralData>(asset->text());
    SCOPED_TRACE(record.Name);
    EXPECT_GT(record.RobitValue, 0);
    // The template's path is built from the Name inside the record, not from the record's file
    // name, so that field must match the template exactly.
    const eng::Ref<eng::SceneObject> ore = world->InstantiateTemplate("Minerals/" + record.Name);
    ASSERT_TRUE(ore);
    EXPECT_TRUE(ore->CompareTag("ExchangeableMineral"));
    EXPECT_EQ(ore->layer(), eng::LayerMask::NameToLayer("Mineral"));
    EXPECT_TRUE(ore->GetComponent<game::MineralSettings>());
  }
  // Without a count, a missing folder or a changed file prefix would let the test pass with
  // nothing checked.
  EXPECT_GT(records, 0);
}

TEST_F(LevelContentTest, EveryTagAndLayerNamedInSourcesAndFilesIsInTheProjectTables) {
  const std::set<std::string> tags(game::ProjectTags().begin(), game::ProjectTags().end());
  // Takes the name out of calls such as CompareTag("DUZE"). The raw string needs its "re"
  // delimiter because the pattern itself contains a closing bracket followed by a quote, which
  // would otherwise end the string.
  const std::regex tagCall(R"re((?:CompareTag|FindWithTag|FindObjectsWithTag|SetTag)\(\s*"([^"]+)")re");
  const std::regex tagField(R"re("tag"\s*:\s*"([^"]+)")re");
  // Matches both directions of the lookup: NameToLayer("Mineral") and a comparison such as
  // LayerToName(x) == "Mineral".
  const std::regex layerCall(R"re((?:NameToLayer|LayerToName\([^)]*\)\s*==)\s*\(?\s*"([^"]+)")re");
  const std::regex layerField(R"re("layer"\s*:\s*"([^"]+)")re");
  const std::regex layerList(R"re(RestrictedLayers\{"([^"]+)")re");
  const auto sources = {"game", "player", "creatures", "world", "screens"};
  std::set<std::string> usedTags = Literals(tagCall, sources, {".cpp", ".h"});
  std::set<std::string> fileTags = Literals(tagField, {"content/resources"}, {".json"});
  fileTags.erase("idleState");  // an animator state's tag, not an object's
  // merge moves over the names that are not in the set yet. The erase has to come first, or
  // "idleState" would be looked for among the object tags, where it does not belong.
  usedTags.merge(fileTags);
  for (const std::string& tag : usedTags) EXPECT_TRUE(tags.count(tag)) << "tag " << tag;
  std::set<std::string> usedLayers = Literals(layerCall, sources, {".cpp", ".h"});
  usedLayers.merge(Literals(layerList, sources, {".h"}));
  usedLayers.merge(Literals(layerField, {"content/resources"}, {".json"}));
  for (const std::string& layer : usedLayers)
    EXPECT_GE(eng::LayerMask::NameToLayer(layer), 0) << "layer " << layer;
  // The names the ship and the pickups test by layer.
  for (const char* layer : {"RestrictedArea", "Mineral", "Energy", "Shield", "Repair", "SciencePoint",
                            "Bullet", "Player", "Friend", "Beam", "Door", "GravityBeam", "Enemy"}) {
    EXPECT_GE(eng::LayerMask::NameToLayer(layer), 0) << layer;
  }
  // The automatic aim's sight mask: "Default" and the two terrain layers.
  EXPECT_FALSE(eng::LayerMask::LayerToName(3).empty());
  EXPECT_FALSE(eng::LayerMask::LayerToName(15).empty());
  // An empty scan would satisfy the loops above, so this fails the test when the patterns or the
  // source folder no longer match anything.
  EXPECT_FALSE(usedTags.empty());
}

}  // namespace
