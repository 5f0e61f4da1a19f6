/*
 * Checks whole-file reads and writes, line splitting, saved-file reads and text search against
 * real files in a temporary folder. TempFolder::Put and Get go around the helper, so each test can
 * set or inspect the raw bytes independently of the code it checks. Plain calls raise typed
 * errors, while the Try forms turn the failures tested here into false. ReadSavedBytes and
 * ReadSavedText return nothing for an absent file and log only when a file exists but cannot be
 * read.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/FileHelper.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/testing/TempFolder.h"

using namespace vexa;
using eng::testing::TempFolder;

namespace {
std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// The files this process holds open.
size_t OpenFiles() {
  size_t n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
  return n;
}
}  // namespace

TEST(FileHelper, TextIsUtf8WithoutBomAndReadsDropTheBom) {
  TempFolder dir;
  const std::string f = dir / "t.txt";
  FileHelper::WriteAllText(f, "\xC3\xA9t\xC3\xA9");
  EXPECT_EQ(TempFolder::Get(f), "\xC3\xA9t\xC3\xA9");
  TempFolder::Put(f, "\xEF\xBB\xBF{\"a\":1}");
  EXPECT_EQ(FileHelper::ReadAllText(f), "{\"a\":1}");
  // Three bytes of BOM and seven of text: the byte read keeps what the text read drops.
  EXPECT_EQ(FileHelper::ReadAllBytes(f).size(), 10u);  // bytes are not touched
}

TEST(FileHelper, LineEnds) {
  TempFolder dir;
  const std::string f = dir / "lines.txt";
  // A line end closes a line and does not open another, so "a\n" is one line and "a\n\n" is two.
  // "\r\r\n\n" is read as CR, CRLF, LF and gives three empty lines; taking CR and LF apart would
  // give four. The three readers must agree on every case.
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"a\n\n", {"a", ""}},
      {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
      {"\r\r\n\n", {"", "", ""}},
      {"\xEF\xBB\xBFx\ry", {"x", "y"}},
  };
  for (const Case& c : cases) {
    TempFolder::Put(f, c.text);
    EXPECT_EQ(FileHelper::ReadAllLines(f), c.lines) << c.text;
    EXPECT_EQ(FileHelper::GetLinesFromFile(f), c.lines) << c.text;
    std::vector<std::string> lazy;
    for (FileLineEnumerator e = FileHelper::GetFileByLines(f); e.MoveNext();) lazy.push_back(e.Current());
    EXPECT_EQ(lazy, c.lines) << c.text;
  }

  // This writer joins the lines and leaves no newline at the end, while WriteAllLines below ends
  // every line with one. The order of path and lines differs as well.
  FileHelper::WriteLinesToFile({"a", "b"}, f);
  EXPECT_EQ(TempFolder::Get(f), "a\nb");
  FileHelper::WriteLinesToFile({}, f);
  EXPECT_EQ(TempFolder::Get(f), "");
  FileHelper::WriteAllLines(f, {"a", "b"});
  EXPECT_EQ(TempFolder::Get(f), "a\nb\n");
  std::filesystem::remove(f);
  // The file was just removed: the first append creates it, and each append adds a newline after
  // its text.
  FileHelper::AppendText(f, "x");
  FileHelper::AppendText(f, "y");
  EXPECT_EQ(TempFolder::Get(f), "x\ny\n");
}

TEST(FileHelper, WholeFileWritesReplaceAtomically) {
  TempFolder dir;
  const std::string f = dir / "save";
  // Longer than the new text, so a write that did not replace the whole file would leave a tail of
  // the old contents.
  TempFolder::Put(f, "old contents that are longer");
  EXPECT_TRUE(FileHelper::TryWriteAllText(f, "new"));
  EXPECT_EQ(TempFolder::Get(f), "new");
  EXPECT_TRUE(FileHelper::TryWriteAllBytes(f, Bytes("bytes")));
  // The count comes before the offset: 3 bytes from index 2 of "0123456789" are "234".
  EXPECT_TRUE(FileHelper::TryWriteAllBytes(f, Bytes("0123456789"), 3, 2));
  EXPECT_EQ(TempFolder::Get(f), "234");
  EXPECT_EQ(TempFolder::Names(dir.str()), std::vector<std::string>{"save"});  // no temporary file left

  // A failed replace (the target is a folder) leaves no temporary file either.
  std::filesystem::create_directory(dir / "folder");
  EXPECT_FALSE(FileHelper::TryWriteAllText(dir / "folder", "x"));
  EXPECT_THROW(FileHelper::WriteAllText(dir / "folder", "x"), eng::Exception);
  EXPECT_EQ(TempFolder::Names(dir.str()), (std::vector<std::string>{"folder", "save"}));

  // Into a missing folder: false, and nothing is created.
  EXPECT_FALSE(FileHelper::TryWriteAllText(dir / "missing/save", "x"));
  EXPECT_FALSE(FileHelper::TryWriteAllBytes(dir / "missing/save", Bytes("x")));
  EXPECT_THROW(FileHelper::WriteAllText(dir / "missing/save", "x"), eng::DirectoryNotFound);
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));

  // A range outside the bytes changes nothing.
  EXPECT_THROW(FileHelper::WriteAllBytes(f, Bytes("abc"), 2, 2), eng::ArgumentError);
  EXPECT_THROW(FileHelper::WriteAllBytes(f, Bytes("abc"), -1), eng::ArgumentOutOfRange);
  EXPECT_FALSE(FileHelper::TryWriteAllBytes(f, Bytes("abc"), 4));
  EXPECT_EQ(TempFolder::Get(f), "234");
  // An empty text makes an empty file.
  EXPECT_TRUE(FileHelper::TryWriteAllText(f, ""));
  EXPECT_EQ(std::filesystem::file_size(f), 0u);
}

// A missing file, a missing folder and a path that names a folder each raise their own error type,
// so a caller can tell them apart.
TEST(FileHelper, ReadErrorsPassToTheCaller) {
  TempFolder dir;
  EXPECT_THROW((void)FileHelper::ReadAllText(dir / "none"), eng::FileNotFound);
  EXPECT_THROW((void)FileHelper::ReadAllBytes(dir / "no/none"), eng::DirectoryNotFound);
  EXPECT_THROW((void)FileHelper::ReadAllText(dir.str()), eng::UnauthorizedAccess);
  EXPECT_THROW((void)FileHelper::ContainsString(dir / "none", "x"), eng::FileNotFound);
  EXPECT_THROW(FileHelper::AppendText(dir / "no/none", "x"), eng::DirectoryNotFound);

  // The lazy enumerator opens the file on its first step, closes it once the lines run out
  // (still alive), and cannot restart.
  const std::string lines = dir / "lines";
  TempFolder::Put(lines, "a\nb");
  // The baseline for the counts below; the enumerator must add one descriptor and give it back.
  const size_t closed = OpenFiles();
  {
    FileLineEnumerator open = FileHelper::GetFileByLines(lines);
    EXPECT_EQ(OpenFiles(), closed);
    ASSERT_TRUE(open.MoveNext());
    EXPECT_EQ(OpenFiles(), closed + 1);
    ASSERT_TRUE(open.MoveNext());
    EXPECT_FALSE(open.MoveNext());
    EXPECT_EQ(OpenFiles(), closed);
    EXPECT_FALSE(open.MoveNext());
  }
  FileLineEnumerator e = FileHelper::GetFileByLines(dir / "none");
  // The failed open raises once and ends the enumerator: the next step answers false and does not
  // try the file again.
  EXPECT_THROW(e.MoveNext(), eng::FileNotFound);
  EXPECT_FALSE(e.MoveNext());
  EXPECT_THROW(e.Reset(), eng::NotSupported);
}

TEST(FileHelper, SavedFilesAreAbsentWhenMissingAndLoggedWhenUnreadable) {
  TempFolder dir;
  TempFolder::Put(dir / "save",
                  "\xEF\xBB\xBF"
                  "ab");
  std::string locked = dir / "locked";
  TempFolder::Put(locked, "{}");
  std::filesystem::permissions(locked, std::filesystem::perms::none);
  // Where permissions do not bind (a superuser), a file that exists but fails every read.
  if (TempFolder::Get(locked) == "{}") locked = "/proc/self/mem";
  struct Case {
    std::string path;
    bool present;
    bool logged;
  };
  // A folder in place of the file counts as absent and is not logged; only the unreadable file is.
  const Case cases[] = {
      {dir / "save", true, false}, {dir / "missing", false, false}, {dir / "no/such/file", false, false},
      {dir.str(), false, false},   {locked, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Created anew for each case, so messages of an earlier path are not counted here.
    eng::LogCapture log;
    const auto bytes = FileHelper::ReadSavedBytes(c.path);
    const auto text = FileHelper::ReadSavedText(c.path);
    EXPECT_EQ(bytes.has_value(), c.present);
    EXPECT_EQ(text.has_value(), c.present);
    if (c.present) {
      // The byte form keeps the three BOM bytes in front of "ab"; the text form drops them.
      EXPECT_EQ(bytes->size(), 5u);
      EXPECT_EQ(*text, "ab");
    }
    // Two messages, one from the byte read and one from the text read.
    EXPECT_EQ(log.Texts(eng::LogType::Message), c.logged
                                                    ? std::vector<std::string>(2, FileHelper::SavedReadError)
                                                    : std::vector<std::string>{});
  }
}

TEST(FileHelper, ContainsString) {
  TempFolder dir;
  const std::string f = dir / "src.cs";
  TempFolder::Put(f, "using A;\r\nclass B {\n  int c;\n}");
  // The search goes line by line and minds case, so a text that spans a line end is not found.
  // With several texts one match is enough, and an empty list finds nothing.
  struct Case {
    std::vector<std::string> searched;
    bool found;
  } cases[] = {
      {{"class B"}, true},  {{"int c;"}, true},    {{"B {\n"}, false}, {{"CLASS"}, false},
      {{"zz", "c;"}, true}, {{"zz", "yy"}, false}, {{}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileHelper::ContainsString(f, c.searched), c.found) << ::testing::PrintToString(c.searched);
    if (c.searched.size() == 1) {
      EXPECT_EQ(FileHelper::ContainsString(f, c.searched[0]), c.found);
    }
  }
}
