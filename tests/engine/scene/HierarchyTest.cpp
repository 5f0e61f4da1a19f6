// Hierarchy: activation of subtrees, sibling order, paths, re-parenting, and world poses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/testing/TestWorld.h"
#include "tests/engine/scene/Journal.h"

namespace eng::test {
namespace {

using ::testing::ElementsAre;

// Checks what the tree of transforms decides: which objects are active, where siblings stand, how
// paths resolve, and how local values turn into world poses. The tests build small trees, change a
// parent, index or pose, and then read back the journal, the order of names or the coordinates.
// The journal is shared, so SetUp empties it before each test.
class Hierarchy : public ::testing::Test {
 protected:
  void SetUp() override { Journal().clear(); }
  testing::TestWorld world;
};

// Compares each axis on its own, with a tolerance because rotations leave small float errors. A
// failure is reported at these lines rather than at the caller's, so the printed values have to
// tell which check it was.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(Hierarchy, ActivationRunsThroughTheSubtreeInHierarchyOrder) {
  auto root = world.Spawn("Root");
  // Off before anything is added, so the recorders below stay silent until the root is switched
  // on.
  root->SetActive(false);
  root.Add<Recorder>()->label = "Root";
  auto a = root.Child("A");
  a.Add<Recorder>()->label = "A";
  a.Child("A1").Add<Recorder>()->label = "A1";
  auto b = root.Child("B");
  b.Add<Recorder>()->label = "B";
  b->SetActive(false);
  root.Child("C").Add<Recorder>()->label = "C";
  EXPECT_TRUE(Journal().empty());

  root->SetActive(true);
  // Depth first: each object is created and activated before its children, and A1 comes before C.
  // B has its own switch off, so its recorder gets nothing.
  EXPECT_THAT(Journal(),
              ElementsAre("Root.OnCreated@0", "Root.OnActivated@0", "A.OnCreated@0", "A.OnActivated@0",
                          "A1.OnCreated@0", "A1.OnActivated@0", "C.OnCreated@0", "C.OnActivated@0"));
  EXPECT_FALSE(b->activeInHierarchy());
  EXPECT_TRUE(b->activeSelf() == false);

