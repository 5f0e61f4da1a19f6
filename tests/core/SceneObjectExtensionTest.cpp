// Scene-object and transform helpers: look-ups up and down the hierarchy, walks by type and
// name, iteration and its restart, children, paths, destruction and the shake routine.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/Extensions/SceneObjectExtension.h"
#include "core/Extensions/TransformExtension.h"
#include "core/VexaBehaviour.h"
#include "engine/math/Random.h"
#include "engine/scene/Time.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/RectTransform.h"

namespace vexa::test {
namespace {

using ::testing::ElementsAre;
namespace SOE = vexa::Extensions::SceneObjectExtension;
namespace TE = vexa::TransformExtension;

// Marker and Other hold no state; being unrelated component types, they let a look-up by type
// succeed for one and fail for the other.
class Marker : public eng::Behaviour {};
class Other : public eng::Behaviour {};

// R ← A ← A1, R ← B; names as labels.
struct Tree {
  // The world spawns the objects and the raw pointers below merely refer to them, so they must not
  // be used after the Tree is gone.
  eng::testing::TestWorld world;
  eng::SceneObject* r;
  eng::SceneObject* a;
  eng::SceneObject* a1;
  eng::SceneObject* b;
  Tree() {
    r = world.Spawn("R").object();
    a = world.Spawn("A").object();
    a1 = world.Spawn("A1").object();
    b = world.Spawn("B").object();
    // A is attached to R before B, which fixes the child order that the pre-order expectations R,
    // A, A1, B rely on.
    a->transform()->SetParent(r->transform());
    a1->transform()->SetParent(a->transform());
    b->transform()->SetParent(r->transform());
  }
};

std::vector<std::string> Names(const std::vector<eng::Ref<Marker>>& list) {
  std::vector<std::string> out;
  for (const auto& m : list) out.push_back(m->name());
  return out;
}

TEST(SceneObjectExtension, AddOrGet) {
  Tree t;
  auto added = SOE::CastOrGetOrAddComponent<Marker>(t.a);
  EXPECT_EQ(SOE::CastOrGetOrAddComponent<Marker>(t.a), added);
  EXPECT_EQ(t.a->GetComponents<Marker>().size(), 1u);
  // A check object of the right type is returned; another kind is destroyed and replaced.
  EXPECT_EQ(SOE::CastOrGetOrAddComponent<Marker>(t.b, added), added);
  auto other = t.b->AddComponent<Other>();
  // The Other cannot serve as a Marker, so the result has to sit on B itself, whereas the call
  // before handed back A's component although B was asked.
  auto fresh = SOE::CastOrGetOrAddComponent<Marker>(t.b, other);
  EXPECT_EQ(fresh->sceneObject(), t.b);
  // Destruction waits for the end of the frame; without this step the reference to the Other would
  // still test as true.
  t.world.Frame();
  EXPECT_FALSE(other);
  auto inParent = SOE::AddComponentInParent<Marker>(t.a1->transform());
  EXPECT_EQ(inParent->sceneObject(), t.a);
  EXPECT_THROW(SOE::AddComponentInParent<Marker>(t.r->transform()), eng::NullReference);
}

TEST(SceneObjectExtension, LookUpsUpTheHierarchy) {
  Tree t;
  auto onR = t.r->AddComponent<Marker>();
  auto onA1 = t.a1->AddComponent<Marker>();
  EXPECT_EQ(SOE::GetComponentInParentOrSelf<Marker>(t.a1), onA1);
  EXPECT_EQ(SOE::GetComponentInParentOrSelf<Marker>(t.a), onR);
  EXPECT_FALSE(SOE::GetComponentInParentOrSelf<Marker>(nullptr));
  // The parent's even when the object has one; none for a top object.
  EXPECT_EQ(SOE::GetComponentInParents<Marker>(t.a1), onR);
  EXPECT_FALSE(SOE::GetComponentInParents<Marker>(t.r));
  // An explicit null as second argument gives an empty result, even though R, above A1, has a
  // Marker.
  EXPECT_FALSE(SOE::GetComponentInParents<Marker>(t.a1, nullptr));
  EXPECT_EQ(SOE::GetInterface<Marker>(t.a1), onA1);
  // Asking for the base class also works: A has no behaviour of its own, so R's Marker answers for
  // eng::Behaviour.
  EXPECT_EQ(SOE::GetInterfaceInParentOrSelf<eng::Behaviour>(t.a), onR);
}

TEST(SceneObjectExtension, LookUpsDownTheHierarchy) {
  Tree t;
  for (auto* o : {t.r, t.a, t.a1, t.b}) o->AddComponent<Marker>();
  EXPECT_THAT(Names(SOE::GetComponentsInImmmediateChildren<Marker>(t.r)), ElementsAre("A", "B"));
  EXPECT_EQ(SOE::GetComponentInImmmediateChildren<Marker>(t.r)->name(), "A");
  EXPECT_FALSE(SOE::GetComponentInImmmediateChildren<Marker>(t.b));
  // An inactive child is skipped unless the extra argument is true, and then it keeps its place in
  // the order.
  t.b->SetActive(false);
  EXPECT_THAT(Names(SOE::GetComponentsInImmmediateChildren<Marker>(t.r)), ElementsAre("A"));
  EXPECT_THAT(Names(SOE::GetComponentsInImmmediateChildren<Marker>(t.r, true)), ElementsAre("A", "B"));
  auto own = t.a->GetComponent<Marker>();
  EXPECT_THAT(Names(SOE::GetComponentsInChildrenWithoutSelf<Marker>(own.get())), ElementsAre("A1"));
  // B is still inactive at this point, yet the template search lists it, along with the starting
  // object.
  EXPECT_THAT(Names(SOE::FindComponentsInTemplate<Marker>(t.r->transform())),
              ElementsAre("R", "A", "A1", "B"));
}

TEST(SceneObjectExtension, FindComponentsInTemplateWorksOutsideScenes) {
  eng::testing::TestWorld world;
  world.RegisterTemplate("GUI/Panel", [](eng::ObjectBuilder& b) {
    b.Child("Row").Add<Marker>();
    b.Child("Other").Child("Deep").Add<Marker>();
  });
  auto panel = world->LoadTemplate("GUI/Panel");
  EXPECT_THAT(Names(SOE::FindComponentsInTemplate<Marker>(panel->transform())), ElementsAre("Row", "Deep"));
}

TEST(SceneObjectExtension, WalksByTypeAndName) {
  // top ← A ← B ← C with the component on A.
  eng::testing::TestWorld world;
  auto top = world.Spawn("top").object();
  auto a = world.Spawn("MainPanel").object();
  auto b = world.Spawn("B").object();
  auto c = world.Spawn("C").object();
  a->transform()->SetParent(top->transform());
  b->transform()->SetParent(a->transform());
  c->transform()->SetParent(b->transform());
  a->AddComponent<Marker>();
  EXPECT_FALSE(SOE::FindParentOfType<Marker>(top));
  EXPECT_EQ(SOE::FindParentOfType<Marker>(c).get(), a);
  // Stops one step short of the holder: climbing from C, the holder is A and the object below it
  // on that path is B. Started on the holder itself, it returns the holder.
  EXPECT_EQ(SOE::FindSceneObjectParentOfType<Marker>(c).get(), b);
  EXPECT_EQ(SOE::FindSceneObjectParentOfType<Marker>(a).get(), a);
  EXPECT_FALSE(SOE::FindSceneObjectParentOfType<Other>(c));
  // A part of the name is enough, so Panel finds MainPanel, and the starting object is tested too,
  // as B shows.
  EXPECT_EQ(SOE::FindParentWithName(b, "Panel"), a);
  EXPECT_EQ(SOE::FindParentWithName(b, "B"), b);
  // EXPECT_THROW cannot compare the message, so the exception is caught by hand. The text joins
  // the sought name directly to the word found and ends with the name of the starting object.
  try {
    (void)SOE::FindParentWithName(c, "Nowhere");
    FAIL() << "no error";
  } catch (const eng::Exception& e) {
    EXPECT_STREQ(e.what(), "No Nowherefound in parents name. C");
  }
  // The values fit two per ancestor plus the second argument: B has two ancestors, 2 * 2 = 4, and
  // C has three, 3 * 2 + 1 = 7.
  EXPECT_EQ(SOE::Depth(top), 0);
  EXPECT_EQ(SOE::Depth(b), 4);
  EXPECT_EQ(SOE::Depth(c, 1), 7);
  EXPECT_EQ(SOE::GetRootSceneObject(c), top);
  EXPECT_EQ(SOE::GetRootSceneObject(top), top);
  // The starting transform counts as a candidate, and the whole name must match: Main does not
  // find MainPanel, unlike the search through parents above.
  EXPECT_EQ(SOE::GetFirstChildByNameRecursive(top->transform(), "C"), c->transform());
  EXPECT_EQ(SOE::GetFirstChildByNameRecursive(top->transform(), "top"), top->transform());
  EXPECT_EQ(SOE::GetFirstChildByNameRecursive(top->transform(), "Main"), nullptr);
}

TEST(SceneObjectExtension, LayersForEachAndDestruction) {
  Tree t;
  SOE::SetLayerRecursively(t.a, 5);
  SOE::SetLayerRecursively(nullptr, 5);
  EXPECT_EQ(t.a->layer(), 5);
  EXPECT_EQ(t.a1->layer(), 5);
  EXPECT_EQ(t.b->layer(), 0);
  std::vector<std::string> seen;
  SOE::ForEach(t.r->transform(), [&](eng::Transform* x) { seen.push_back(x->name()); });
  EXPECT_THAT(seen, ElementsAre("R", "A", "A1", "B"));
  auto m = t.b->AddComponent<Marker>();
  SOE::TryDestroyComponent<Other>(t.b);
  SOE::TryDestroyComponent<Marker>(t.b);
  EXPECT_TRUE(m);  // at the end of the frame
  t.world.Frame();
  EXPECT_FALSE(m);
  SOE::TryDestroyComponent(t.b, nullptr);
}

// ---------------------------------------------------------------- TransformExtension

TEST(TransformExtension, IterationIsLazyPreOrderAndCannotRestart) {
  Tree t;
  auto sequence = TE::IterateTransformRecursive(t.r->transform());
  std::vector<std::string> names;
  // This loop uses up the sequence's own enumerator, so the next GetEnumerator has to create a
  // separate one.
  for (eng::Transform* x : *sequence) names.push_back(x->name());
  EXPECT_THAT(names, ElementsAre("R", "A", "A1", "B"));
  // The first enumerator was the sequence itself; later ones start afresh and see the live tree.
  auto again = sequence->GetEnumerator();
  EXPECT_NE(again, sequence);
  ASSERT_TRUE(again->MoveNext());
  EXPECT_EQ(again->Current(), t.r->transform());
  // B1 is attached after the walk has started but before it reaches B's children, so a lazy walk
  // meets it last; a list copied at the start would lack it.
  auto extra = t.world.Spawn("B1").object();
  extra->transform()->SetParent(t.b->transform());
  names.clear();
  while (again->MoveNext()) names.push_back(again->Current()->name());
  EXPECT_THAT(names, ElementsAre("A", "A1", "B", "B1"));
  EXPECT_THROW(again->Reset(), eng::NotSupported);
  auto fresh = TE::IterateTransformRecursive(t.a->transform());
  EXPECT_EQ(fresh->GetEnumerator(), fresh);
}

TEST(TransformExtension, ChildrenByNameAndPaths) {
  Tree t;
  auto marker = t.a1->AddComponent<Marker>();
  eng::Transform* found = nullptr;
  EXPECT_TRUE(TE::TryGetChild(t.r->transform(), "A/A1", found));
  EXPECT_EQ(found, t.a1->transform());
  // A bare name matches direct children alone; deeper ones need a path such as A/A1 or the
  // recursive variant.
  EXPECT_FALSE(TE::TryGetChild(t.r->transform(), "A1", found));
  eng::Ref<Marker> m;
  // Child A exists but carries no Marker, and the typed form needs both the name and the
  // component.
  EXPECT_FALSE(TE::TryGetChild<Marker>(t.r->transform(), "A", m));
  EXPECT_TRUE(TE::TryGetChildRecursive<Marker>(t.r->transform(), "A1", m));
  EXPECT_EQ(m, marker);
  EXPECT_FALSE(TE::TryGetChildRecursive<Marker>(t.r->transform(), "B", m));
  EXPECT_EQ(TE::GetRelativePath(t.r->transform(), t.a1->transform()), "A/A1");
  EXPECT_EQ(TE::GetRelativePath(t.a->transform(), t.a1->transform()), "A1");
  EXPECT_EQ(TE::GetHierarchyPath(t.a1->transform()), "R/A/A1");
}

TEST(TransformExtension, DestroyingChildren) {
  Tree t;
  TE::DestroyAllChildren(t.r->transform(), [](eng::Transform*) { return false; });
  t.world.Frame();
  EXPECT_EQ(t.r->transform()->childCount(), 2);
  TE::DestroyAllChildren(t.r->transform(), [](eng::Transform* c) { return c->name() == "B"; });
  EXPECT_EQ(t.r->transform()->childCount(), 2);  // deferred
  t.world.Frame();
  EXPECT_EQ(t.r->transform()->childCount(), 1);
  // Takes effect at once: the count drops to 0 with no frame in between, unlike
  // DestroyAllChildren.
  TE::DestroyAllChildrenOnValidate(t.r->transform());
  EXPECT_EQ(t.r->transform()->childCount(), 0);
}

// Runs a shake on itself.
class Shaker : public eng::Behaviour {
 public:
  bool completed = false;
  void Begin(float time, float amp, float ampDuration) {
    StartRoutine(TE::Shake(transform(), time, amp, amp, ampDuration, [this] { completed = true; }));
  }
};

TEST(TransformExtension, ShakeRunsOnRealTimeAndEndsAtItsStartWithZZero) {
  eng::testing::TestWorld world;
  auto shaker = world.Spawn("Cam", {3.f, 4.f, -10.f}).Add<Shaker>();
  // With scaled time frozen, the shake can finish only if it counts unscaled time.
  world->SetTimeScale(0.f);
  world.Frame();
  shaker->Begin(0.5f, 1.f, 0.1f);
  EXPECT_FALSE(shaker->completed);
  bool moved = false;
  for (int i = 0; i < 60 && !shaker->completed; ++i) {
    world.Frame();
    const eng::Vector3 p = shaker->transform()->position();
    if (p.x != 3.f || p.y != 4.f) moved = true;
  }
  EXPECT_TRUE(shaker->completed);
  EXPECT_TRUE(moved);
  // x and y return exactly to 3 and 4, but z goes from -10 to 0 rather than back to its start.
  EXPECT_EQ(shaker->transform()->position(), eng::Vector3(3.f, 4.f, 0.f));
}

TEST(TransformExtension, AZeroLengthJoltSnapsAndNoTimeEndsAtOnce) {
  eng::testing::TestWorld world;
  auto shaker = world.Spawn("Cam", {1.f, 2.f, 5.f}).Add<Shaker>();
  world.Frame();
  shaker->Begin(0.1f, 0.f, 0.5f);  // amplitudes 0: every jolt has length 0
  for (int i = 0; i < 10 && !shaker->completed; ++i) {
    EXPECT_EQ(shaker->transform()->position().x, 1.f);
    world.Frame();
  }
  EXPECT_TRUE(shaker->completed);
  EXPECT_EQ(shaker->transform()->position(), eng::Vector3(1.f, 2.f, 0.f));
  auto second = world.Spawn("Other", {7.f, 8.f, 9.f}).Add<Shaker>();
  // A duration of 0 completes inside Begin, before a frame has run, and z still becomes 0.
  second->Begin(0.f, 1.f, 1.f);
  EXPECT_TRUE(second->completed);
  EXPECT_EQ(second->transform()->position(), eng::Vector3(7.f, 8.f, 0.f));
}

TEST(VexaBehaviour, CachedRectTransformIsTheObjectsRectangle) {
  eng::testing::TestWorld world;
  // The third argument gives the panel a rectangle as its transform; the plain object has an
  // ordinary transform, so its cached reference stays empty.
  auto panel = world.Spawn("Panel", {}, eng::RectTransform::Kind()).Add<VexaBehaviour>();
  EXPECT_EQ(panel->cachedRectTransform().get(), panel->transform());
  auto plain = world.Spawn("Plain").Add<VexaBehaviour>();
  EXPECT_FALSE(plain->cachedRectTransform());
}

}  // namespace
}  // namespace vexa::test
