/*
 * Plays short runs of the game against a preferences file on disk and checks which values come
 * back. A test builds a GameRun over a temporary folder, calls the static PlayerPrefs functions,
 * which then work on that run's services, and lets the scope end so that pending values are
 * written. A later GameRun on the same folder reads the file again, so its results come from disk
 * and not from memory. DataFile's fault hook is set by a static call and does not belong to a run,
 * so the test that sets it also has to reset it.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/platform/DataFile.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/testing/TempFolder.h"

namespace {

using namespace eng;

// One "run" of the game: services installed over a data folder.
struct GameRun {
  // The path is set in the constructor body, when both members already exist, so the services are
  // in place before any preference is read.
  explicit GameRun(const std::string& dataDir) { services.SetPersistentDataPath(dataDir); }
  PlatformServices services;
  // Must stay below services: members are destroyed in reverse order, so the scope ends while the
  // services it refers to still exist.
  PlatformServices::Scope scope{services};
};

// Binary mode keeps the bytes as given, which the exact comparisons of file contents rely on. The
// stream closes on return, so a run started afterwards sees the whole text.
void WriteFile(const std::filesystem::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
}

TEST(PlayerPrefs, MissingKeysGiveDefaults) {
  eng::testing::TempFolder dir;
  GameRun run(dir.str());
  EXPECT_EQ(PlayerPrefs::GetString("nope"), "");
  EXPECT_EQ(PlayerPrefs::GetFloat("nope"), 0.f);
  EXPECT_EQ(PlayerPrefs::GetInt("nope"), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("nope", 7), 7);
  EXPECT_FALSE(PlayerPrefs::HasKey("nope"));
  // A key keeps one type: reading it as another gives the default.
  PlayerPrefs::SetInt("n", 3);
  EXPECT_EQ(PlayerPrefs::GetFloat("n", -1.f), -1.f);
  EXPECT_EQ(PlayerPrefs::GetString("n", "d"), "d");
  // Writing text under a key that held an int replaces the int. The key does not hold both, so
  // GetInt falls back to -1 afterwards.
  PlayerPrefs::SetString("n", "now text");
  EXPECT_EQ(PlayerPrefs::GetInt("n", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetString("n"), "now text");
}

TEST(PlayerPrefs, SurviveARestartWithExactValues) {
  eng::testing::TempFolder dir;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  {
    GameRun first(dir.str());
    PlayerPrefs::SetString("Cloud.Editor.SaveFilePath", "/tmp/ä \"quoted\"\n");
    PlayerPrefs::SetFloat("volume", 0.1f);
    // This is the smallest positive float. Stored with too few digits or rounded on the way, it
    // would come back as 0.
    PlayerPrefs::SetFloat("tiny", 1.401298E-45f);
    PlayerPrefs::SetFloat("odd", nan);
    PlayerPrefs::SetFloat("inf", -std::numeric_limits<float>::infinity());
    PlayerPrefs::SetInt("level", INT32_MIN);
    PlayerPrefs::SetInt("gone", 1);
    // The key is set and deleted within one run, so the second run shows that the deletion also
    // holds for the file.
    PlayerPrefs::DeleteKey("gone");
    // No explicit Save: leaving the world writes what is pending.
  }
  {
    GameRun second(dir.str());
    EXPECT_EQ(PlayerPrefs::GetString("Cloud.Editor.SaveFilePath"), "/tmp/ä \"quoted\"\n");
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.1f);
    EXPECT_EQ(PlayerPrefs::GetFloat("tiny"), 1.401298E-45f);
    // NaN is not equal to itself, so EXPECT_EQ could not check this value.
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("odd")));
    EXPECT_EQ(PlayerPrefs::GetFloat("inf"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(PlayerPrefs::GetInt("level"), INT32_MIN);
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
    // The third run looks for "volume" again, which shows that the emptied state reached the file
    // and not only this run's memory.
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Save();
  }
  GameRun third(dir.str());
  EXPECT_FALSE(PlayerPrefs::HasKey("volume"));
}

TEST(PlayerPrefs, CorruptFileReadsAsEmptyIsKeptAsideAndIsReplacedOnSave) {
  eng::testing::TempFolder dir;
  // Clears DataFile state that an earlier test in the same process may have left behind.
  DataFile::ResetForTests();
  const auto file = dir.path() / PrefsStore::kFileName;
  // The first text is cut off two closing braces early and the second is not JSON. The last two
  // are valid JSON of the wrong shape: a list at the top, and a number where the entries object
  // belongs.
  const char* corrupt[] = {"{\"entries\": {\"a\": {\"int\": 1}", "\x01\x02garbage", "[1,2,3]",
                           "{\"entries\": 5}"};
  for (const char* text : corrupt) {
    SCOPED_TRACE(text);
    // From the second pass on, this overwrites the good file that the pass before saved with "a" =
    // 2. Reading -1 below therefore shows that nothing of the old value was carried over.
    WriteFile(file, text);
    // Has to exist before the run, so that a warning given while the file is loaded is captured.
    LogCapture log;
    GameRun run(dir.str());
    EXPECT_EQ(PlayerPrefs::GetInt("a", -1), -1);
    EXPECT_TRUE(log.Contains(LogType::Warning, "PlayerPrefs: the stored file " + file.generic_string()));
    PlayerPrefs::SetInt("a", 2);
    PlayerPrefs::Save();
  }
  GameRun after(dir.str());
  EXPECT_EQ(PlayerPrefs::GetInt("a"), 2);
  // The first bad file keeps the plain copy name.
  std::ifstream in(file.string() + ".corrupt", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), corrupt[0]);
}

// A file with bad content may be replaced, but one that could not be read may still hold good
// values. Saving must therefore leave it alone, and the values must be back once reading works
// again.
TEST(PlayerPrefs, AFileThatCannotBeReadIsLeftAloneAndNotSavedOver) {
  struct Case {
    const char* name;
    bool folder;
    // The operation the hook makes fail. The folder case has error 0 and installs no hook, so its
    // value there has no effect.
    DataFile::Op op;
    int error;  // 0: no fault
    const char* cause;
  };
  const Case cases[] = {
      {"a folder in its place", true, DataFile::Op::Open, 0, "it is a folder"},
      {"an open error", false, DataFile::Op::Open, EACCES, "Permission denied"},
      {"a read error", false, DataFile::Op::Read, EIO, "Input/output error"},
      {"memory runs out", false, DataFile::Op::Allocate, ENOMEM, "out of memory"},
  };
  const std::string good = R"({"entries": {"level": {"int": 4}}})";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::testing::TempFolder dir;
    DataFile::ResetForTests();
    const auto file = dir.path() / PrefsStore::kFileName;
    if (c.folder)
      std::filesystem::create_directory(file);
    else
      WriteFile(file, good);
    if (c.error != 0) {
      // The hook returns an errno value to make an operation fail and 0 to let it go on. It
      // matches both the operation and the file name, so other files are not disturbed. The case
      // is captured by copy, so the hook does not depend on the loop variable.
      DataFile::SetFaultHook([c](DataFile::Op op, const std::string& path) {
        return op == c.op && path.find(PrefsStore::kFileName) != std::string::npos ? c.error : 0;
      });
    }
    LogCapture log;
    {
      GameRun run(dir.str());
      // Starts as true, so the check for false below passes only if HasKey really returned false.
      bool has = true;
      EXPECT_NO_THROW(has = PlayerPrefs::HasKey("level"));
      EXPECT_FALSE(has);
      EXPECT_TRUE(log.Contains(LogType::Error, file.generic_string() + " could not be read (" + c.cause));
      PlayerPrefs::SetInt("level", 9);
      PlayerPrefs::Save();
      EXPECT_TRUE(log.Contains(LogType::Error, file.generic_string() + " is not saved over"));
    }
    // Comes after the run has ended, so the write at the end of its scope also met the fault, and
    // before the next run, which must be able to read the file.
    DataFile::ResetForTests();
    if (c.folder) {
      EXPECT_TRUE(std::filesystem::is_directory(file));
    } else {
      std::ifstream in(file, std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), good);
      GameRun next(dir.str());
      // 4 is the value from the original file. A 9 here would mean that the refused save had gone
      // through.
      EXPECT_EQ(PlayerPrefs::GetInt("level"), 4);
    }
  }
}

// Three entries are bad in different ways: "big" is above the int limit of 2147483647, "odd" names
// an unknown type, and "f" has text where a number belongs. Together they give one warning, not
// three.
TEST(PlayerPrefs, BadEntriesAreSkippedAndTheRestKept) {
  eng::testing::TempFolder dir;
  WriteFile(dir.path() / PrefsStore::kFileName,
            R"({"entries": {"good": {"int": 4}, "big": {"int": 99999999999}, "odd": {"colour": 1},
                "s": {"string": "x"}, "f": {"float": "maybe"}}})");
  LogCapture log;
  GameRun run(dir.str());
  EXPECT_EQ(PlayerPrefs::GetInt("good"), 4);
  EXPECT_EQ(PlayerPrefs::GetString("s"), "x");
  EXPECT_FALSE(PlayerPrefs::HasKey("big"));
  EXPECT_FALSE(PlayerPrefs::HasKey("odd"));
  EXPECT_FALSE(PlayerPrefs::HasKey("f"));
  EXPECT_EQ(log.Count(LogType::Warning), 1u);
}

TEST(PlayerPrefs, MovingTheDataFolderKeepsUnsavedValuesInTheOldOne) {
  eng::testing::TempFolder first, second;
  {
    GameRun run(first.str());
    PlayerPrefs::SetInt("a", 1);
    // "a" has not been saved yet. The change of folder must write it to the first folder before
    // the second one is used, or it would be lost or end up in the wrong place.
    run.services.SetPersistentDataPath(second.str());
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    PlayerPrefs::SetInt("b", 2);
  }
  GameRun again(first.str());
  EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("b"));
  // "b" was set after the move, so it was written to the second folder when the first run ended.
  again.services.SetPersistentDataPath(second.str());
  EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);
}

}  // namespace
