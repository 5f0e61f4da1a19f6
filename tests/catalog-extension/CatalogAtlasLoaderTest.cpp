/*
 * Checks that a sprite atlas request, made by tag, is turned into a catalog load of the address
 * "<tag>.spriteatlas", and how its result reaches the requester. SetUp registers one atlas and
 * installs the loader; tests then raise requests, script failures and run a frame to let loads
 * finish.
 */
#include <gtest/gtest.h>

#include "catalog-extension/CatalogAtlasLoader.h"
#include "engine/services/AssetCatalog.h"
#include "engine/testing/TestWorld.h"

namespace {

using eng::LogType;

class CatalogAtlasLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    catalog.Register<eng::SpriteAtlas>("Icons.spriteatlas", {},
                                       [](eng::SpriteAtlas& a) { a.SetTag("Icons"); });
    vexa::CatalogAtlasLoader::Init();
  }

  // The two references below are initialised from the world, so it has to be declared first.
  eng::testing::TestWorld world;
  eng::AssetCatalog& catalog = eng::AssetCatalog::Of(world.world());
  eng::SpriteAtlasRequests& requests = eng::SpriteAtlasRequests::Of(world.world());
};

TEST_F(CatalogAtlasLoaderTest, RequestLoadsTheTagsAtlasAddress) {
  eng::Ref<eng::SpriteAtlas> got;
  int calls = 0;
  requests.Request("Icons", [&](eng::Ref<eng::SpriteAtlas> a) {
    ++calls;
    got = a;
  });
  EXPECT_EQ(catalog.loads(), (std::vector<std::string>{"Icons.spriteatlas"}));
  // The load has started but the answer only arrives with the next frame.
  EXPECT_EQ(calls, 0);
  world.Frame();
  ASSERT_EQ(calls, 1);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->tag(), "Icons");
  // Every request starts a load of its own.
  requests.Request("Icons", nullptr);
  EXPECT_EQ(catalog.loads().size(), 2u);
}

TEST_F(CatalogAtlasLoaderTest, FailedLoadGivesNoneAndInvalidHandleLogsTheError) {
  catalog.Script("Icons.spriteatlas", eng::CatalogOutcome::Fail(1, "atlas missing"));
  int calls = 0;
  eng::Ref<eng::SpriteAtlas> got;
  requests.Request("Icons", [&](eng::Ref<eng::SpriteAtlas> a) {
    ++calls;
    got = a;
  });
  world.Frame();
  EXPECT_EQ(calls, 1);
  // An ordinary failure still answers the request, with an empty reference and no logged
  // exception.
  EXPECT_FALSE(got);
  EXPECT_EQ(world.log().Count(LogType::Exception), 0u);

  catalog.Script("Icons.spriteatlas",
                 eng::CatalogOutcome::Fail(1, "handle released", /*invalidHandle=*/true));
  requests.Request("Icons", [&](eng::Ref<eng::SpriteAtlas>) { ++calls; });
  world.Frame();
  // With an invalid handle the requester is not called, so the count stays at 1 and the log
  // carries the error.
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(world.log().Contains(LogType::Exception, "handle released"));
}

}  // namespace
