// The level end at the last mothership: which of the results, the galaxy map or nothing follows
// the ship's entry, and when.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioManager.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/EndLevel.h"
#include "game/GameHandler.h"
#include "player/Duze.h"
#include "screens/LevelEndResultGUIController.h"
#include "tests/game/GameFixture.h"
#include "tests/game/SavedProgressHelpers.h"
#include "world/CameraFollow.h"

namespace game {
namespace {

// The possible ends of an entry, from fullest to none. ClosedOnly plays the whole departure but
// brings up no screen after it; MusicAndFlamesOnly means that the entry counts as reached while
// the controls, the camera and the ship's position stay as they were.
enum class Outcome { Galaxy, Results, ClosedOnly, MusicAndFlamesOnly, Nothing };

// The defaults describe the plain case: the ship itself flies into a tagged mothership, not on a
// pause screen, and the results follow. A row that gives just three values, such as
// SelectedLevelOne, relies on all of them, so changing a default changes those rows too.
struct EndCase {
  const char* what;
  bool tutorialComplete;
  int32_t selectedLevel;
  bool onPauseScreen = false;
  bool lastMothership = true;
  const char* enteringTag = "DUZE";
  Outcome outcome = Outcome::Results;
};
// GoogleTest finds this overload through the namespace of EndCase and prints the case name in a
// failure instead of the raw bytes.
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.what; }

class EndLevelTest : public testing::GameFixture, public ::testing::WithParamInterface<EndCase> {
 protected:
  // The base SetUp runs first because it resets the statics that the lines below fill. The scene
  // is loaded and given a frame before the spawning starts, so the objects are created with
  // Tutorial_0 as the active scene.
  void SetUp() override {
    GameFixture::SetUp();
    Duze::ResetForTests();
    world.RegisterScene("Tutorial_0", [](eng::SceneBuilder& s) { s.Object("Level"); });
    world.RegisterScene("galaxy", [](eng::SceneBuilder& s) { s.Object("Map"); });
    world->LoadScene("Tutorial_0");
    world.Frame();

    gameHandler = world.Spawn("GameHandler").Add<GameHandler>();
    gameHandler->SetEnabled(false);  // only its references are used here
    gameHandler->ControllerGUI = world.Spawn("Controls");
    gameHandler->IngameGUI = world.Spawn("Hud");
    gameHandler->LevelEndResultGUI = world.Spawn("Results").Active(false);
    results = gameHandler->LevelEndResultGUI->AddComponent<LevelEndResultGUIController>();
    gameHandler->cameraFollow = world.Spawn("Camera").Add<CameraFollow>();
    gameHandler->cameraFollow->canFollowPlayer = true;

    // Both motherships get the same tag, so a lookup by tag finds either two candidates or none.
    // NoLastMothership uses the second form: the trigger is still there to be entered, but no
    // object is tagged as a mothership.
    const char* mothershipTag = GetParam().lastMothership ? "Mothership" : "Untagged";
    world.Spawn("FirstDock", {0.f, 0.f}).Child("Mothership").Tag(mothershipTag);
    // The trigger spans x 19 to 21 here. The ship starts at x 10 with radius 0.5, far enough away
    // that the setup frames cannot cause an early entry.
    auto dock = world.Spawn("LastDock", {20.f, 0.f});
    auto last = dock.Child("Mothership").Tag(mothershipTag);
    leave = last.Add<eng::Animation>();
    eng::AnimationClip clip;
    clip.name = "mothership_leave";
    clip.length = 5.f;
    leave->AddClip(clip);
    (void)last.Add<eng::BoxCollider2D>({.size = {2.f, 2.f}, .isTrigger = true});
    endLevel = last.Add<EndLevel>();

    auto ship = world.Spawn("Duze", {10.f, 0.f}).Tag("DUZE");
    (void)ship.Add<eng::Rigidbody2D>({.gravityScale = 0.f});
    (void)ship.Add<eng::CircleCollider2D>({.radius = 0.5f});
    flame = ship.Child("FlameBottom");
    duze = ship.Add<Duze>();
    duze->FlameBottomEffect = flame;
    visitor = world.Spawn("Crate", {10.f, 5.f}).Tag("Crate");
    (void)visitor.Add<eng::Rigidbody2D>({.gravityScale = 0.f});
    (void)visitor.Add<eng::CircleCollider2D>({.radius = 0.5f});

    // The expected texts depend on this prefix: LAST_PLAYED_LEVEL becomes "Tutorial_" plus the
    // selected row, and the results controller receives "Tutorial" itself.
    AppController::PLANET_LEVEL_PREFIX = "Tutorial";
    (void)eng::AudioManager::Of(world.world()).PlayMusic(7);
    world.Frames(2);
  }

