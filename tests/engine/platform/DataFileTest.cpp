/*
 * Exercises DataFile on real files in a temporary folder: sweeping up left-over temporaries,
 * replacing and creating files, refusing a path, keeping corrupt copies and reading. DataFile
 * remembers swept folders, refused paths and a fault hook between calls, so the fixture resets it
 * before and after each test. The local Read and Write helpers go straight to the disk, which
 * keeps the checks independent of the code they test.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "engine/platform/DataFile.h"
#include "engine/testing/TempFolder.h"

namespace {

using eng::DataFile;

// A file that cannot be opened gives an empty string, so it shows up as a mismatch in the
// comparison.
std::string Read(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
// The stream is a temporary, so the file is flushed and closed when the statement ends.
void Write(const std::filesystem::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

// The id of a process that has ended (and been reaped).
pid_t EndedProcess() {
  const pid_t child = ::fork();
  // _exit ends the child without running exit handlers or flushing buffers copied from the test
  // process.
  if (child == 0) ::_exit(0);
  // Until it is waited for, an ended child keeps its id and still looks like an existing process.
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

class DataFileTest : public ::testing::Test {
 protected:
  void SetUp() override { DataFile::ResetForTests(); }
  void TearDown() override { DataFile::ResetForTests(); }
  eng::testing::TempFolder dir;
};

TEST_F(DataFileTest, SweepRemovesOnlyTheWritersFilesOfEndedProcesses) {
  const std::string ended = std::to_string(EndedProcess());
  // The parent serves as a running process other than this one.
  const std::string alive = std::to_string(::getppid());
  const std::string mine = std::to_string(::getpid());
  struct Case {
    std::string name;
    bool removed;
  };
  // A file goes only if its name has a leading dot, a target name, ".tmp", the id of an ended
  // process, a dash and a number. The rows that stay break one part each: no dot, no number, a
  // letter for the number, letters for the id, or a process that still runs.
  const Case cases[] = {
      {".DuzeData.tmp" + ended + "-0", true},
      {".playerprefs.json.tmp" + ended + "-17", true},
      {".DuzeData.tmp" + alive + "-3", false},  // its writer may still be at it
      {".DuzeData.tmp" + mine + "-1", false},
      {"DuzeData.tmp" + ended + "-0", false},  // not the writer's pattern
      {".DuzeData.tmp" + ended, false},
      {".DuzeData.tmp" + ended + "-x", false},
      {".DuzeData.tmpabc-1", false},
      {"DuzeData", false},
  };
  for (const Case& c : cases) Write(dir.path() / c.name, "x");
  std::filesystem::create_directory(dir.path() / (".Folder.tmp" + ended + "-2"));  // only files go

  DataFile::SweepOnce(dir.str());
  for (const Case& c : cases) EXPECT_EQ(std::filesystem::exists(dir.path() / c.name), !c.removed) << c.name;
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / (".Folder.tmp" + ended + "-2")));

  // Once per folder: a later left-over waits for the next process.
  Write(dir.path() / (".DuzeData.tmp" + ended + "-5"), "x");
  // The added slash spells the same folder differently, and it must still count as already swept.
  DataFile::SweepOnce(dir.str() + "/");
  EXPECT_TRUE(std::filesystem::exists(dir.path() / (".DuzeData.tmp" + ended + "-5")));
}

TEST_F(DataFileTest, ReplaceLeavesNoTemporaryAndCreateNeverReplaces) {
  const auto file = dir.path() / "save";
  ASSERT_EQ(DataFile::Replace(file.string(), "one"), 0);
  ASSERT_EQ(DataFile::Replace(file.string(), "two"), 0);
  EXPECT_EQ(Read(file), "two");
  EXPECT_EQ(DataFile::Create(file.string(), "three"), EEXIST);
  EXPECT_EQ(Read(file), "two");
  ASSERT_EQ(DataFile::Create((dir.path() / "new").string(), "four"), 0);
  EXPECT_EQ(Read(dir.path() / "new"), "four");
  // A failing step leaves the target as it was and nothing beside it.
  DataFile::SetFaultHook(
      [](DataFile::Op op, const std::string&) { return op == DataFile::Op::Rename ? EIO : 0; });
  EXPECT_EQ(DataFile::Replace(file.string(), "five"), EIO);
  EXPECT_EQ(Read(file), "two");
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
  // The two are "save" and "new"; a third would be a left-over temporary.
  EXPECT_EQ(entries, 2);
}

TEST_F(DataFileTest, ARefusedPathIsNotReplaced) {
  const auto file = (dir.path() / "save").string();
  Write(file, "kept");
  DataFile::Refuse(file, "it could not be read");
  // The refusal is found under another spelling of the path, so paths are not compared as plain
  // text.
  EXPECT_EQ(DataFile::RefusedBecause(dir.str() + "/./save"), "it could not be read");
  EXPECT_EQ(DataFile::Replace(file, "new"), EPERM);
  EXPECT_EQ(Read(file), "kept");
}

TEST_F(DataFileTest, CorruptCopiesKeepTheEarliestAndAFewMore) {
  const auto file = (dir.path() / "save").string();
  std::string cause;
  // Seven copies compete for five places. Copies 1 to 5 fill ".corrupt" and ".corrupt.2" to
  // ".corrupt.5"; 6 and then 7 overwrite the last one, so the earliest evidence survives.
  for (int i = 1; i <= 7; ++i) {
    const std::string bytes = "bad " + std::to_string(i);
    const auto kept = DataFile::KeepCorrupt(
        file, std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), cause);
    ASSERT_TRUE(kept) << cause;
  }
  EXPECT_EQ(Read(file + ".corrupt"), "bad 1");
  EXPECT_EQ(Read(file + ".corrupt.2"), "bad 2");
  EXPECT_EQ(Read(file + ".corrupt.4"), "bad 4");
  EXPECT_EQ(Read(file + ".corrupt.5"), "bad 7");  // the newest takes the last place
  EXPECT_FALSE(std::filesystem::exists(file + ".corrupt.6"));
}

TEST_F(DataFileTest, ReadTellsMissingFromUnreadable) {
  EXPECT_EQ(DataFile::Read((dir.path() / "none").string()).status, DataFile::Status::Missing);
  const DataFile::ReadResult folder = DataFile::Read(dir.str());
  EXPECT_EQ(folder.status, DataFile::Status::Unreadable);
  EXPECT_EQ(folder.error, EISDIR);
  // Nothing has the pipe open for writing, so an ordinary blocking open for reading would wait
  // forever.
  ASSERT_EQ(::mkfifo((dir.path() / "pipe").c_str(), 0600), 0);
  EXPECT_EQ(DataFile::Read((dir.path() / "pipe").string()).status, DataFile::Status::Unreadable);  // no hang
  Write(dir.path() / "file", "abc");
  const DataFile::ReadResult r = DataFile::Read((dir.path() / "file").string());
  EXPECT_EQ(r.status, DataFile::Status::Read);
  EXPECT_EQ(std::string(r.bytes.begin(), r.bytes.end()), "abc");
}

}  // namespace
