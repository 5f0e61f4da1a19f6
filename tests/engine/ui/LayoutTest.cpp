// Layout: the text metric, rows and columns, the radial group, the content size fitter and
// when the rebuild runs.
#include <gtest/gtest.h>

#include "engine/testing/TestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RadialLayout.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace eng::test {
namespace {

void ExpectNear(Vector2 a, Vector2 b, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
}

TEST(TextMetric, PreferredSizes) {
  struct Case {
    const char* text;
    bool rich;
    Vector2 size;  // at font size 20, line spacing 1
  } cases[] = {
      {"", true, {0.f, 0.f}},
      {"abcd", true, {40.f, 20.f}},
      {"<b>abcd</b>", true, {40.f, 20.f}},
      {"<b>abcd</b>", false, {110.f, 20.f}},
      {"<color=#FF0000>ab</color> c", true, {40.f, 20.f}},
      {"a<x>b", true, {50.f, 20.f}},  // not a tag
      {"ab\nabcdef\n", true, {60.f, 60.f}},
      {"\xC3\xA9t\xC3\xA9", true, {30.f, 20.f}},  // counted in UTF-16 units
  };
  // A character is half the font size wide, so "abcd" gives 4 * 10 = 40. With rich text off, the
  // tags count too: 11 characters give 110. The width is that of the longest line, and a final
  // newline opens one more line, so "ab\nabcdef\n" is 60 wide and three lines, 60, high. The
  // accented row is five bytes but three units, hence 30.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ExpectNear(TextMetric::PreferredSize(c.text, c.rich, 20.f, 1.f), c.size);
  }
  EXPECT_EQ(TextMetric::VisibleText("<size=30>big</size>", true), "big");
  // At size 10 two characters are 10 wide; two lines of 10 * 1.5 are 30 high.
  ExpectNear(TextMetric::PreferredSize("ab\ncd", true, 10.f, 1.5f), {10.f, 30.f});
}

struct LayoutFixture {
  testing::TestWorld world;
  Ref<Canvas> canvas;
  LayoutFixture() { canvas = world.Spawn("Canvas").Add<Canvas>(); }
  // Returns the builder, so a test can go on to add the component it needs to the new child.
  ObjectBuilder Child(const char* name, Transform* parent) {
    auto o = world.Spawn(name).Rect();
    o.transform()->SetParent(parent, false);
    return o;
  }
};

TEST(Layout, AHorizontalGroupSharesItsWidthByPreferenceAndFlexibility) {
  LayoutFixture f;
  auto row = f.Child("Row", f.canvas->transform()).Add<HorizontalLayoutGroup>();
  row->rectTransform()->SetSizeDelta({300.f, 50.f});
  row->SetPadding({10, 10, 5, 5});
  row->spacing = 10.f;
  // Without forced expansion, A has no flexibility and keeps its preferred 50. The spare 270 - 50
  // - 70 = 150 goes to B, the one flexible child.
  row->childForceExpandWidth = false;
  auto a = f.Child("A", row.transform()).Add<LayoutElement>();
  a->SetPreferredWidth(50.f);
  auto b = f.Child("B", row.transform()).Add<LayoutElement>();
  b->SetPreferredWidth(70.f);
  b->SetFlexibleWidth(1.f);
  f.world.Frame();
  // 300 - 20 padding - 10 spacing = 270: A keeps 50, B takes the other 220.
  EXPECT_NEAR(a->rectTransform()->rect().width, 50.f, 1e-3f);
  EXPECT_NEAR(b->rectTransform()->rect().width, 220.f, 1e-3f);
  const auto aCorners = a->rectTransform()->GetWorldCorners();
  const auto bCorners = b->rectTransform()->GetWorldCorners();
  // Corner 0 is the lower left one. Positions are measured from the row's own left edge, so where
  // the canvas lies does not matter: A starts at the padding of 10, B at 10 + 50 + 10 = 70.
  const float left = row->rectTransform()->GetWorldCorners()[0].x;
  EXPECT_NEAR(aCorners[0].x - left, 10.f, 1e-3f);
  EXPECT_NEAR(bCorners[0].x - left, 70.f, 1e-3f);
  // Across the row the children fill the inner height (force expand).
  EXPECT_NEAR(a->rectTransform()->rect().height, 40.f, 1e-3f);
  // The preferred width comes from the children, padding and spacing, and ignores the 300 the row
  // actually has.
  EXPECT_EQ(row->preferredWidth(), 20.f + 50.f + 10.f + 70.f);
  EXPECT_EQ(LayoutUtility::GetPreferredWidth(*row->rectTransform()), 150.f);
}

