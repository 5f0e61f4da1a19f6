// Rectangle transforms: the geometry, the transform kind, changes that move the children and
// the dimension step, and screen mapping with and without a camera.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Exceptions.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/RectTransform.h"

namespace eng::test {
namespace {

// A NaN on either side fails the check, because a comparison with NaN is false, so these helpers
// also guard against bad arithmetic. The tolerance absorbs float rounding.
void ExpectNear(Vector2 a, Vector2 b, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
}
void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}
void ExpectRect(Rect r, Rect expected) {
  EXPECT_NEAR(r.x, expected.x, 1e-3f);
  EXPECT_NEAR(r.y, expected.y, 1e-3f);
  EXPECT_NEAR(r.width, expected.width, 1e-3f);
  EXPECT_NEAR(r.height, expected.height, 1e-3f);
}

// A 400 x 200 parent centred on its pivot.
struct Fixture {
  // Owns the objects behind the raw pointers that parent and Child() hand out, so those pointers
  // are good only while the Fixture lives.
  testing::TestWorld world;
  RectTransform* parent;
  // The parent has no rectangle above it, so its size delta is its size: x runs from -200 to 200
  // and y from -100 to 100 about the pivot. The expected numbers below start from these edges.
  Fixture() {
    parent = world.Spawn("Parent").Rect()->GetComponent<RectTransform>().get();
    parent->SetSizeDelta({400.f, 200.f});
  }
  // The child starts with centred anchors and a size of 100 x 100; tests that set neither rely on
  // that.
  RectTransform* Child(const char* name = "Child") {
    auto o = world.Spawn(name).Rect();
    o.transform()->SetParent(parent, false);
    return o->GetComponent<RectTransform>().get();
  }
};

// One layout and its result. rect is measured from the child's own pivot, localPosition from the
// parent's pivot, so the two move independently.
struct Geometry {
  const char* name;
  Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
  Rect rect;
  Vector2 localPosition;
};

// Size is the parent's size times the anchor span, plus sizeDelta; the rectangle starts at minus
// pivot times size. Stretched: 400 * 1 - 20 = 380 wide, from -190. Top left: the pivot is the
// upper left corner, so the rectangle hangs down from 0 to -40, and the position is -200 + 5 =
// -195, 100 - 5 = 95.
TEST(RectTransform, RectAndLocalPositionFromAnchorsPivotAndSize) {
  const Geometry cases[] = {
      {"centred",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {100.f, 50.f},
       {10.f, 20.f},
       {-50.f, -25.f, 100.f, 50.f},
       {10.f, 20.f}},
      {"stretched",
       {0.f, 0.f},
       {1.f, 1.f},
       {0.5f, 0.5f},
       {-20.f, -10.f},
       {},
       {-190.f, -95.f, 380.f, 190.f},
       {}},
      {"top left",
       {0.f, 1.f},
       {0.f, 1.f},
       {0.f, 1.f},
       {100.f, 40.f},
       {5.f, -5.f},
       {0.f, -40.f, 100.f, 40.f},
       {-195.f, 95.f}},
      {"bottom strip",
       {0.f, 0.f},
       {1.f, 0.f},
       {0.5f, 0.f},
       {0.f, 30.f},
       {},
       {-200.f, 0.f, 400.f, 30.f},
       {0.f, -100.f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new parent and child for each case, so no anchors or pivot carry over from the case
    // before.
    Fixture f;
    RectTransform* rt = f.Child();
    rt->SetAnchors(c.anchorMin, c.anchorMax);
    rt->SetPivot(c.pivot);
    rt->SetSizeDelta(c.sizeDelta);
    rt->SetAnchoredPosition(c.anchoredPosition);
    ExpectRect(rt->rect(), c.rect);
    // localPosition() has three components; the conversion drops z and picks the two-component
    // overload.
    ExpectNear(Vector2(rt->localPosition()), c.localPosition);
    ExpectNear(rt->anchoredPosition(), c.anchoredPosition);
  }
}

TEST(RectTransform, WorldCornersFollowThePose) {
  Fixture f;
  f.parent->SetPosition({1000.f, 500.f, 0.f});
  f.parent->SetLocalScale({2.f, 2.f, 1.f});
  RectTransform* rt = f.Child();
  rt->SetSizeDelta({100.f, 50.f});
  rt->SetAnchoredPosition({10.f, 20.f});
  // The corners run from lower left by upper left and upper right to lower right. The parent's
  // scale of 2 applies to the child's offset as well as its size: the left edge is 1000 + 2 * (10
  // - 50) = 920 and the top 500 + 2 * (20 + 25) = 590.
  const auto corners = rt->GetWorldCorners();
  ExpectNear(corners[0], {920.f, 490.f, 0.f});
  ExpectNear(corners[1], {920.f, 590.f, 0.f});
  ExpectNear(corners[2], {1120.f, 590.f, 0.f});
  ExpectNear(corners[3], {1120.f, 490.f, 0.f});
}

TEST(RectTransform, InsetsOffsetsAndSizeAlongAnAxis) {
  Fixture f;
  RectTransform* rt = f.Child();
  // Ten from the left, five from the top, 100 x 40.
  rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 10.f, 100.f);
  // Each call settles one axis and must leave the other as the earlier call set it.
  rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 5.f, 40.f);
  // The parent sits at the origin with scale 1, so world corners read as distances from its
  // centre: left is -200 + 10 = -190, top is 100 - 5 = 95, and the size gives right -90 and bottom
  // 55.
  auto corners = rt->GetWorldCorners();
  ExpectNear(corners[1], {-190.f, 95.f, 0.f});  // upper left
  ExpectNear(corners[3], {-90.f, 55.f, 0.f});   // lower right
  // Stretched over the parent with every inset 0.
  rt->SetAnchors({0.f, 0.f}, {1.f, 1.f});
  // The offsets measure the lower left corner from anchorMin and the upper right one from
  // anchorMax, so two zeros make the child exactly as large as the parent.
  rt->SetOffsetMin(Vector2::zero);
  rt->SetOffsetMax(Vector2::zero);
  ExpectRect(rt->rect(), {-200.f, -100.f, 400.f, 200.f});
  ExpectNear(Vector2(rt->localPosition()), Vector2::zero);
  // A size along one axis keeps the anchors.
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 150.f);
  EXPECT_EQ(rt->rect().width, 150.f);
  // The anchors still span the whole 400, so a width of 150 needs a delta of 150 - 400 = -250. The
  // vertical delta stays 0.
  ExpectNear(rt->sizeDelta(), {-250.f, 0.f});
  ExpectNear(rt->anchorMax(), {1.f, 1.f});
}

