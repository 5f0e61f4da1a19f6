/*
 * Runs the directory helpers against real folders on disk, with a temporary folder for each test
 * that touches files. Files are put in place, a helper runs, and the test reads back names or
 * contents. The copy and delete test is one long sequence in which later steps start from folders
 * that earlier steps left behind, so its steps cannot be freely reordered.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/DirectoryHelper.h"
#include "engine/core/Exceptions.h"
#include "engine/testing/TempFolder.h"

using namespace vexa;
using eng::testing::TempFolder;

namespace fs = std::filesystem;

TEST(DirectoryHelper, CreateDeleteAndEmptiness) {
  TempFolder dir;
  // Missing parents are created as well; the result tells whether anything had to be made.
  EXPECT_TRUE(DirectoryHelper::CreateIfNotExists(dir / "a/b/c"));
  EXPECT_FALSE(DirectoryHelper::CreateIfNotExists(dir / "a/b/c"));
  EXPECT_TRUE(fs::is_directory(dir / "a/b/c"));
  EXPECT_TRUE(DirectoryHelper::IsEmpty(dir / "a"));  // only a sub-folder
  TempFolder::Put(dir / "a/f", "x");
  EXPECT_FALSE(DirectoryHelper::IsEmpty(dir / "a"));
  // Removes the folder together with the file and sub-folders still inside it.
  EXPECT_TRUE(DirectoryHelper::DeleteIfExists(dir / "a"));
  EXPECT_FALSE(DirectoryHelper::DeleteIfExists(dir / "a"));
  EXPECT_FALSE(fs::exists(dir / "a"));
  // A missing folder is an error, not an empty one.
  EXPECT_THROW((void)DirectoryHelper::IsEmpty(dir / "a"), eng::DirectoryNotFound);
}

TEST(DirectoryHelper, GetFilesByWildcard) {
  TempFolder dir;
  // The hidden file is created last but expected first, so results in creation order would fail.
  for (const char* f : {"a.txt", "abc.txt", "b.txtx", "sub/c.txt", "sub/deep/d.json", "sub/x.TXT", ".hidden"})
    TempFolder::Put(dir / f, "");
  // Cuts off the root and the slash after it, which is the extra 1.
  auto names = [&](const std::string& filter) {
    std::vector<std::string> out;
    for (const std::string& p : DirectoryHelper::GetFiles(dir.str(), filter))
      out.push_back(p.substr(dir.str().size() + 1));
    return out;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(names("*"),
            (V{".hidden", "a.txt", "abc.txt", "b.txtx", "sub/c.txt", "sub/deep/d.json", "sub/x.TXT"}));
  // The pattern must cover the whole name and is case-sensitive, so b.txtx and x.TXT stay out.
  EXPECT_EQ(names("*.txt"), (V{"a.txt", "abc.txt", "sub/c.txt"}));
  // A question mark stands for exactly one character, which rules out abc.txt.
  EXPECT_EQ(names("?.txt"), (V{"a.txt", "sub/c.txt"}));
  EXPECT_EQ(names("a*"), (V{"a.txt", "abc.txt"}));
  EXPECT_EQ(names("*.*x"), (V{"b.txtx"}));
  EXPECT_EQ(names("d.json"), (V{"sub/deep/d.json"}));
  // Only the file name is matched: against the relative path, sub/c.txt would fit this pattern
  // too.
  EXPECT_EQ(names("*b*c*"), (V{"abc.txt"}));
  EXPECT_EQ(names("nothing"), V{});
  EXPECT_EQ(DirectoryHelper::GetFiles(dir.str()).size(), 7u);
}

TEST(DirectoryHelper, CopyAndDeleteMirrorTheSource) {
  TempFolder dir;
  // Each file holds its own relative path, so a copy's content reveals where it came from.
  for (const char* f : {"src/a.txt", "src/a.txt.meta", "src/sub/b.txt", "src/sub/b.meta"})
    TempFolder::Put(dir / f, f);
  TempFolder::Put(dir / "dst/a.txt", "old");

  // Without recursion the sub-folder is left out, but an existing target file is still replaced.
  DirectoryHelper::Copy(dir / "src", dir / "dst", false);
  EXPECT_EQ(TempFolder::Get(dir / "dst/a.txt"), "src/a.txt");  // replaced
  EXPECT_TRUE(fs::exists(dir / "dst/a.txt.meta"));
  EXPECT_FALSE(fs::exists(dir / "dst/sub"));

  // The last argument names an extension to leave out, at every level of the copy.
  DirectoryHelper::Copy(dir / "src", dir / "dst2", true, ".meta");
  EXPECT_EQ(TempFolder::Names(dir / "dst2"), (std::vector<std::string>{"a.txt", "sub"}));
  EXPECT_EQ(TempFolder::Names(dir / "dst2/sub"), (std::vector<std::string>{"b.txt"}));

  DirectoryHelper::Copy(dir / "src", dir / "dst3", true);
  EXPECT_EQ(TempFolder::Names(dir / "dst3/sub"), (std::vector<std::string>{"b.meta", "b.txt"}));
  TempFolder::Put(dir / "dst3/extra", "kept");
  // For Delete the extension marks files to keep. Both meta files go, the two txt files stay, and
  // extra stays because the source has no file of that name.
  DirectoryHelper::Delete(dir / "src", dir / "dst3", true, ".txt");
  EXPECT_EQ(TempFolder::Names(dir / "dst3"), (std::vector<std::string>{"a.txt", "extra", "sub"}));
  EXPECT_EQ(TempFolder::Names(dir / "dst3/sub"), (std::vector<std::string>{"b.txt"}));
  // Without recursion only a.txt is removed at the top; the contents of sub are not visited.
  DirectoryHelper::Delete(dir / "src", dir / "dst3", false);
  EXPECT_EQ(TempFolder::Names(dir / "dst3"), (std::vector<std::string>{"extra", "sub"}));
  // The source serves only as a list of names and loses nothing.
  EXPECT_EQ(TempFolder::Names(dir / "src"), (std::vector<std::string>{"a.txt", "a.txt.meta", "sub"}));

  try {
    DirectoryHelper::Copy(dir / "none", dir / "dst", true);
    FAIL();
  } catch (const eng::DirectoryNotFound& e) {
    EXPECT_EQ(std::string(e.what()),
              "Source directory does not exist or could not be found: " + (dir / "none"));
  }
  EXPECT_THROW(DirectoryHelper::Delete(dir / "none", dir / "dst", true), eng::DirectoryNotFound);
}

TEST(DirectoryHelper, CopyDoesNotFollowLinkedFolders) {
  TempFolder dir;
  TempFolder::Put(dir / "src/f.txt", "x");
  // The link points back at its own parent, so following it would descend through src/loop/loop
  // without end. The link itself is not copied either.
  fs::create_directory_symlink(dir / "src", dir / "src/loop");
  DirectoryHelper::Copy(dir / "src", dir / "dst", true);
  EXPECT_EQ(TempFolder::Names(dir / "dst"), std::vector<std::string>{"f.txt"});
}

// The extension starts at the last dot of the last path part and includes that dot. A trailing dot
// counts as no extension, and a name such as .cfg is all extension, unlike in std::filesystem.
TEST(DirectoryHelper, Extensions) {
  struct Case {
    const char* name;
    const char* ext;
  } cases[] = {{"a.txt", ".txt"}, {"a.tar.gz", ".gz"}, {"noext", ""},
               {".cfg", ".cfg"},  {"a.", ""},          {"d.x/y", ""}};
  for (const Case& c : cases) EXPECT_EQ(DirectoryHelper::Extension(c.name), c.ext) << c.name;
}