  eng::Ref<GameHandler> gameHandler;
  eng::Ref<LevelEndResultGUIController> results;
  eng::Ref<eng::Animation> leave;
  eng::Ref<EndLevel> endLevel;
  eng::Ref<Duze> duze;
  eng::Ref<eng::SceneObject> flame;
  // The builder needs an object to be constructed with, so it starts on null and SetUp replaces it
  // before a test body uses it.
  eng::ObjectBuilder visitor{nullptr};
};

TEST_P(EndLevelTest, TheEntryOpensWhatTheStateAsksForAfterItsPause) {
  const EndCase& c = GetParam();
  DuzeDataController::SetCompleteTutorial(c.tutorialComplete);
  AppController::PLANET_SELECTED_LEVEL_ID = c.selectedLevel;
  duze->isOnPauseScreen = c.onPauseScreen;
  // The tags are compared as std::string, since comparing two const char* values would compare
  // addresses.
  eng::Transform* entering = std::string(c.enteringTag) == "DUZE" ? duze->transform() : visitor.transform();
  // In the ship's cases the crate keeps its own tag and stays away; otherwise it takes the tag
  // under test and is the body that moves.
  visitor->SetTag(c.enteringTag == std::string("DUZE") ? "Crate" : c.enteringTag);
  entering->SetPosition({20.f, 0.f, 0.f});
  world.Frame();  // the physics step finds the overlap

  // The three checks below must hold in both directions: with Nothing, the music plays on, the
  // flame stays lit and isEndReached stays false.
  const bool reached = c.outcome != Outcome::Nothing;
  EXPECT_EQ(!eng::AudioManager::Of(world.world()).currentMusic().has_value(), reached) << "the music stops";
  EXPECT_EQ(!flame->activeSelf(), reached) << "the flames go out";
  EXPECT_EQ(duze->isEndReached, reached);
  // True for Galaxy, Results and ClosedOnly, the outcomes in which the mothership really departs.
  const bool closing = c.outcome != Outcome::Nothing && c.outcome != Outcome::MusicAndFlamesOnly;
  EXPECT_EQ(!gameHandler->ControllerGUI->activeSelf(), closing);
  EXPECT_EQ(leave->IsPlaying("mothership_leave"), closing);
  EXPECT_EQ(!gameHandler->cameraFollow->canFollowPlayer, closing);
  if (std::string(c.enteringTag) == "DUZE") {
    // The test puts the ship at x 20; a departure moves it 7.5 further, to 27.5, within the same
    // frame.
    EXPECT_FLOAT_EQ(duze->transform()->position().x, closing ? 27.5f : 20.f) << "pushed into the mothership";
  }

  // The waits add up from the entry: 1.9 s, 2.1 s, 2.9 s and 3.1 s. Each pair brackets one pause,
  // the galaxy between 1.9 and 2.1 s and the results between 2.9 and 3.1 s, which leaves room for
  // frame rounding.
  world.RunFor(1.9);
  EXPECT_EQ(world->GetActiveScene().name(), "Tutorial_0");
  EXPECT_FALSE(gameHandler->LevelEndResultGUI->activeSelf());
  world.RunFor(0.2);
  EXPECT_EQ(world->GetActiveScene().name() == "galaxy", c.outcome == Outcome::Galaxy);
  if (c.outcome == Outcome::Galaxy) {
    // Named from the selected row, as the first tutorial run (row 0) has it.
    EXPECT_EQ(AppController::LAST_PLAYED_LEVEL, "Tutorial_" + std::to_string(c.selectedLevel));
    EXPECT_TRUE(AppController::SHOW_GALAXY);
    // This reads the saved text and not the controller, so setting the flag in memory alone would
    // not pass.
    EXPECT_NE(testing::LocalText().find("\"HaveCompletedTutorial\":true"), std::string::npos)
        << "the first run records the completed tutorial";
    // The remaining checks are about the level's own screens, and the galaxy scene has taken the
    // level's place.
    return;
  }
  world.RunFor(0.8);
  EXPECT_FALSE(gameHandler->LevelEndResultGUI->activeSelf()) << "not before 3 s";
  world.RunFor(0.2);
  const bool opened = c.outcome == Outcome::Results;
  EXPECT_EQ(gameHandler->LevelEndResultGUI->activeSelf(), opened);
  EXPECT_EQ(!gameHandler->IngameGUI->activeSelf(), opened);
  // A case that began on the pause screen stays there; otherwise the flag rises just when the
  // results open.
  EXPECT_EQ(duze->isOnPauseScreen, opened || c.onPauseScreen);
  EXPECT_EQ(results->levelPrefix, opened ? "Tutorial" : "") << "the results were set up";
  EXPECT_EQ(world->GetActiveScene().name(), "Tutorial_0");
}

// Neighbouring rows differ in few values to isolate each condition. Without a pause screen, the
// galaxy needs both an unfinished tutorial and row 0: changing either one gives the results. On
// the pause screen an unfinished tutorial leads to the galaxy even from row 1, and a finished one
// opens nothing. The names become part of the test names, so they must be unique and hold just
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Level, EndLevelTest,
    ::testing::Values(
        EndCase{"FirstTutorialRun", false, 0, false, true, "DUZE", Outcome::Galaxy},
        EndCase{"SelectedLevelOne", false, 1}, EndCase{"TutorialComplete", true, 0},
        EndCase{"PauseScreenBeforeTheTutorialIsDone", false, 1, true, true, "DUZE", Outcome::Galaxy},
        EndCase{"PauseScreenAfterTheTutorial", true, 1, true, true, "DUZE", Outcome::ClosedOnly},
        EndCase{"NoLastMothership", true, 1, false, false, "DUZE", Outcome::MusicAndFlamesOnly},
        EndCase{"NotTheShip", true, 1, false, true, "Crate", Outcome::Nothing}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace game
