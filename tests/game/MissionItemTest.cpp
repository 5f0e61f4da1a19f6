// Mission rows: their order in the list, colours, icons, strike-through and the completed
// banner.
#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/CanvasGroup.h"
#include "game/LanguageController.h"
#include "game/LocalizedText.h"
#include "game/ObjectiveCompletedController.h"
#include "tests/game/LevelFixture.h"
#include "uitools/HerpElement.h"

namespace game {
namespace {

using Type = MissionItem::MissionTypes;

class MissionRows : public testing::LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    // Rows are refused until the tutorial is complete, so this has to be set before the first call
    // of Row.
    DuzeDataController::SetCompleteTutorial(true);
    Hud();
  }
  // The tests expect the shown text to equal the key, which works because a key without an entry
  // is returned unchanged.
  eng::Ref<MissionItem> Row(Type type, const char* key, int32_t priority, const char* icon = "mineral",
                            const char* counter = "0", const char* message = "") {
    return hud->CreateMissionItem(type, std::make_shared<LocalizedText>(key), priority, icon, counter,
                                  message);
  }
  // Reads the sibling order under the container, since that is the order the list displays, and
  // not the order of hud->MissionItems. Each child has to carry a MissionItem with its text set,
  // as the rows made from the template do.
  [[nodiscard]] std::vector<std::string> Order() const {
    std::vector<std::string> keys;
    const eng::Transform* list = hud->MissionContainer->transform();
    for (int i = 0; i < list->childCount(); ++i)
      keys.push_back(list->GetChild(i)->sceneObject()->GetComponent<MissionItem>()->MissionText->text);
    return keys;
  }
};

TEST_F(MissionRows, MainRowsFirstThenDoneThenSideByPriorityKeepingCreationOrder) {
  auto crystals = Row(Type::Main, "crystals", 50);
  Row(Type::Main, "nests", 55);
  Row(Type::Side, "ores", 50);
  EXPECT_EQ(Order(), (std::vector<std::string>{"crystals", "nests", "ores"}));
  // Being done outweighs priority: crystals has 50 and nests 55, yet the finished row drops behind
  // nests. It still stays ahead of the side row.
  crystals->SetMissionDone();
  EXPECT_EQ(Order(), (std::vector<std::string>{"nests", "<s>crystals</s>", "ores"}));
  // The new rows arrive out of order, so each has to be inserted at its place: alien with 1 goes
  // before nests with 55, and side with 10 goes before ores with 50 but after the finished main
  // row.
  Row(Type::Main, "alien", 1);
  Row(Type::Main, "mother", 55);  // equal to "nests": after it, as created
  Row(Type::Side, "side", 10);
  EXPECT_EQ(Order(),
            (std::vector<std::string>{"alien", "nests", "mother", "<s>crystals</s>", "side", "ores"}));
  EXPECT_EQ(hud->MissionItems.size(), 6u);
  // Back among the open main rows, crystals with 50 lies between alien with 1 and nests with 55,
  // hence index 1.
  crystals->SetMissionUnDone(Type::Main);
  EXPECT_EQ(Order().at(1), "crystals");
}

TEST_F(MissionRows, ColoursIconsAndTheStruckThroughText) {
  auto main = Row(Type::Main, "main", 1);
  auto side = Row(Type::Side, "side", 1);
  EXPECT_EQ(main->BackgroundImage->color(), MissionItem::kMainColor);
  EXPECT_EQ(side->BackgroundImage->color(), MissionItem::kSideColor);
  EXPECT_EQ(MissionItem::kMainColor, eng::Color(248.f / 255.f, 76.f / 255.f, 66.f / 255.f, 1.f));
  EXPECT_TRUE(main->MissionIcon->activeSelf());
  EXPECT_FALSE(main->MissionIconSide->activeSelf());
  EXPECT_TRUE(side->MissionIconSide->activeSelf());
  EXPECT_FALSE(side->MissionIcon->activeSelf());
  EXPECT_FALSE(main->MissionIconDone->activeSelf());

  side->SetMissionDone();
  EXPECT_TRUE(side->IsMissionDone());
  EXPECT_EQ(side->BackgroundImage->color(), eng::Color(5.f / 255.f, 200.f / 255.f, 0.f, 1.f));
  EXPECT_TRUE(side->MissionIconDone->activeSelf());
  EXPECT_FALSE(side->MissionIconSide->activeSelf());
  EXPECT_EQ(side->MissionText->text, "<s>side</s>");

  // Undoing does not bring back the icons of a new side row: MissionIcon is now shown together
  // with MissionIconSide, whereas it was off after creation.
  side->SetMissionUnDone(Type::Side);
  EXPECT_EQ(side->MissionType, Type::Side);
  EXPECT_EQ(side->BackgroundImage->color(), eng::Color(120.f / 255.f, 116.f / 255.f, 0.f, 1.f));
  EXPECT_TRUE(side->MissionIcon->activeSelf());
  EXPECT_TRUE(side->MissionIconSide->activeSelf());
  EXPECT_FALSE(side->MissionIconDone->activeSelf());
  EXPECT_EQ(side->MissionText->text, "side");
  // The row has to be done again first, because undoing acts only on finished rows. Undone as Main
  // it becomes a plain red of 120, which is not the kMainColor of a new main row.
  side->SetMissionDone();
  side->SetMissionUnDone(Type::Main);
  EXPECT_EQ(side->BackgroundImage->color(), eng::Color(120.f / 255.f, 0.f, 0.f, 1.f));

  // Not done: nothing changes.
  main->SetMissionUnDone(Type::Side);
  EXPECT_EQ(main->MissionType, Type::Main);
  EXPECT_EQ(main->BackgroundImage->color(), MissionItem::kMainColor);
}