// Counts the dimension step.
class DimensionsProbe : public Behaviour {
 public:
  int changes = 0;

 protected:
  // Called on a change of size, not of position; the resize test below relies on that difference.
  void OnRectTransformDimensionsChange() override { ++changes; }
};

TEST(RectTransform, AParentsResizeMovesAndResizesItsChildren) {
  Fixture f;
  RectTransform* stretched = f.Child("Stretched");
  stretched->SetAnchors({0.f, 0.f}, {1.f, 1.f});
  stretched->SetSizeDelta({-20.f, 0.f});
  RectTransform* corner = f.Child("Corner");
  corner->SetAnchors({0.f, 1.f}, {0.f, 1.f});
  corner->SetAnchoredPosition({5.f, -5.f});
  // The probes are added once the layout is done, so their counts cover just the resize that
  // follows.
  auto stretchedProbe = stretched->sceneObject()->AddComponent<DimensionsProbe>();
  auto cornerProbe = corner->sceneObject()->AddComponent<DimensionsProbe>();
  auto parentProbe = f.parent->sceneObject()->AddComponent<DimensionsProbe>();

  f.parent->SetSizeDelta({600.f, 200.f});
  // 600 * 1 - 20 = 580: the stretched child follows the parent's width.
  EXPECT_EQ(stretched->rect().width, 580.f);
  ExpectNear(corner->anchoredPosition(), {5.f, -5.f});
  // The anchored position is kept relative to the anchor, and the parent's left edge is now at
  // -300, so the local x becomes -300 + 5 = -295.
  ExpectNear(Vector2(corner->localPosition()), {-295.f, 95.f});
  EXPECT_EQ(parentProbe->changes, 1);
  EXPECT_EQ(stretchedProbe->changes, 1);
  EXPECT_EQ(cornerProbe->changes, 0);  // same size, only moved
  // Setting the size it already has is no change, so the step does not run again.
  f.parent->SetSizeDelta({600.f, 200.f});
  EXPECT_EQ(parentProbe->changes, 1);
}

TEST(RectTransform, NonFiniteValuesAreRefusedAtTheSetter) {
  Fixture f;
  RectTransform* rt = f.Child();
  const float nan = std::nanf("");
  const float inf = Mathf::Infinity;
  EXPECT_THROW(rt->SetAnchorMin({nan, 0.f}), ArgumentError);
  EXPECT_THROW(rt->SetAnchorMax({0.f, nan}), ArgumentError);
  EXPECT_THROW(rt->SetAnchors({0.f, 0.f}, {inf, 1.f}), ArgumentError);
  EXPECT_THROW(rt->SetSizeDelta({nan, 1.f}), ArgumentError);
  EXPECT_THROW(rt->SetPivot({0.f, nan}), ArgumentError);
  EXPECT_THROW(rt->SetAnchoredPosition({nan, 0.f}), ArgumentError);
  // The last two setters derive the size delta from their arguments, so they have to check as
  // well, not just the plain setters.
  EXPECT_THROW(rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, nan), ArgumentError);
  EXPECT_THROW(rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 0.f, nan), ArgumentError);
  // A new child's size. The refusals must come before the first write, or a half-applied value
  // would show here.
  ExpectNear(rt->sizeDelta(), {100.f, 100.f});  // untouched
}

