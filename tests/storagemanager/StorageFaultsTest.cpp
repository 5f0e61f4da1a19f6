// The store over a documents folder that misbehaves: files that cannot be read, bad files seen
// again and again, a folder in the wrong place, a full disk. A save that could not be read is
// never replaced, and every failure says so.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>

#include "byteserializer/ByteSerializer.h"
#include "core/PathHelper.h"
#include "core/RoutineHandler.h"
#include "engine/platform/DataFile.h"
#include "engine/platform/PlatformServices.h"
#include "engine/testing/TestWorld.h"
#include "storagemanager/SerializerProvider.h"
#include "storagemanager/StorageManager.h"
#include "tests/storagemanager/StoreFixture.h"
#include "vjson/EngineJsonSerializer.h"
#include "vjson/IEngineJsonSerializable.h"
#include "vjson/JsonSerializer.h"

namespace storagetest {

// Strings and lists live on the heap: a kept pointer to a freed one is caught by the sanitizer.
struct Journal {
  std::string title;
  std::vector<std::string> entries;
  std::vector<int32_t> scores;

  static void DescribeType(eng::meta::Describer<Journal>& d) {
    d.Name("Game.Journal")
        .Field("title", &Journal::title)
        .Field("entries", &Journal::entries)
        .Field("scores", &Journal::scores);
  }
};

// Taken by all three serializers.
struct Everywhere {
  int32_t coins = 0;
  static void DescribeType(eng::meta::Describer<Everywhere>& d) {
    d.Name("Game.Everywhere").Attr(vexa::IEngineJsonSerializable{}).Field("coins", &Everywhere::coins);
  }
};

}  // namespace storagetest

namespace {

using namespace storagetest;
using eng::DataFile;
using eng::meta::TypeOf;
using vexa::StorageManager;
using Strings = std::vector<std::string>;

struct Fault {
  DataFile::Op op;
  std::string where;  // a part of the target path
  int error;
};
void Inject(std::vector<Fault> faults) {
  DataFile::SetFaultHook([faults](DataFile::Op op, const std::string& path) {
    for (const Fault& f : faults)
      if (f.op == op && path.find(f.where) != std::string::npos) return f.error;
    return 0;
  });
}

size_t CountLines(const eng::LogCapture& log, eng::LogType type, const std::string& fragment) {
  const Strings texts = log.Texts(type);
  return static_cast<size_t>(std::count_if(texts.begin(), texts.end(), [&](const std::string& t) {
    return t.find(fragment) != std::string::npos;
  }));
}

using StorageFaultsTest = StoreFixture;

TEST_F(StorageFaultsTest, AFileThatCannotBeReadIsLeftAsItIsAndNeverSavedOver) {
  struct Case {
    const char* name;
    std::vector<Fault> faults;
    bool folderInItsPlace;
    const char* cause;
  };
  const Case cases[] = {
      {"a folder in the file's place", {}, true, "it is a folder"},
      {"the file cannot be opened", {{DataFile::Op::Open, "DuzeData", EACCES}}, false, "Permission denied"},
      {"a read error", {{DataFile::Op::Read, "DuzeData", EIO}}, false, "Input/output error"},
      {"memory runs out", {{DataFile::Op::Allocate, "DuzeData", ENOMEM}}, false, "out of memory"},
  };
  const std::string good = R"({"coins":7,"name":"kept"})";
  for (const Case& c : cases) {
    Restart();
    const std::string file = File("DuzeData");
    std::filesystem::remove_all(file);
    if (c.folderInItsPlace) {
      std::filesystem::create_directory(file);
      Write(file + "/inside", good);
    } else {
      Write(file, good);
    }
    Inject(c.faults);

    const auto data = StorageManager::Data<DuzeData>();
    ASSERT_NE(data, nullptr) << c.name;
    EXPECT_EQ(data->coins, 100) << c.name;  // a fresh game in memory
    EXPECT_EQ(CountLines(world.log(), eng::LogType::Error, file + " could not be read (" + c.cause), 1u)
        << c.name;

    // Every save of the type is refused, each with one error line.
    data->coins = 55;
    EXPECT_FALSE(StorageManager::Save<DuzeData>()) << c.name;
    DuzeData other;
    other.coins = 66;
    StorageManager::Set(other, true);
    EXPECT_FALSE(StorageManager::SaveAll()) << c.name;
    EXPECT_EQ(CountLines(world.log(), eng::LogType::Error, "is not saved over " + file), 3u) << c.name;

    if (c.folderInItsPlace) {
      EXPECT_TRUE(std::filesystem::is_directory(file)) << c.name;
      EXPECT_EQ(Read(file + "/inside"), good) << c.name;
    } else {
      EXPECT_EQ(Read(file), good) << c.name;
      // The next run without the fault gets the player's progress back.
      Restart();
      EXPECT_EQ(StorageManager::Data<DuzeData>()->coins, 7) << c.name;
    }
    EXPECT_FALSE(Exists(file + ".corrupt")) << c.name;
  }
}

TEST_F(StorageFaultsTest, AFullDiskFailsTheSaveAndKeepsTheOldFile) {
  StorageManager::Data<DuzeData>()->coins = 7;
  ASSERT_TRUE(StorageManager::Save<DuzeData>());
  const std::string before = Read(File("DuzeData"));
  Inject({{DataFile::Op::Write, "DuzeData", ENOSPC}});
  StorageManager::Data<DuzeData>()->coins = 8;
  EXPECT_FALSE(StorageManager::Save<DuzeData>());
  EXPECT_TRUE(
      world.log().Contains(eng::LogType::Error, "saving DuzeData to " + File("DuzeData") + " failed"));
  EXPECT_EQ(Read(File("DuzeData")), before);
  // A failed write refuses nothing: once there is room again, the save goes through.
  DataFile::SetFaultHook(nullptr);
  EXPECT_TRUE(StorageManager::Save<DuzeData>());
  EXPECT_EQ(Read(File("DuzeData")), R"({"coins":8,"name":""})");
}

TEST_F(StorageFaultsTest, ADocumentsPathThatIsAFileIsAnErrorAtStartAndNothingIsSaved) {
  const std::string root = world.dataDir().string();
  std::filesystem::create_directories(root);
  Write(root + "/Documents", "not a folder");
  vexa::RoutineHandler::Initialize();
  StorageManager::Init();
  EXPECT_TRUE(world.log().Contains(eng::LogType::Error,
                                   "the documents folder " + root + "/Documents/ cannot be used"));

  std::shared_ptr<DuzeData> data;
  EXPECT_NO_THROW(data = StorageManager::Data<DuzeData>());
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->coins, 100);
  EXPECT_FALSE(StorageManager::Save<DuzeData>());
  EXPECT_TRUE(world.log().Contains(eng::LogType::Error, "DuzeData is not saved"));
  EXPECT_EQ(Read(root + "/Documents"), "not a folder");
}

