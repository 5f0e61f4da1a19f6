/*
 * Exercises a pool that hands out its own template object before cloning it. Each test starts from
 * the fixture's small scene, takes objects with Get, gives them back with Release or Reset, and
 * checks the counters, the used list and the active flags. Several tests also destroy objects
 * behind the pool's back, to fix which entries it must then skip. The expected counts depend on
 * the exact order of the calls before them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/Extensions/GenericExtension.h"
#include "core/TemplatePool.h"
#include "engine/core/Exceptions.h"
#include "engine/scene/Behaviour.h"
#include "engine/testing/TestWorld.h"

namespace {

class Marker : public eng::Behaviour {};
class Unused : public eng::Behaviour {};

const char* const kRepeatRelease =
    "Internal error. Trying to destroy object that is already released to pool.";

struct PoolFixture : ::testing::Test {
  // Members are built in declaration order, so world must stay first and parent must come before
  // the two children made from it. "Item" is made before "Other" and so starts at sibling index 0.
  eng::testing::TestWorld world;
  eng::ObjectBuilder parent = world.Spawn("Row");
  eng::Ref<Marker> item = parent.Child("Item").Add<Marker>().component();
  eng::Ref<eng::SceneObject> other = parent.Child("Other").ref();
  vexa::TemplatePool pool;

  PoolFixture() { pool.Template = eng::Ref<eng::SceneObject>(item->sceneObject()); }
};

TEST_F(PoolFixture, TheTemplateGoesOutFirstThenCopiesUnderItsParent) {
  pool.Init();
  // The active count is copies made minus free objects. The waiting template is free but is not
  // counted as a copy: 0 - 1 = -1.
  EXPECT_EQ(pool.countActive(), -1);
  EXPECT_FALSE(pool.Template->activeSelf());

  eng::Ref<Marker> first = pool.Get<Marker>();
  EXPECT_EQ(first, item);
  // Taking the template makes no copy, so the total stays 0.
  EXPECT_EQ(pool.countAll(), 0);
  EXPECT_TRUE(first->sceneObject()->activeSelf());
  EXPECT_EQ(first->transform()->GetSiblingIndex(), 1);  // moved after "Other"

  eng::Ref<Marker> second = pool.Get<Marker>();
  ASSERT_TRUE(second);
  EXPECT_NE(second, item);
  EXPECT_EQ(pool.countAll(), 1);
  EXPECT_EQ(pool.countActive(), 1);  // one less than the two in use
  EXPECT_EQ(second->transform()->parent(), parent.transform());
  EXPECT_TRUE(second->sceneObject()->activeInHierarchy());
  EXPECT_EQ(static_cast<uint32_t>(second->sceneObject()->hideFlags()), 52u);

  // The used list includes the template and keeps the order in which objects were handed out.
  const std::vector<eng::Ref<eng::SceneObject>> inUse{pool.Template,
                                                      eng::Ref<eng::SceneObject>(second->sceneObject())};
  EXPECT_EQ(pool.GetUsedElements(), inUse);
}

TEST_F(PoolFixture, ReleaseRefusesARepeatAndResetFreesEverything) {
  // Init is not called here; Get works without it.
  eng::Ref<Marker> first = pool.Get<Marker>();
  eng::Ref<Marker> second = pool.Get<Marker>();
  pool.Release(second);
  EXPECT_FALSE(second->sceneObject()->activeSelf());
  EXPECT_EQ(pool.GetUsedElements().size(), 1u);
  EXPECT_EQ(pool.countInactive(), 1);

  pool.Release(second);
  EXPECT_EQ(world.log().Texts(eng::LogType::Error), std::vector<std::string>{kRepeatRelease});
  EXPECT_EQ(pool.countInactive(), 1);
  // Had the repeated release been stored, second would be in the free list twice and the next Get
  // would hand it to two users.
  EXPECT_EQ(pool.Get<Marker>(), second);
  EXPECT_NE(pool.Get<Marker>(), second);  // handed out once only: a new copy
  EXPECT_EQ(pool.countAll(), 2);

  pool.Reset();
  EXPECT_TRUE(pool.GetUsedElements().empty());
  // Two copies plus the template are free, one more than countAll, which leaves the template out.
  EXPECT_EQ(pool.countInactive(), 3);
  EXPECT_FALSE(first->sceneObject()->activeSelf());
  EXPECT_FALSE(second->sceneObject()->activeSelf());

  EXPECT_THROW(pool.Release(eng::Ref<eng::SceneObject>()), eng::ArgumentNull);
}

TEST_F(PoolFixture, ResetPassesOverACopyDestroyedWhileInUse) {
  eng::Ref<Marker> first = pool.Get<Marker>();
  eng::Ref<Marker> gone = pool.Get<Marker>();
  eng::Ref<Marker> kept = pool.Get<Marker>();
  eng::Object::DestroyImmediate(gone->sceneObject());
  pool.Reset();
  EXPECT_TRUE(pool.GetUsedElements().empty());
  EXPECT_EQ(pool.countInactive(), 2);  // the template and the live copy only
  // Free objects come back last in, first out: kept was released after first, so it is handed out
  // before it.
  EXPECT_FALSE(kept->sceneObject()->activeSelf());
  // Only live objects come out again.
  EXPECT_EQ(pool.Get<Marker>(), kept);
  EXPECT_EQ(pool.Get<Marker>(), first);
  eng::Ref<Marker> fresh = pool.Get<Marker>();
  ASSERT_TRUE(fresh);
  EXPECT_NE(fresh, kept);
  // gone, kept and fresh make 3: a destroyed copy is not subtracted from the total.
  EXPECT_EQ(pool.countAll(), 3);
}

TEST_F(PoolFixture, MissingComponentTemplateOrFreeCopy) {
  EXPECT_FALSE(pool.Get<Unused>());
  // The failed component look-up still took the template out, so it counts as used even though the
  // caller received nothing.
  EXPECT_EQ(pool.GetUsedElements().size(), 1u);

  vexa::TemplatePool empty;
  EXPECT_THROW((void)empty.Get<Marker>(), eng::ArgumentError);

  // A free copy destroyed elsewhere is passed over.
  eng::Ref<Marker> copy = pool.Get<Marker>();
  pool.Release(copy);
  eng::Object::DestroyImmediate(copy->sceneObject());
  eng::Ref<Marker> next = pool.Get<Marker>();
  ASSERT_TRUE(next);
  // The destroyed copy still counts, and next is the second one made.
  EXPECT_EQ(pool.countAll(), 2);
}

TEST_F(PoolFixture, NameOrNull) {
  EXPECT_EQ(vexa::GenericExtension::NameOrNull(pool.Template), "Item");
  EXPECT_EQ(vexa::GenericExtension::NameOrNull(item), "Item");
  EXPECT_EQ(vexa::GenericExtension::NameOrNull(eng::Ref<Marker>()), "null");
  // A reference whose object was destroyed must read the same as an empty one.
  eng::SceneObject* raw = other.get();
  eng::Object::DestroyImmediate(raw);
  EXPECT_EQ(vexa::GenericExtension::NameOrNull(other), "null");
}

}  // namespace
