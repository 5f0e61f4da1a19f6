/*
 * Checks the look of rendered objects: materials and their per-renderer instances, bounds under a
 * transform, and sprites found by folder. Renderers start from shared materials and get their own
 * instances when materials() or material() is called, so the tests write to an instance and then
 * read the shared asset and the other renderers. The sprite test registers its pictures in code as
 * bare PNG headers, since their sizes are all it needs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/PlatformServices.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestWorld.h"

namespace {

// Declares the properties the tests use. Each has to be declared before it can be written, and a
// float declared without a value starts at 0.
eng::Ref<eng::Material> ShipMaterial(eng::World& world) {
  auto m = world.CreateDataAsset<eng::Material>();
  m->SetName("Ship");
  m->DeclareFloat("_Heat_Level")
      .DeclareFloat("_Contrast", 1.f)
      .DeclareColor("_TintColor", {0.5f, 0.5f, 1.f, 1.f});
  m->DeclareTexture("_EmissionMap");
  return m;
}

TEST(Renderer, APropertyWrittenOnOneInstanceMaterialLeavesTheOthers) {
  eng::testing::TestWorld world;
  auto shared = ShipMaterial(world.world());
  auto body = world.Spawn("Body").Add<eng::SkinnedMeshRenderer>();
  auto wing = world.Spawn("Wing").Add<eng::MeshRenderer>();
  // The same material fills both slots, yet each slot must get its own instance. Otherwise a write
  // to slot 0 would show up in slot 1.
  body->sharedMaterials = {shared, shared};
  wing->sharedMaterials = {shared};

  const auto& mats = body->materials();
  ASSERT_EQ(mats.size(), 2u);
  EXPECT_NE(mats[0], mats[1]);
  EXPECT_EQ(mats[0]->name(), "Ship (Instance)");
  EXPECT_EQ(body->materials()[0], mats[0]);  // made once
  mats[0]->SetFloat("_Heat_Level", 0.8f);
  mats[1]->SetColor("_TintColor", {1.f, 0.f, 0.f, 1.f});

  EXPECT_FLOAT_EQ(mats[1]->GetFloat("_Heat_Level"), 0.f);
  EXPECT_FLOAT_EQ(shared->GetFloat("_Heat_Level"), 0.f);
  // The wing's instance is made only now, after the writes to the body's instances. It still
  // starts from the shared values, which those writes left alone.
  EXPECT_FLOAT_EQ(wing->material()->GetFloat("_Heat_Level"), 0.f);
  EXPECT_EQ(wing->material()->GetColor("_TintColor"), eng::Color(0.5f, 0.5f, 1.f, 1.f));
  EXPECT_FLOAT_EQ(mats[0]->GetFloat("_Contrast"), 1.f);  // instances start from the shared values

  auto texture = std::make_shared<eng::Texture2D>(4, 4);
  mats[0]->mainTexture = texture;
  mats[0]->mainTextureOffset = {0.25f, 0.f};
  mats[0]->SetTexture("_EmissionMap", texture);
  EXPECT_EQ(mats[0]->GetTexture("_EmissionMap"), texture);
  // The texture was set on slot 0 only. Instances keep their textures apart in the same way as
  // their floats and colours.
  EXPECT_EQ(mats[1]->mainTexture, nullptr);

  // The instances end with their renderer.
  const eng::Ref<eng::Material> instance = mats[0];
  world->DestroyImmediate(body->sceneObject());
  // The Ref does not keep the material alive. It reads as false once its object has ended, while
  // the shared asset outlives the renderer.
  EXPECT_FALSE(instance);
  EXPECT_TRUE(shared);
}

TEST(Renderer, UnknownPropertiesWarnAndChangeNothing) {
  eng::testing::TestWorld world;
  auto m = ShipMaterial(world.world());
  m->SetFloat("_Glow", 2.f);
  m->SetFloat("_TintColor", 2.f);  // a colour, not a float
  // Reading an unknown property gives 0, or a default colour below, so the refused write has left
  // no value behind.
  EXPECT_FLOAT_EQ(m->GetFloat("_Glow"), 0.f);
  EXPECT_EQ(m->GetColor("_Nothing"), eng::Color());
  EXPECT_EQ(m->GetColor("_TintColor"), eng::Color(0.5f, 0.5f, 1.f, 1.f));
  EXPECT_FALSE(m->HasProperty("_Glow"));
  EXPECT_TRUE(world.log().Contains(eng::LogType::Warning, "has no property \"_Glow\""));
}

TEST(Renderer, BoundsFollowTheTransform) {
  eng::testing::TestWorld world;
  auto r = world.Spawn("Ore", {2.f, 1.f, 0.f}).Scale({2.f, 2.f, 2.f}).Add<eng::MeshRenderer>();
  r->localBounds = eng::Bounds({0.5f, 0.f, 0.f}, {1.f, 2.f, 1.f});
  const eng::Bounds b = r->bounds();
  // The local centre is scaled and then moved: 2 + 0.5 * 2 = 3 in x. The size is only scaled, so
  // (1, 2, 1) becomes (2, 4, 2).
  EXPECT_EQ(b.center, eng::Vector3(3.f, 1.f, 0.f));
  EXPECT_EQ(b.size(), eng::Vector3(2.f, 4.f, 2.f));

  auto bg = world.Spawn("Background", {0.f, 0.f, 10.f}).Add<eng::SpriteRenderer>();
  bg->sprite = eng::Sprite("CameraBackgrounds/desert", {1920.f, 1080.f}, 100.f);
  // The size in pixels is divided by 100 pixels per unit: 1920 / 100 = 19.2 and 1080 / 100 = 10.8.
  // A sprite is flat, so its depth is 0.
  EXPECT_EQ(bg->bounds().size(), eng::Vector3(19.2f, 10.8f, 0.f));
  EXPECT_EQ(bg->bounds().center, eng::Vector3(0.f, 0.f, 10.f));
  EXPECT_EQ(bg->color, eng::Color(1.f, 1.f, 1.f, 1.f));
}

// The first 24 bytes of a PNG file of the given size.
std::vector<uint8_t> PngHeader(uint32_t width, uint32_t height) {
  std::vector<uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  // Width and height follow as four bytes each, highest byte first, so 1920 becomes 00 00 07 80.
  // With the 16 bytes above this makes 24.
  for (uint32_t v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<uint8_t>(v >> shift));
  return b;
}

TEST(Sprite, AFolderLoadGivesItsSpritesInPathOrderAndSkipsTextRecords) {
  eng::testing::TestWorld world;
  auto& resources = world->platform().resources();
  // Only what the test registers: the shipped pictures stay out of the list.
  const eng::testing::TempFolder empty;
  // An empty root leaves only registered entries to be found, so the expected list does not depend
  // on files on disk.
  resources.SetRoot(empty.path());
  resources.RegisterBytes("CameraBackgrounds/Waterfall", PngHeader(2048, 1024));
  resources.RegisterBytes("CameraBackgrounds/Desert", PngHeader(1920, 1080));
  // This text lies in the same folder as the pictures. LoadAll must leave it out, and loading it
  // by name gives a sprite of size zero.
  resources.Register("CameraBackgrounds/SettingBackgroundData_Desert", R"([{"SpriteName":"Desert"}])");
  resources.RegisterBytes("Other/Outside", PngHeader(8, 8));
  // Registered as a sprite and not as picture bytes. LoadAll has to merge both kinds into one
  // list.
  eng::Sprite::Register(world.world(), eng::Sprite("CameraBackgrounds/Ruin", {512.f, 256.f}));

  const std::vector<eng::Sprite> sprites = eng::Sprite::LoadAll("CameraBackgrounds");
  std::vector<std::string> names;
  for (const auto& s : sprites) names.push_back(s.name);
  // The names come in path order although Waterfall was registered first. "Other/Outside" is
  // missing because it is in another folder.
  EXPECT_EQ(names, (std::vector<std::string>{"Desert", "Ruin", "Waterfall"}));
  EXPECT_EQ(sprites[0].size, eng::Vector2(1920.f, 1080.f));
  // No scale was given for this picture, so 1920 pixels giving 19.2 units shows the default of 100
  // pixels per unit.
  EXPECT_FLOAT_EQ(sprites[0].bounds().size().x, 19.2f);
  EXPECT_EQ(eng::Sprite::Load("CameraBackgrounds/Waterfall").size, eng::Vector2(2048.f, 1024.f));
  EXPECT_EQ(eng::Sprite::Load("CameraBackgrounds/SettingBackgroundData_Desert").size, eng::Vector2());
}

}  // namespace