TEST_F(StorageFaultsTest, AWrittenFileGetsANormalModeNotTheOldOne) {
  const std::string file = File("DuzeData");
  Write(file, R"({"coins":7,"name":""})");
  ASSERT_EQ(::chmod(file.c_str(), 0), 0);  // the tests run as root, who reads it anyway
  ASSERT_EQ(StorageManager::Data<DuzeData>()->coins, 7);
  ASSERT_TRUE(StorageManager::Save<DuzeData>());
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0600, 0600u);
}

TEST_F(StorageFaultsTest, EveryBadFileIsKeptTheEarliestUnderThePlainName) {
  const std::string file = File("DuzeData");
  const Strings bad = {"first bad", "second bad", "third bad"};
  for (const std::string& text : bad) {
    Restart();
    Write(file, text);
    EXPECT_EQ(StorageManager::Data<DuzeData>()->coins, 100);
    ASSERT_TRUE(StorageManager::Save<DuzeData>());  // a fresh game replaces the bad file
  }
  EXPECT_EQ(Read(file + ".corrupt"), "first bad");
  EXPECT_EQ(Read(file + ".corrupt.2"), "second bad");
  EXPECT_EQ(Read(file + ".corrupt.3"), "third bad");
  // The same bad bytes again are not kept twice.
  Restart();
  Write(file, "second bad");
  (void)StorageManager::Data<DuzeData>();
  EXPECT_FALSE(Exists(file + ".corrupt.4"));
  EXPECT_TRUE(world.log().Contains(eng::LogType::Warning, "it is kept as " + file + ".corrupt.2"));
}

TEST_F(StorageFaultsTest, ABadFileThatCannotBeCopiedIsMovedAsideOrElseNeverSavedOver) {
  const std::string file = File("DuzeData");
  // No room for a copy: the file itself is moved into the copy's place.
  Write(file, "bad one");
  Inject({{DataFile::Op::Write, ".corrupt", ENOSPC}});
  EXPECT_EQ(StorageManager::Data<DuzeData>()->coins, 100);
  EXPECT_EQ(Read(file + ".corrupt"), "bad one");
  EXPECT_TRUE(StorageManager::Save<DuzeData>());

  // Neither a copy nor a move: the file stays and the type is not saved over it.
  Restart();
  Write(file, "bad two");
  Inject({{DataFile::Op::Write, ".corrupt", ENOSPC}, {DataFile::Op::Rename, ".corrupt", EIO}});
  EXPECT_EQ(StorageManager::Data<DuzeData>()->coins, 100);
  EXPECT_TRUE(world.log().Contains(eng::LogType::Error, file + " could not be loaded"));
  EXPECT_FALSE(StorageManager::Save<DuzeData>());
  EXPECT_EQ(Read(file), "bad two");
  EXPECT_EQ(Read(file + ".corrupt"), "bad one");
  EXPECT_FALSE(Exists(file + ".corrupt.2"));
}