TEST(Layout, AVerticalGroupStacksDownFromTheTopAndFollowsNewChildren) {
  LayoutFixture f;
  auto column = f.Child("Column", f.canvas->transform()).Add<VerticalLayoutGroup>();
  column->rectTransform()->SetSizeDelta({100.f, 300.f});
  // Otherwise the children would share the column's spare height instead of keeping their 40 and
  // 60.
  column->childForceExpandHeight = false;
  auto first = f.Child("First", column.transform()).Add<LayoutElement>();
  first->SetPreferredHeight(40.f);
  f.world.Frame();
  // Corner 1 is the upper left one; y grows upwards, so a lower row has a smaller y.
  const float top = column->rectTransform()->GetWorldCorners()[1].y;
  EXPECT_NEAR(first->rectTransform()->GetWorldCorners()[1].y, top, 1e-3f);
  // A child added later is placed at the next rebuild.
  auto second = f.Child("Second", column.transform()).Add<LayoutElement>();
  second->SetPreferredHeight(60.f);
  f.world.Frame();
  EXPECT_NEAR(second->rectTransform()->GetWorldCorners()[1].y, top - 40.f, 1e-3f);
  EXPECT_NEAR(second->rectTransform()->rect().height, 60.f, 1e-3f);
  // An inactive child or one that ignores layout takes no place.
  first->sceneObject()->SetActive(false);
  f.world.Frame();
  EXPECT_NEAR(second->rectTransform()->GetWorldCorners()[1].y, top, 1e-3f);
}

TEST(Layout, OneAngleStepOfTheRadialGroupMovesTheWheelByOneRow) {
  LayoutFixture f;
  auto wheel = f.Child("Wheel", f.canvas->transform()).Add<RadialLayout>();
  wheel->radius = 100.f;
  wheel->AngleStep = 10.f;
  wheel->StartAngle = 40.f;
  std::vector<RectTransform*> rows;
  for (const char* name : {"Row1", "Row2", "Row3", "Row4"}) {
    rows.push_back(f.Child(name, wheel.transform())->GetComponent<RectTransform>().get());
  }
  // Called directly, so the positions can be read without running a frame.
  wheel->CalculateRadial();
  std::vector<Vector3> before;
  for (auto* r : rows) before.push_back(r->localPosition());
  EXPECT_NEAR(before[0].x, 100.f * Mathf::Cos(40.f * Mathf::Deg2Rad), 1e-3f);
  EXPECT_NEAR(before[0].y, 100.f * Mathf::Sin(40.f * Mathf::Deg2Rad), 1e-3f);
  ExpectNear(rows[0]->pivot(), {0.5f, 0.5f});
  // Row i stands at StartAngle + i * AngleStep, that is 40, 50, 60 and 70 degrees. Starting at 30
  // instead puts Row2 at 40, where Row1 was. The loop starts at 1 because Row1 moves to 30, where
  // no row stood before.
  wheel->StartAngle -= wheel->AngleStep;
  wheel->CalculateRadial();
  for (size_t i = 1; i < rows.size(); ++i) {
    EXPECT_NEAR(rows[i]->localPosition().x, before[i - 1].x, 1e-3f);
    EXPECT_NEAR(rows[i]->localPosition().y, before[i - 1].y, 1e-3f);
  }
  // Two calculations still leave one entry per row, so the tracker is refilled and not added to.
  EXPECT_EQ(wheel->tracker().entries().size(), rows.size());
}

TEST(Layout, AFitterTakesItsTextsPreferredSize) {
  LayoutFixture f;
  auto label = f.Child("Label", f.canvas->transform()).Add<Text>();
  label->SetFontSize(20);
  label->SetText("<b>Hello</b>");
  auto fitter = label->sceneObject()->AddComponent<ContentSizeFitter>();
  fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
  fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  // Laid out at phase 10, not before.
  ExpectNear(label->rectTransform()->rect().size(), {100.f, 100.f});
  // At font size 20 the five visible letters are 50 wide and one line high.
  f.world.Frame();
  ExpectNear(label->rectTransform()->rect().size(), {50.f, 20.f});
  // The longer second line, "there, you", has 10 characters and sets the width of 100; two lines
  // give 40.
  label->SetText("Hello\nthere, you");
  f.world.Frame();
  ExpectNear(label->rectTransform()->rect().size(), {100.f, 40.f});
  fitter->SetHorizontalFit(ContentSizeFitter::FitMode::MinSize);
  f.world.Frame();
  // The text asks for no minimum width, so fitting to the minimum shrinks it to zero.
  EXPECT_EQ(label->rectTransform()->rect().width, 0.f);
  EXPECT_EQ(fitter->tracker().entries().size(), 1u);
}

TEST(Layout, TheRebuildRunsOncePerMarkedRootAtPhaseTen) {
  LayoutFixture f;
  auto column = f.Child("Column", f.canvas->transform()).Add<VerticalLayoutGroup>();
  auto item = f.Child("Item", column.transform()).Add<LayoutElement>();
  // Building the objects marks layout as well; this frame works that off before the count is read.
  f.world.Frame();
  UiSystem& ui = UiSystem::Of(f.world.world());
  const int before = ui.layoutRebuildCount();
  item->SetPreferredHeight(10.f);
  // The second change marks the same root again before the rebuild has run, so the two together
  // cost one rebuild.
  item->SetMinHeight(5.f);
  f.world.Frame();
  EXPECT_EQ(ui.layoutRebuildCount(), before + 1);
  // Nothing has changed since the last frame, so the count must stand still; a rebuild that marked
  // its own root again would raise it.
  f.world.Frame();
  EXPECT_EQ(ui.layoutRebuildCount(), before + 1);
}

}  // namespace
}  // namespace eng::test
