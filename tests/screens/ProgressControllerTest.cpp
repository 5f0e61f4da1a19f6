/*
 * Checks the level progress tracker of the HUD: a marker moves along a bar by the ship's share of
 * the way between two motherships, and the icon of the nearer one shows. Each test sets up the
 * level, the ship and the HUD in that order, then calls Start to get past the frames in which the
 * tracker wakes up. After that ShipAt moves the ship and steps one frame of 0.25 s, so the tracker
 * has taken in the new position before anything is checked.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/screens/HudFixture.h"

namespace {

using game::ProgressController;

class ProgressTrackerTest : public game::testing::HudTest {
 protected:
  ProgressController& Tracker() { return *hudObject->GetComponent<ProgressController>(); }
  float MarkerX() { return Tracker().Tracker->anchoredPosition().x; }
  static eng::Vector2 At(const eng::Ref<vexa::HerpElement>& icon) {
    // anchoredPosition belongs to RectTransform, so the cast must succeed: the icon has to sit on
    // an object with a rect.
    return dynamic_cast<eng::RectTransform*>(icon->transform())->anchoredPosition();
  }
  // The tracker panel shows from the first frame of a regular level; the tracker starts in
  // the frame after.
  void Start() { world.Frames(2, 0.25f); }
  void ShipAt(float x) {
    ship->transform()->SetPosition({x, 0.f, 0.f});
    world.Frame(0.25f);
  }
};

TEST_F(ProgressTrackerTest, TheMarkerFollowsTheShipsShareOfTheLevelAndTheNearerIconShows) {
  LevelManager(game::GameHandler::LevelType::Regular, -10.f, 90.f);  // 100 m long
  Ship(-12.f);
  Hud();
  Start();
  ProgressController& tracker = Tracker();
  EXPECT_EQ(tracker.pbLength, 100.f);  // the bar's width
  EXPECT_EQ(tracker.lvlLength, 100.f);
  EXPECT_TRUE(tracker.MothershipIcon1->isVisible());
  EXPECT_EQ(MarkerX(), 0.f);  // before the first mothership nothing moves
  // The marker is at (shipX + 10) / 100 of a bar 100 wide, so 15 gives 25. At 40, the exact
  // middle, the first icon still shows, and at 100 the marker runs past the bar's end to 110.
  struct Case {
    float shipX;
    float markerX;
    bool nearLast;
  } cases[] = {{15.f, 25.f, false},
               {40.f, 50.f, false},
               {40.5f, 50.5f, true},
               {80.f, 90.f, true},
               {100.f, 110.f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shipX);
    ShipAt(c.shipX);
    EXPECT_FLOAT_EQ(MarkerX(), c.markerX);
    EXPECT_EQ(tracker.MothershipIcon2->isVisible(), c.nearLast);
    EXPECT_EQ(tracker.MothershipIcon1->isVisible(), !c.nearLast);
  }
}

TEST_F(ProgressTrackerTest, TheIconsSlideAtFortyUnitsASecondAndKeepTheirSides) {
  LevelManager(game::GameHandler::LevelType::Regular, -10.f, 90.f);
  Ship(-12.f);
  Hud();
  Start();
  ProgressController& tracker = Tracker();
  ShipAt(0.f);  // one frame of 0.25 s: each icon moves 10
  EXPECT_EQ(At(tracker.MothershipIcon1), (eng::Vector2{62.f, 10.f}));
  EXPECT_EQ(At(tracker.MothershipIcon2), (eng::Vector2{-62.f, 10.f}));
  ShipAt(0.f);
  EXPECT_EQ(At(tracker.MothershipIcon1).y, 10.f);  // shown: held at 10
  EXPECT_EQ(At(tracker.MothershipIcon2).y, 20.f);  // hidden: on towards 40
  // Four more frames would carry the hidden icon from 20 to 60, so finding it at 40 shows that it
  // stops there.
  world.Frames(4, 0.25f);
  EXPECT_EQ(At(tracker.MothershipIcon2).y, 40.f);
  // Both icons move 10 in this one frame: the first goes from 10 up to 20, the second from 40 back
  // to 30.
  ShipAt(60.f);  // past the middle the two swap
  EXPECT_EQ(At(tracker.MothershipIcon1).y, 20.f);
  EXPECT_EQ(At(tracker.MothershipIcon2).y, 30.f);
}

TEST_F(ProgressTrackerTest, WithoutBothMothershipsNothingMovesAndNoIconShows) {
  for (const bool withFirst : {false, true}) {
    SCOPED_TRACE(withFirst);
    // NAN marks the mothership that is left out, so each round has just one of the two.
    LevelManager(game::GameHandler::LevelType::Regular, withFirst ? -10.f : NAN, withFirst ? NAN : 90.f);
    Ship(-12.f);
    Hud();
    Start();
    ShipAt(20.f);
    EXPECT_EQ(MarkerX(), 0.f);
    EXPECT_FALSE(Tracker().MothershipIcon1->isVisible());
    EXPECT_FALSE(Tracker().MothershipIcon2->isVisible());
    // Destroyed at once, so the next round does not find this round's HUD, ship or game handler.
    eng::Object::DestroyImmediate(hudObject);
    eng::Object::DestroyImmediate(ship->sceneObject());
    eng::Object::DestroyImmediate(gameHandler->sceneObject());
  }
}

// The level length is 0 here, so a plain share would be (8 - 5) / 0; the marker must stay at 0
// instead.
TEST_F(ProgressTrackerTest, MothershipsAtOneXKeepTheMarkerAtTheStart) {
  LevelManager(game::GameHandler::LevelType::Regular, 5.f, 5.f);
  Ship(0.f);
  Hud();
  Start();
  ShipAt(8.f);
  EXPECT_EQ(MarkerX(), 0.f);
  EXPECT_FALSE(std::isnan(MarkerX()));
}

}  // namespace