// ---------------------------------------------------------------- the transform kind

TEST(RectTransform, AnObjectGetsTheKindWhenMade) {
  testing::TestWorld world;
  auto made = world->CreateObject("Made", RectTransform::Kind());
  EXPECT_TRUE(made->GetComponent<RectTransform>());
  // The rectangle transform is the object's transform itself, not a second component beside it.
  EXPECT_EQ(made->GetComponent<RectTransform>().get(), made->transform());
  auto spawned = world.Spawn("Spawned", {1.f, 2.f}, RectTransform::Kind());
  EXPECT_TRUE(spawned->GetComponent<RectTransform>());
  EXPECT_EQ(spawned->transform()->localPosition(), Vector3(1.f, 2.f, 0.f));
  auto plain = world->CreateObject("Plain");
  // Without a kind the object gets a plain transform.
  EXPECT_FALSE(plain->GetComponent<RectTransform>());
}

TEST(RectTransform, AddingOneReplacesThePlainTransformInPlace) {
  testing::TestWorld world;
  auto parent = world.Spawn("Parent");
  auto before = world.Spawn("Before");
  auto target = world.Spawn("Target");
  auto after = world.Spawn("After");
  for (auto* o : {before.object(), target.object(), after.object()})
    o->transform()->SetParent(parent.transform());
  auto child = world.Spawn("Child");
  child.transform()->SetParent(target.transform());
  target.transform()->SetLocalPosition({1.f, 2.f, 3.f});
  target.transform()->SetLocalEulerAngles({0.f, 0.f, 30.f});
  target.transform()->SetLocalScale({2.f, 2.f, 2.f});
  // Taken before the swap, to show that handles held elsewhere survive it.
  Ref<Transform> old = target.transform();
  const int id = old->instanceId();

  Ref<RectTransform> rt = target->AddComponent<RectTransform>();
  ASSERT_TRUE(rt);
  // The old handle leads to the new transform.
  ASSERT_TRUE(old);
  EXPECT_EQ(old.get(), rt.get());
  EXPECT_EQ(old->instanceId(), id);
  EXPECT_EQ(target->transform(), rt.get());
  EXPECT_EQ(rt->parent(), parent.transform());
  // Target was the second of three siblings, so it must still have index 1; appending the new
  // transform to the parent would give 2.
  EXPECT_EQ(rt->GetSiblingIndex(), 1);
  ASSERT_EQ(rt->childCount(), 1);
  EXPECT_EQ(child.transform()->parent(), rt.get());
  EXPECT_EQ(rt->localPosition(), Vector3(1.f, 2.f, 3.f));
  EXPECT_EQ(rt->localScale(), Vector3(2.f, 2.f, 2.f));
  EXPECT_NEAR(rt->localEulerAngles().z, 30.f, 1e-3f);
  EXPECT_EQ(target->GetComponent<Transform>().get(), rt.get());
  // The plain transform is gone from the list, so an object still has exactly one transform.
  EXPECT_EQ(target->components().size(), 1u);
  // Asking again gives the same one.
  EXPECT_EQ(target->AddComponent<RectTransform>(), rt);
  world.Frame();  // the old object's memory goes; the handles stay good
  EXPECT_EQ(old.get(), rt.get());
}

TEST(RectTransform, CopiesKeepTheKindAndTheValues) {
  testing::TestWorld world;
  auto root = world.Spawn("Panel").Rect();
  auto rt = root->GetComponent<RectTransform>();
  rt->SetAnchors({0.f, 0.f}, {1.f, 0.5f});
  rt->SetPivot({0.f, 1.f});
  rt->SetSizeDelta({10.f, 20.f});
  auto child = root.Child("Label").Rect();
  child->GetComponent<RectTransform>()->SetSizeDelta({7.f, 8.f});
  auto copy = world->Instantiate(root.ref());
  auto crt = copy->GetComponent<RectTransform>();
  ASSERT_TRUE(crt);
  ExpectNear(crt->anchorMax(), {1.f, 0.5f});
  ExpectNear(crt->pivot(), {0.f, 1.f});
  ExpectNear(crt->sizeDelta(), {10.f, 20.f});
  auto label = copy->transform()->Find("Label");
  ASSERT_NE(label, nullptr);
  // Find gives a plain Transform pointer; the cast yields null if the copied child had lost the
  // rectangle kind.
  auto lrt = dynamic_cast<RectTransform*>(label);
  ASSERT_NE(lrt, nullptr);
  ExpectNear(lrt->sizeDelta(), {7.f, 8.f});
}