TEST_F(MissionRows, TheItemIconIsChosenBySpriteNameAndTheCounterShowsWithout) {
  // The icon argument is matched against the sprite's bare name, so "robit" finds the template's
  // Sprites/robit.
  auto robit = Row(Type::Side, "ores", 50, "robit", "3");
  EXPECT_TRUE(robit->IconItem->sceneObject()->activeSelf());
  EXPECT_EQ(robit->IconItem->sprite().name, "robit");
  EXPECT_EQ(robit->ItemText->text, "3");
  // No sprite has this name, so only the icon is hidden and the counter stays.
  auto unknown = Row(Type::Main, "nests", 55, "wasp_nest", "0%");
  EXPECT_FALSE(unknown->IconItem->sceneObject()->activeSelf());
  EXPECT_EQ(unknown->ItemText->text, "0%");
  // An empty counter hides the icon even though "mineral" is a known sprite.
  auto noCounter = Row(Type::Main, "alien", 1, "mineral", "");
  EXPECT_FALSE(noCounter->IconItem->sceneObject()->activeSelf());
  EXPECT_EQ(noCounter->ItemText->text, "");
}

TEST_F(MissionRows, TheBannerShowsForFourSecondsAndFadesAtOneUnitPerSecond) {
  GameHandler& m = Manager();
  Ship({1.f, 0.f, 0.f});
  auto banner = world.Spawn("Banner").Rect();
  auto group = banner.Add<eng::CanvasGroup>();
  // The group starts transparent so that the fade can be measured from zero.
  group->SetAlpha(0.f);
  auto he = banner.Child("Panel").Rect().Add<vexa::HerpElement>();
  auto controller = banner.Add<ObjectiveCompletedController>();
  controller->ObjectCompletedCG = group.component();
  controller->Message = banner.Child("Message").Add<eng::TextMesh>().component();
  controller->Title = banner.Child("Title").Add<eng::TextMesh>().component();
  m.ObjectCompleted = controller.component();
  m.ObjectCompletedHe = he.component();
  auto row = Row(Type::Main, "crystals", 50, "mineral", "0/10", "");
  world.Frame();  // the row finds the level manager when it starts
  EXPECT_EQ(controller->Title->text, LanguageController::GetStringForKey("congratulations"));
  // The row was created with an empty message, so the mission_crystals text comes from this call.
  row->SetCrystalMissionDone("10");
  EXPECT_EQ(controller->Message->text, "mission_crystals");
  EXPECT_TRUE(he->isVisible());
  EXPECT_TRUE(controller->canChangeAlpha);
  // Time since completion adds up over the steps below: at 0.5 s alpha is about half, at 1.1 s it
  // is held at 1 and the fade has stopped. The checks at 3.9 s and 4.1 s enclose the moment of
  // hiding, and at 5.2 s alpha is back at 0.
  world.RunFor(0.5);
  EXPECT_NEAR(group->alpha(), 0.5f, 0.05f);
  world.RunFor(0.6);
  EXPECT_FLOAT_EQ(group->alpha(), 1.f);
  EXPECT_FALSE(controller->canChangeAlpha);
  world.RunFor(2.8);
  EXPECT_TRUE(he->isVisible());
  world.RunFor(0.2);
  EXPECT_FALSE(he->isVisible());  // hidden 4 s after
  EXPECT_FLOAT_EQ(controller->targetAlpha, 0.f);
  world.RunFor(1.1);
  EXPECT_FLOAT_EQ(group->alpha(), 0.f);
}

TEST_F(MissionRows, NoRowWithoutABannerMessageOrBeforeTheTutorial) {
  GameHandler& m = Manager();
  Ship({1.f, 0.f, 0.f});
  auto he = world.Spawn("Banner").Rect().Add<vexa::HerpElement>();
  m.ObjectCompletedHe = he.component();
  auto row = Row(Type::Main, "main", 1);
  // The frame lets the row find the level manager, so a missing banner below is due to the empty
  // message and not to a missing manager.
  world.Frame();
  row->SetMissionDone();  // no completed message: no banner
  EXPECT_FALSE(he->isVisible());
  // No delayed hide may be pending either, since nothing was shown.
  EXPECT_FALSE(row->IsInvoking("HideObjectiveCompletedPanel"));
  DuzeDataController::SetCompleteTutorial(false);
  // The call gives back an empty reference and adds nothing to the list, so the count stays at the
  // one row made earlier.
  EXPECT_FALSE(Row(Type::Main, "late", 1));
  EXPECT_EQ(hud->MissionItems.size(), 1u);
}

}  // namespace
}  // namespace game