TEST_F(StorageFaultsTest, AKeptObjectStaysAliveAcrossSetAndClear) {
  auto kept = StorageManager::Data<Journal>();
  kept->title = std::string(64, 't');
  kept->entries = {std::string(40, 'a'), std::string(40, 'b')};
  kept->scores = {1, 2, 3};
  EXPECT_EQ(StorageManager::Data<Journal>(), kept);  // the same object, shared

  Journal next;
  next.title = "next";
  next.entries = {"n"};
  StorageManager::Set(next, false);
  // The old object lives on for whoever kept it; the store holds the new one.
  kept->entries.push_back(std::string(100, 'c'));
  kept->title += " changed";
  EXPECT_EQ(kept->entries.size(), 3u);
  EXPECT_NE(StorageManager::Data<Journal>(), kept);
  EXPECT_EQ(StorageManager::Data<Journal>()->title, "next");

  auto second = StorageManager::Data<Journal>();
  StorageManager::Clear<Journal>();
  second->entries.assign(10, std::string(50, 'x'));
  EXPECT_EQ(second->entries.size(), 10u);
  EXPECT_EQ(StorageManager::Data<Journal>()->title, "");  // a fresh one after the empty file
}

TEST_F(StorageFaultsTest, UntypedFormsRunTheHooksOfTheTypesDescription) {
  // Nothing typed has touched these types in this store.
  const eng::meta::TypeInfo& synced = TypeOf<Synced>();
  StorageManager::Stored obj = StorageManager::Data(synced);
  ASSERT_TRUE(obj);
  EXPECT_EQ(Hooks(), (Strings{"Synced.OnCreateNew", "Synced.OnReBuild:0", "Synced.OnUpgrade"}));

  Hooks().clear();
  Synced next;
  next.coins = 3;
  StorageManager::Set(synced, eng::Box(next), true);
  EXPECT_EQ(Hooks(),
            (Strings{"Synced.OnInvalidate:0", "Synced.OnLoaded:3", "Synced.OnReBuild:3", "Synced.OnSave"}));

  Hooks().clear();
  StorageManager::Set(TypeOf<Stamped>(), eng::Box(Stamped{}), false);
  EXPECT_TRUE(StorageManager::Save(TypeOf<Stamped>()));
  EXPECT_EQ(Hooks(), (Strings{"Stamped.SetTimeStamp", "Stamped.OnSave"}));
}

TEST_F(StorageFaultsTest, TemporaryFilesOfAKilledRunGoOnTheFirstUseOfTheFolder) {
  const pid_t ended = ::fork();
  if (ended == 0) ::_exit(0);
  ::waitpid(ended, nullptr, 0);
  const std::string documents = (world.dataDir() / "Documents").string();
  std::filesystem::create_directories(documents);
  const std::string leftOver = documents + "/.DuzeData.tmp" + std::to_string(ended) + "-3";
  const std::string running = documents + "/.DuzeData.tmp" + std::to_string(::getppid()) + "-1";
  Write(leftOver, R"({"coins":)");
  Write(running, R"({"coins":)");
  (void)StorageManager::Data<DuzeData>();
  EXPECT_FALSE(Exists(leftOver));
  EXPECT_TRUE(Exists(running));  // a process that is still there may still be writing it
}

TEST_F(StorageFaultsTest, TheFirstSerializerThatTakesATypeWritesIt) {
  vexa::ByteSerializer::RegisterSerializer(
      TypeOf<Everywhere>(),
      [](const void* v) {
        vexa::ByteSerializer::WriteToken(1, 0);
        vexa::ByteSerializer::WriteInt32Variant(static_cast<const Everywhere*>(v)->coins);
      },
      [](void*, vexa::ByteSerializer::Data) {});
  for (vexa::ISerializer* s : vexa::SerializerProvider::Serializers())
    ASSERT_TRUE(s->IsSerializable(TypeOf<Everywhere>()));
  EXPECT_EQ(StorageManager::GetSerializerForType(TypeOf<Everywhere>()), &vexa::JsonSerializer::Instance());
  StorageManager::Data<Everywhere>()->coins = 4;
  ASSERT_TRUE(StorageManager::Save<Everywhere>());
  EXPECT_EQ(Read(File("Game.Everywhere")), R"({"coins":4})");
}

}  // namespace
