/*
 * Exercises StorageManager over real files and compares three things after a step: the live
 * object, the bytes on disk and the hook journal the records write into. A first Data call makes a
 * type live by loading its file or creating an object; saving, by hand or on pause, then writes
 * what is live. Restart forgets live objects but leaves files alone, which is how a test reaches
 * the loading path a second time. The JSON serializers are the default; tests about failing writes
 * swap in LineSerializer before anything becomes live.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "byteserializer/ByteSerializer.h"
#include "core/PathHelper.h"
#include "core/RoutineHandler.h"
#include "engine/testing/TestWorld.h"
#include "storagemanager/SerializerProvider.h"
#include "storagemanager/StorageManager.h"
#include "tests/storagemanager/StoreFixture.h"
#include "vjson/EngineJsonSerializer.h"
#include "vjson/JsonSerializer.h"

namespace {

using namespace storagetest;
using eng::meta::TypeOf;
using vexa::StorageManager;
using Strings = std::vector<std::string>;

class StorageManagerTest : public StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    // Without Take, LineSerializer reports a type as not serializable, so the three records are
    // taken here even though most tests keep to JSON.
    line.Take<DuzeData>();
    line.Take<Synced>();
    line.Take<Stamped>();
    // Must follow the base SetUp, which saves the previous list for TearDown to put back; the
    // other way round this test list would be the one restored.
    vexa::SerializerProvider::Serializers() = {&vexa::JsonSerializer::Instance(),
                                               &vexa::EngineJsonSerializer::Instance(), nullptr};
  }
  // A serializer that can be told to fail, in place of the JSON one.
  void UseLineSerializer() {
    // The reset drops whatever is live, so a test calls this before its first Data call.
    StorageManager::ResetForTests();
    vexa::SerializerProvider::Serializers() = {&line, nullptr, nullptr};
  }

  // The provider list holds a plain pointer to this member. TearDown restores the saved list
  // before the fixture is destroyed, so the pointer does not dangle into the next test.
  LineSerializer line;
};

// The name is the one given in DescribeType, which is why the class Synced is stored as
// "Game.Synced", with no extension added.
TEST_F(StorageManagerTest, FileIsTheDocumentsFolderAndTheRegisteredFullName) {
  EXPECT_EQ(StorageManager::GetFileName(TypeOf<DuzeData>()),
            (world.dataDir() / "Documents" / "DuzeData").string());
  EXPECT_EQ(StorageManager::GetFileName(TypeOf<Synced>()), File("Game.Synced"));
}

TEST_F(StorageManagerTest, DataLoadsTheFileOrMakesAFreshObject) {
  struct Case {
    const char* name;
    std::optional<std::string> file;  // none: no file
    int32_t coins;
    Strings hooks;
    std::optional<std::string> corruptCopy;
  };
  // OnCreateNew sets coins to 100 and OnReBuild records the value it finds, so ":100" also proves
  // the order; swapped hooks would record 0.
  const Strings fresh = {"DuzeData.OnCreateNew", "DuzeData.OnReBuild:100"};
  // An empty file counts as no save and leaves no copy, while "null" parses but gives no object
  // and is treated as a bad file. A valid file skips OnCreateNew, so its journal holds just the
  // rebuild with the loaded 7.
  const Case cases[] = {
      {"missing", std::nullopt, 100, fresh, std::nullopt},
      {"empty", "", 100, fresh, std::nullopt},
      {"unparsable", "{garbage", 100, fresh, "{garbage"},
      {"unmappable", "[1,2]", 100, fresh, "[1,2]"},
      {"none", "null", 100, fresh, "null"},
      {"valid", R"({"coins":7,"name":"x"})", 7, {"DuzeData.OnReBuild:7"}, std::nullopt},
  };
  for (const Case& c : cases) {
    // Without a restart, Data would return the object left live by the previous case and not look
    // at the file.
    Restart();
    const std::string file = File("DuzeData");
    std::filesystem::remove(file);
    std::filesystem::remove(file + ".corrupt");
    if (c.file) Write(file, *c.file);

    const std::shared_ptr<DuzeData> data = StorageManager::Data<DuzeData>();
    ASSERT_NE(data, nullptr) << c.name;
    EXPECT_EQ(data->coins, c.coins) << c.name;
    EXPECT_EQ(Hooks(), c.hooks) << c.name;
    // The second call must neither load nor create again; the unchanged hook count below confirms
    // it.
    EXPECT_EQ(StorageManager::Data<DuzeData>(), data) << c.name;  // the same live object
    EXPECT_EQ(Hooks().size(), c.hooks.size()) << c.name;
    // Nothing is written by a load; a bad file is kept beside itself.
    EXPECT_EQ(c.file.has_value(), Exists(file)) << c.name;
    // The bad file is copied, not moved: the original keeps its exact text next to the ".corrupt"
    // one.
    if (c.file) {
      EXPECT_EQ(Read(file), *c.file) << c.name;
    }
    EXPECT_EQ(Exists(file + ".corrupt"), c.corruptCopy.has_value()) << c.name;
    if (c.corruptCopy) {
      EXPECT_EQ(Read(file + ".corrupt"), *c.corruptCopy);
      EXPECT_TRUE(world.log().Contains(eng::LogType::Warning, file + ".corrupt"));
    }
  }
}

// A fresh object and a loaded one differ just in OnCreateNew. The 5 in the second journal shows
// that fields are filled before OnReBuild runs, and OnLoaded does not appear for a load from disk.
TEST_F(StorageManagerTest, SyncableObjectHookOrder) {
  (void)StorageManager::Data<Synced>();
  EXPECT_EQ(Hooks(), (Strings{"Synced.OnCreateNew", "Synced.OnReBuild:0", "Synced.OnUpgrade"}));
  Restart();
  Write(File("Game.Synced"), R"({"TimeStamp":"0","Version":0,"coins":5})");
  (void)StorageManager::Data<Synced>();
  EXPECT_EQ(Hooks(), (Strings{"Synced.OnReBuild:5", "Synced.OnUpgrade"}));
}

// The first Set finds nothing live, so it stores the object silently. The second replaces a live
// one: the old object is invalidated while it still holds 1, then the new one gets OnLoaded,
// OnReBuild and, because saving was asked for, OnSave.
TEST_F(StorageManagerTest, SetWithAndWithoutALiveObject) {
  Synced first;
  first.coins = 1;
  StorageManager::Set(first, false);
  EXPECT_TRUE(Hooks().empty());
  EXPECT_FALSE(Exists(File("Game.Synced")));
  EXPECT_EQ(StorageManager::Data<Synced>()->coins, 1);

  Synced second;
  second.coins = 2;
  StorageManager::Set(second, true);
  EXPECT_EQ(Hooks(),
            (Strings{"Synced.OnInvalidate:1", "Synced.OnLoaded:2", "Synced.OnReBuild:2", "Synced.OnSave"}));
  EXPECT_NE(Read(File("Game.Synced")).find(R"("coins":2)"), std::string::npos);
  EXPECT_EQ(StorageManager::Data<Synced>()->coins, 2);
}

TEST_F(StorageManagerTest, WritesStampSyncableObjectsBeforeOnSave) {
  Stamped s;
  StorageManager::Set(s, true);
  ASSERT_TRUE(StorageManager::SaveTimeStamp);
  EXPECT_EQ(StorageManager::SaveTimeStamp->size(), 14u);
  EXPECT_EQ(Hooks(), (Strings{"Stamped.SetTimeStamp", "Stamped.OnSave"}));
  // The stamp is not among the described fields, so this value can come just from the live object
  // that was stamped during the write.
  EXPECT_EQ(StorageManager::Data<Stamped>()->stamp, StorageManager::SaveTimeStamp);
}

TEST_F(StorageManagerTest, ClearLeavesAnEmptyFileAndTheNextDataIsFresh) {
  StorageManager::Data<DuzeData>()->coins = 42;
  EXPECT_TRUE(StorageManager::Save<DuzeData>());
  EXPECT_EQ(Read(File("DuzeData")), R"({"coins":42,"name":""})");
  // Clear truncates the file and does not delete it. HasLocalSave therefore stays true, although
  // the next Data call starts again at 100 coins.
  StorageManager::Clear<DuzeData>();
  EXPECT_TRUE(Exists(File("DuzeData")));
  EXPECT_EQ(Read(File("DuzeData")), "");
  EXPECT_TRUE(StorageManager::HasLocalSave<DuzeData>());
  Hooks().clear();
  EXPECT_EQ(StorageManager::Data<DuzeData>()->coins, 100);
  EXPECT_EQ(Hooks().front(), "DuzeData.OnCreateNew");
  EXPECT_FALSE(Exists(File("DuzeData.corrupt")));  // an empty file is simply replaced later
}

TEST_F(StorageManagerTest, HasLocalSaveFollowsTheFile) {
  EXPECT_FALSE(StorageManager::HasLocalSave<DuzeData>());
  (void)StorageManager::Data<DuzeData>();
  // Making an object live does not create a file, so the answer changes only after Save.
  EXPECT_FALSE(StorageManager::HasLocalSave<DuzeData>());
  EXPECT_TRUE(StorageManager::Save<DuzeData>());
  EXPECT_TRUE(StorageManager::HasLocalSave<DuzeData>());
}

TEST_F(StorageManagerTest, SavesOnPauseOnly) {
  vexa::RoutineHandler::Initialize();
  StorageManager::Init();
  world->InjectPause(true);
  world.Frame();  // nothing live: nothing written
  EXPECT_FALSE(Exists(File("DuzeData")));

  // Changing the object through the returned pointer is enough; the pause picks up the 5 without a
  // Set call.
  StorageManager::Data<DuzeData>()->coins = 5;
  // A resume with something live must not write, which separates reacting to the pause from
  // reacting to either change.
  world->InjectPause(false);
  world.Frame();
  EXPECT_FALSE(Exists(File("DuzeData")));
  world->InjectPause(true);
  world.Frame();
  EXPECT_EQ(Read(File("DuzeData")), R"({"coins":5,"name":""})");
}

TEST_F(StorageManagerTest, PauseGoesOnAfterOneTypeFails) {
  UseLineSerializer();
  vexa::RoutineHandler::Initialize();
  StorageManager::Init();
  bool laterHandlerRan = false;
  // Subscribed after Init, so it shows that the failures below do not stop the handlers that come
  // later.
  eng::Event<void(bool)>::Handler later = [&](bool) { laterHandlerRan = true; };
  vexa::RoutineHandler::OnAppPauseEvent.Subscribe(later);

  StorageManager::Data<Synced>()->coins = 1;
  StorageManager::Data<DuzeData>()->coins = 2;
  StorageManager::Data<Stamped>()->coins = 3;
  // One type throws, one returns false and the third is healthy. Stamped must still be written,
  // and each failure is logged in its own way: an exception for the first, an error with the path
  // for the second.
  line.raiseOnWrite[&TypeOf<Synced>()] = true;
  line.failWrite[&TypeOf<DuzeData>()] = true;
  world->InjectPause(true);
  world.Frame();
  EXPECT_EQ(Read(File("Game.Stamped")), "coins=3");
  EXPECT_EQ(line.written, (Strings{"DuzeData", "Game.Stamped"}));
  EXPECT_TRUE(world.log().Contains(eng::LogType::Exception, "cannot write Game.Synced"));
  EXPECT_TRUE(
      world.log().Contains(eng::LogType::Error, "saving DuzeData to " + File("DuzeData") + " failed"));
  EXPECT_TRUE(laterHandlerRan);
  // The handler captures a local by reference, so it has to be gone before the test returns.
  vexa::RoutineHandler::OnAppPauseEvent.Unsubscribe(later);
}

TEST_F(StorageManagerTest, SaveAllWritesEveryTypeAndReportsFailure) {
  UseLineSerializer();
  EXPECT_TRUE(StorageManager::SaveAll());  // nothing live
  StorageManager::Data<DuzeData>()->coins = 2;
  StorageManager::Data<Stamped>()->coins = 3;
  line.failWrite[&TypeOf<DuzeData>()] = true;
  // A false from one type does not end the loop: Stamped is still written, and the failure shows
  // in the result alone.
  EXPECT_FALSE(StorageManager::SaveAll());
  EXPECT_EQ(line.written, (Strings{"DuzeData", "Game.Stamped"}));
  // The raise flag is checked before the fail flag, so leaving failWrite set does not matter.
  // Unlike the pause path, SaveAll lets the exception through.
  line.raiseOnWrite[&TypeOf<DuzeData>()] = true;
  EXPECT_THROW((void)StorageManager::SaveAll(), eng::InvalidOperation);
}

TEST_F(StorageManagerTest, ErrorsThatPassToTheCaller) {
  // Saving by type needs a live object; with none there is no quiet false but an exception.
  EXPECT_THROW((void)StorageManager::Save(TypeOf<DuzeData>()), eng::KeyNotFound);
  // This Set does not compare the box with the type it is stored under. The mismatch surfaces
  // later, when the typed Data call casts.
  StorageManager::Set(TypeOf<DuzeData>(), eng::Box(Synced{}), false);
  EXPECT_THROW((void)StorageManager::Data<DuzeData>(), eng::InvalidCast);
}

TEST_F(StorageManagerTest, ClearAllInvalidatesInOrderAndKeepsFiles) {
  StorageManager::Data<Synced>()->coins = 4;
  EXPECT_TRUE(StorageManager::Save<Synced>());
  Hooks().clear();
  // Dropping live objects runs OnInvalidate but no OnSave, and the file keeps its 4 for the next
  // Data call to load.
  StorageManager::ClearAll();
  EXPECT_EQ(Hooks(), (Strings{"Synced.OnInvalidate:4"}));
  const std::string stored = Read(File("Game.Synced"));
  EXPECT_NE(stored.find(R"("coins":4)"), std::string::npos);
  Hooks().clear();
  EXPECT_EQ(StorageManager::Data<Synced>()->coins, 4);
}

TEST_F(StorageManagerTest, TypeNoSerializerTakesIsFreshAndUnsaved) {
  UseLineSerializer();
  // Assigning in place empties the handler table but keeps the object's address, so the pointer in
  // the provider list stays valid.
  line = LineSerializer();  // takes nothing
  const auto data = StorageManager::Data<DuzeData>();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->coins, 100);
  EXPECT_EQ(StorageManager::GetSerializerForType(TypeOf<DuzeData>()), nullptr);
  EXPECT_FALSE(StorageManager::Save<DuzeData>());
}

}  // namespace

namespace {

// Runs without StoreFixture so that it sees the default list, not the test one. Versions 1 to 3
// map to slots 0 to 2, and an unknown version such as 200 falls back to the last slot.
TEST(SerializerProviderTest, JsonFirstAndTakesEveryStoredType) {
  vexa::StorageManager::ResetForTests();
  auto& list = vexa::SerializerProvider::Serializers();
  EXPECT_EQ(list[0], &vexa::JsonSerializer::Instance());
  EXPECT_EQ(list[1], &vexa::EngineJsonSerializer::Instance());
  EXPECT_EQ(list[2], &vexa::ByteSerializer::Instance());
  EXPECT_EQ(vexa::StorageManager::GetSerializerForType(eng::meta::TypeOf<storagetest::DuzeData>()), list[0]);
  EXPECT_EQ(vexa::StorageManager::GetSerializerFromVersion(1), list[0]);
  EXPECT_EQ(vexa::StorageManager::GetSerializerFromVersion(2), list[1]);
  EXPECT_EQ(vexa::StorageManager::GetSerializerFromVersion(3), list[2]);
  EXPECT_EQ(vexa::StorageManager::GetSerializerFromVersion(200), list[2]);
}

}  // namespace