// ---------------------------------------------------------------- screen mapping

TEST(RectTransform, ScreenMappingWithoutACameraIsStraightAlongZ) {
  testing::TestWorld world;
  auto rt = world.Spawn("Box", {960.f, 540.f, 0.f}, RectTransform::Kind())->GetComponent<RectTransform>();
  rt->SetSizeDelta({200.f, 100.f});
  // With no camera, screen x and y are taken as world x and y. The box spans 860 to 1060 and 490
  // to 590, so 861, 491 lies one unit inside the lower left corner and 1061 one past the right
  // edge.
  EXPECT_TRUE(rt->ContainsScreenPoint({960.f, 540.f}, nullptr));
  EXPECT_TRUE(rt->ContainsScreenPoint({861.f, 491.f}, nullptr));
  EXPECT_FALSE(rt->ContainsScreenPoint({1061.f, 540.f}, nullptr));
  Vector2 local;
  ASSERT_TRUE(rt->ScreenPointToLocalPoint({1000.f, 500.f}, nullptr, local));
  // Relative to the pivot at 960, 540: 1000 - 960 = 40 and 500 - 540 = -40.
  ExpectNear(local, {40.f, -40.f});
}

TEST(RectTransform, ScreenMappingThroughACameraOfARectangleTurnedAboutX) {
  // A label turned 58.31 degrees about x (the galaxy pointer's turn), seen through a
  // perspective camera: points of the rectangle map to their own screen positions and back.
  testing::TestWorld world;
  auto cam = world.Spawn("Cam", {0.f, 0.f, -100.f}).Add<Camera>();
  cam->fieldOfView = 60.f;
  auto rt = world.Spawn("Pointer", {20.f, -10.f, 50.f}, RectTransform::Kind())->GetComponent<RectTransform>();
  rt->SetLocalRotation(Quaternion(-0.4871745f, 0.f, 0.f, -0.87330467f));
  rt->SetLocalScale({5.f, 5.f, 5.f});
  // In its own units the rectangle reaches 10 to each side and 4 up and down, before the scale of
  // 5. The points below are in these units, and -9.5, -3.9 is close to a corner.
  rt->SetSizeDelta({20.f, 8.f});
  const Vector2 inside[] = {{0.f, 0.f}, {9.f, 3.5f}, {-9.5f, -3.9f}, {5.f, -2.f}};
  for (Vector2 p : inside) {
    const Vector2 screen = RectTransform::WorldToScreenPoint(cam.component().get(), rt->TransformPoint(p));
    Vector2 local;
    ASSERT_TRUE(rt->ScreenPointToLocalPoint(screen, cam.component().get(), local));
    // A wider tolerance, because the point goes through the perspective projection and back in
    // floats.
    ExpectNear(local, p, 1e-2f);
    EXPECT_TRUE(rt->ContainsScreenPoint(screen, cam.component().get()));
  }
  // Above the turned rectangle on screen but outside it in its own plane.
  const Vector2 outside =
      RectTransform::WorldToScreenPoint(cam.component().get(), rt->TransformPoint({0.f, 4.5f}));
  // The point is at y 4.5, half a unit past the top edge at 4.
  EXPECT_FALSE(rt->ContainsScreenPoint(outside, cam.component().get()));
  // Seen edge-on there is no point.
  rt->SetLocalRotation(Quaternion::Euler(0.f, 90.f, 0.f));
  // Straight ahead of the camera. The ray through the middle of the screen now runs within the
  // rectangle's plane and has no single crossing with it.
  rt->SetPosition({0.f, 0.f, 50.f});
  Vector2 local;
  EXPECT_FALSE(rt->ScreenPointToLocalPoint({960.f, 540.f}, cam.component().get(), local));
}

TEST(RectTransform, AZeroSizedRectangleOrScaleGivesNoNaN) {
  testing::TestWorld world;
  auto rt = world.Spawn("Box", {10.f, 10.f, 0.f}, RectTransform::Kind())->GetComponent<RectTransform>();
  rt->SetSizeDelta(Vector2::zero);
  // An empty rectangle contains nothing, not even the point at its own pivot.
  EXPECT_FALSE(rt->ContainsScreenPoint({10.f, 10.f}, nullptr));
  rt->SetLocalScale(Vector3::zero);
  Vector2 local;
  // A zero scale has no inverse. The result of the call is left open here; what counts is that the
  // output stays finite, since a NaN would spread into whatever uses the point.
  rt->ScreenPointToLocalPoint({12.f, 13.f}, nullptr, local);
  EXPECT_TRUE(std::isfinite(local.x) && std::isfinite(local.y));
  EXPECT_FALSE(rt->ContainsScreenPoint({12.f, 13.f}, nullptr));
}

}  // namespace
}  // namespace eng::test