  Journal().clear();
  root->SetActive(false);
  // Deactivation walks the same order, parent first, and again passes over B, which was not
  // active.
  EXPECT_THAT(Journal(), ElementsAre("Root.OnDeactivated@0", "A.OnDeactivated@0", "A1.OnDeactivated@0",
                                     "C.OnDeactivated@0"));
  EXPECT_FALSE(a->activeInHierarchy());
  // Switching the root off leaves the child's own switch on; only its effective state changes,
  // which is how it can come back with the root.
  EXPECT_TRUE(a->activeSelf());
}

TEST_F(Hierarchy, RootObjectsReorderAmongTheirScenesRoots) {
  auto a = world.Spawn("A");
  auto b = world.Spawn("B");
  auto c = world.Spawn("C");
  // Reads the scene's roots afresh on each call, so every check sees the current order.
  auto names = [&] {
    std::vector<std::string> out;
    for (const auto& o : a->scene().GetRootObjects()) out.push_back(o->name());
    return out;
  };
  ASSERT_THAT(names(), ElementsAre("A", "B", "C"));
  c.transform()->SetSiblingIndex(0);
  EXPECT_THAT(names(), ElementsAre("C", "A", "B"));
  EXPECT_EQ(c.transform()->GetSiblingIndex(), 0);
  EXPECT_EQ(b.transform()->GetSiblingIndex(), 2);
  c.transform()->SetAsLastSibling();
  EXPECT_THAT(names(), ElementsAre("A", "B", "C"));
  b.transform()->SetAsFirstSibling();
  EXPECT_THAT(names(), ElementsAre("B", "A", "C"));
  // From B, A, C the index -3 becomes 0 and gives A, B, C; then 99 becomes 2, the last place, and
  // gives B, C, A.
  a.transform()->SetSiblingIndex(-3);  // clamped to the ends
  EXPECT_THAT(names(), ElementsAre("A", "B", "C"));
  a.transform()->SetSiblingIndex(99);
  EXPECT_THAT(names(), ElementsAre("B", "C", "A"));
}

TEST_F(Hierarchy, MovingUnderAnInactiveParentDeactivates) {
  auto off = world.Spawn("Off");
  off->SetActive(false);
  auto o = world.Spawn("O");
  o.Add<Recorder>();
  Journal().clear();
  o.transform()->SetParent(off.transform());
  EXPECT_THAT(Journal(), ElementsAre("R.OnDeactivated@0"));
  EXPECT_FALSE(o->activeInHierarchy());
  o.transform()->SetParent(nullptr);
  // Coming back under the scene runs OnActivated again but not OnCreated, which a component gets
  // once.
  EXPECT_THAT(Journal(), ElementsAre("R.OnDeactivated@0", "R.OnActivated@0"));
}

TEST_F(Hierarchy, SiblingOrderPathsAndFinding) {
  auto root = world.Spawn("Ship");
  auto gun = root.Child("Gun");
  root.Child("Wing");
  auto barrel = gun.Child("Barrel");
  Transform* r = root.transform();
  EXPECT_EQ(r->childCount(), 2);
  EXPECT_EQ(r->GetChild(1)->name(), "Wing");
  EXPECT_THROW((void)r->GetChild(2), ArgumentOutOfRange);
  EXPECT_EQ(r->Find("Gun/Barrel"), barrel.transform());
  EXPECT_EQ(r->Find("Barrel"), nullptr) << "only direct children at each step";
  EXPECT_EQ(world->Find("Ship/Gun/Barrel"), barrel.ref());
  // Unlike the transform's Find, the world's takes a bare name at any depth.
  EXPECT_EQ(world->Find("Barrel"), barrel.ref());

  // With two children the last place is 1, so 5 ends there and Wing moves up to 0.
  gun.transform()->SetSiblingIndex(5);
  EXPECT_EQ(gun.transform()->GetSiblingIndex(), 1);
  EXPECT_EQ(r->GetChild(0)->name(), "Wing");
  gun.transform()->SetAsFirstSibling();
  EXPECT_EQ(r->GetChild(0)->name(), "Gun");
  EXPECT_TRUE(barrel.transform()->IsChildOf(r));
  EXPECT_EQ(barrel.transform()->root(), r);

  barrel.transform()->SetParent(r);
  EXPECT_EQ(r->childCount(), 3);
  // A re-parented child goes behind the existing ones: Gun 0, Wing 1, Barrel 2.
  EXPECT_EQ(r->GetChild(2), barrel.transform());
  // A cycle is refused.
  r->SetParent(barrel.transform());
  // The refused move leaves the old parent in place and logs an error instead of throwing.
  EXPECT_EQ(r->parent(), nullptr);
  EXPECT_TRUE(world.log().Contains(LogType::Error, "subtree"));
}

TEST_F(Hierarchy, ReparentingKeepsTheWorldPoseOrTheLocalValues) {
  auto parent = world.Spawn("P", {10.f, 0.f, 0.f});
  parent.transform()->SetLocalEulerAngles({0.f, 0.f, 90.f});
  parent.transform()->SetLocalScale({2.f, 2.f, 2.f});
  auto keep = world.Spawn("Keep", {10.f, 2.f, 0.f});
  auto local = world.Spawn("Local", {1.f, 0.f, 0.f});

  // Keeping the world pose means solving for local values. The offset from the parent is (0, 2,
  // 0); turned back by 90° it is (2, 0, 0), and divided by the scale 2 it is (1, 0, 0). The world
  // scale stays 1 although the parent's is 2.
  keep.transform()->SetParent(parent.transform(), true);
  ExpectNear(keep.transform()->position(), {10.f, 2.f, 0.f});
  ExpectNear(keep.transform()->localPosition(), {1.f, 0.f, 0.f});
  ExpectNear(keep.transform()->lossyScale(), {1.f, 1.f, 1.f});

  // Here the local values stay and the world pose follows: (1, 0, 0) scaled by 2 is (2, 0, 0),
  // turned by 90° is (0, 2, 0), and moved by the parent is (10, 2, 0).
  local.transform()->SetParent(parent.transform(), false);
  ExpectNear(local.transform()->localPosition(), {1.f, 0.f, 0.f});
  ExpectNear(local.transform()->position(), {10.f, 2.f, 0.f});
  ExpectNear(local.transform()->lossyScale(), {2.f, 2.f, 2.f});
}

TEST_F(Hierarchy, EulerAnglesReadBackThroughTheParent) {
  // A child turned 180° about y under a parent turned φ about z reads (0, 180, 360 − φ).
  for (float phi : {1.f, 30.f, 90.f, 135.f, 180.f, 200.f, 270.f, 359.f}) {
    SCOPED_TRACE(phi);
    auto parent = world.Spawn("P");
    parent.transform()->SetEulerAngles({0.f, 0.f, phi});
    auto child = parent.Child("C");
    child.transform()->SetLocalEulerAngles({0.f, 180.f, 0.f});
    const Vector3 e = child.transform()->eulerAngles();
    // The half turn about y reverses the z axis, so the parent's turn reads as its negative,
    // brought into 0 to 360: 30 becomes -30 and reads 330. The tolerance is wider because these
    // are degrees recovered from a rotation.
    ExpectNear(e, {0.f, 180.f, 360.f - phi}, 2e-3f);
  }
}

TEST_F(Hierarchy, PointsDirectionsAndMotion) {
  auto parent = world.Spawn("P", {1.f, 2.f, 0.f});
  parent.transform()->SetLocalEulerAngles({0.f, 0.f, 90.f});
  parent.transform()->SetLocalScale({2.f, 1.f, 1.f});
  auto child = parent.Child("C", {1.f, 0.f, 0.f});
  Transform* c = child.transform();
  Transform* p = parent.transform();

  // Scale, then rotation, then position: (1, 0, 0) becomes (2, 0, 0), then (0, 2, 0), then (1, 4,
  // 0).
  ExpectNear(c->position(), {1.f, 4.f, 0.f});
  ExpectNear(p->TransformPoint({1.f, 0.f, 0.f}), {1.f, 4.f, 0.f});
  ExpectNear(p->InverseTransformPoint({1.f, 4.f, 0.f}), {1.f, 0.f, 0.f});
  // A direction is only rotated and keeps its length; the vector on the next line is scaled as
  // well, giving 2, but neither takes the position.
  ExpectNear(p->TransformDirection({1.f, 0.f, 0.f}), {0.f, 1.f, 0.f});
  ExpectNear(p->TransformVector({1.f, 0.f, 0.f}), {0.f, 2.f, 0.f});
  ExpectNear(p->InverseTransformVector({0.f, 2.f, 0.f}), {1.f, 0.f, 0.f});
  ExpectNear(p->InverseTransformDirection({0.f, 1.f, 0.f}), {1.f, 0.f, 0.f});
  // The matrices must agree with the point methods above, in both directions.
  ExpectNear(p->localToWorldMatrix().MultiplyPoint3x4({1.f, 0.f, 0.f}), {1.f, 4.f, 0.f});
  ExpectNear(p->worldToLocalMatrix().MultiplyPoint3x4({1.f, 4.f, 0.f}), {1.f, 0.f, 0.f});
  ExpectNear(c->right(), {0.f, 1.f, 0.f});

  c->Translate({1.f, 0.f, 0.f});  // along its own (turned) x axis
  // One unit along the turned x axis is one unit of world y, from 4 to 5; the parent's scale of 2
  // does not stretch the step.
  ExpectNear(c->position(), {1.f, 5.f, 0.f});
  c->Translate({1.f, 0.f, 0.f}, Space::World);
  ExpectNear(c->position(), {2.f, 5.f, 0.f});

  auto spinner = world.Spawn("S", {2.f, 0.f, 0.f});
  // Turns the object as well as carrying it round the point, so its own angle reads 90 afterwards.
  spinner.transform()->RotateAround({0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, 90.f);
  ExpectNear(spinner.transform()->position(), {0.f, 2.f, 0.f});
  ExpectNear(spinner.transform()->eulerAngles(), {0.f, 0.f, 90.f}, 1e-3f);
  spinner.transform()->Rotate({0.f, 0.f, 90.f});
  ExpectNear(spinner.transform()->eulerAngles(), {0.f, 0.f, 180.f}, 1e-3f);

  auto looker = world.Spawn("L");
  looker.transform()->LookAt(Vector3{0.f, 0.f, -5.f});
  // The direction to the target comes back with length one, not the distance 5.
  ExpectNear(looker.transform()->forward(), {0.f, 0.f, -1.f});
}

}  // namespace
}  // namespace eng::test
