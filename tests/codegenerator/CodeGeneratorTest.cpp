/*
 * Checks the code generator's type metadata, its mapping of assembly groups to paths, and the
 * stripper that writes a generated C# class. For the stripper, the fixture builds a small Assets
 * folder, points the application's data path at it and hands a context to
 * UnusedCodeStripper::Generate. Generate marks each code as used when its search text occurs in a
 * scanned source, then writes the used ones plainly and, if asked, the unused ones behind
 * NO_STRIP. SourceFileAnalyzer keeps its file list in static state, so it must be reset whenever a
 * test wants a changed folder to be seen.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "codegenerator/AssemblyGroupType.h"
#include "codegenerator/SourceFileAnalyzer.h"
#include "codegenerator/TypeMetadata.h"
#include "codegenerator/UnusedCodeStripper.h"
#include "core/FileHelper.h"
#include "engine/containers/Dictionary.h"
#include "engine/containers/HashSet.h"
#include "engine/core/Exceptions.h"
#include "engine/platform/PlatformServices.h"
#include "engine/testing/TestWorld.h"

namespace {

using vexa::TypeMetadata;

TEST(TypeMetadata, OneObjectPerTypeAndItsGenericArguments) {
  // Addresses are compared, not contents: a type has one metadata object, and the pointer checks
  // on generic arguments below rely on that.
  EXPECT_EQ(&TypeMetadata::Get<int32_t>(), &TypeMetadata::Get<int32_t>());
  EXPECT_TRUE(TypeMetadata::Get<int32_t>().IsInt32());
  EXPECT_TRUE(TypeMetadata::Get<int32_t>().IsPrimitive());
  EXPECT_TRUE(TypeMetadata::Get<std::string>().IsString());
  EXPECT_TRUE(TypeMetadata::Get<std::string>().IsClass());
  EXPECT_TRUE(TypeMetadata::Get<std::string>().IsSealed());

  using Map = eng::Dictionary<std::string, float>;
  const TypeMetadata& map = TypeMetadata::Get<Map>();
  EXPECT_TRUE(map.IsDictionary() && map.IsGenericType());
  EXPECT_TRUE(map.GetFirstGenericArgument().IsString());
  EXPECT_TRUE(map.GetSecondGenericArgument().IsSingle());
  EXPECT_EQ(map.GetGenericArguments().size(), 2u);

  struct Case {
    const TypeMetadata& type;
    bool list, hashset, buffered;
    const TypeMetadata* first;
  } cases[] = {
      {TypeMetadata::Get<std::vector<int32_t>>(), true, false, false, &TypeMetadata::Get<int32_t>()},
      {TypeMetadata::Get<eng::HashSet<int64_t>>(), false, true, false, &TypeMetadata::Get<int64_t>()},
      {TypeMetadata::Get<vexa::BufferedList<int32_t>>(), false, false, true, &TypeMetadata::Get<int32_t>()},
  };
  // Each container answers to exactly one of the three flags, so a vector is a list but neither a
  // hash set nor a buffered list.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type.FullName());
    EXPECT_EQ(c.type.IsList(), c.list);
    EXPECT_EQ(c.type.IsHashset(), c.hashset);
    EXPECT_EQ(c.type.IsBufferedList(), c.buffered);
    EXPECT_EQ(&c.type.GetFirstGenericArgument(), c.first);
  }

  EXPECT_TRUE(TypeMetadata::Get<vexa::VaryingVector3List>().IsVaryingVector3List());
  EXPECT_TRUE(TypeMetadata::Get<vexa::VaryingIntList>().IsVaryingIntList());
  // This list has a fixed element type and its own flag, so it counts as non-generic even though
  // it is a container.
  EXPECT_FALSE(TypeMetadata::Get<vexa::VaryingIntList>().IsGenericType());
  // Asking a type without generic arguments for its first one throws instead of returning some
  // empty metadata; the void cast only discards the unused result.
  EXPECT_THROW((void)TypeMetadata::Get<int32_t>().GetFirstGenericArgument(), eng::IndexOutOfRange);
}

TEST(AssemblyGroupTypeHelper, PathsAndGroups) {
  using G = vexa::AssemblyGroupType;
  EXPECT_EQ(vexa::AssemblyGroupTypeHelper::ToPath(G::Unspecified), "");
  EXPECT_EQ(vexa::AssemblyGroupTypeHelper::ToPath(G::External), "");
  EXPECT_EQ(vexa::AssemblyGroupTypeHelper::ToPath(G::LocalEditor), "Assets/Scripts/Editor");
  // This path ends in a slash and the LocalEditor one does not, so code that appends a file name
  // has to treat them differently.
  EXPECT_EQ(vexa::AssemblyGroupTypeHelper::ToPath(G::LocalPluginsEditor), "Assets/Plugins/Scripts/Editor/");
  // Two kinds of name lead to External here: one with External as a middle part and one that
  // begins with Engine.
  EXPECT_EQ(vexa::AssemblyGroupTypeHelper::ToAssemblyGroupType("Vendor.External.Tools"), G::External);
  EXPECT_EQ(vexa::AssemblyGroupTypeHelper::ToAssemblyGroupType("Engine.UI"), G::External);
  EXPECT_EQ(vexa::AssemblyGroupTypeHelper::ToAssemblyGroupType("Game.Scripts"), G::Local);
}

class StripperTest : public ::testing::Test {
 protected:
  // The order matters: the old file list is dropped, the data path is set and the sources are
  // written before a test calls Generate, which scans them.
  void SetUp() override {
    vexa::SourceFileAnalyzer::ResetForTests();
    root = world.dataDir() / "Assets";
    std::filesystem::create_directories(root / "Scripts");
    world->platform().application().SetDataPath(root.string());
    Write("Scripts/Ship.cs", "class Ship { void Fly() { Anim.Thrust(); } }");
    // Anim.Idle stands only in a comment, yet it counts as used: the search is over plain text and
    // does not parse C#.
    Write("Scripts/Menu.cs", "// menu uses MENU_TAG and Anim.Idle\n");
    Write("Scripts/notes.txt", "Anim.Unused");
  }
  void TearDown() override { vexa::SourceFileAnalyzer::ResetForTests(); }
  // The temporary stream is closed at the end of the statement, so the text is on disk before the
  // next call reads it.
  void Write(const std::string& relative, const std::string& text) { std::ofstream(root / relative) << text; }
  vexa::UnusedCodeStripperContext Context(bool editorOnly, std::string ns) {
    vexa::UnusedCodeStripperContext context;
    context.NameSpace = std::move(ns);
    context.TypeName = "AnimHashes";
    context.AbsolutePath = (root / "Scripts/AnimHashes.Generated.cs").string();
    context.EmitEditorOnlyFields = editorOnly;
    // Each entry holds the line to emit, the text to search for, the sort key and the used flag.
    // The keys run b, a, c, so output with Idle before Thrust proves the sorting.
    context.Codes = {{"public const int Thrust = 1;", "Anim.Thrust", "b", false},
                     {"public const int Idle = 2;", "Anim.Idle", "a", false},
                     {"public const int Unused = 3;", "Anim.Unused", "c", false}};
    return context;
  }

  eng::testing::TestWorld world;
  std::filesystem::path root;
};

TEST_F(StripperTest, GoldenTexts) {
  struct Case {
    bool editorOnly;
    bool anyUsed;
    const char* ns;
    const char* text;
  } cases[] = {
      {true, true, "Game",
       "#if ENGINE_EDITOR\n#define NO_STRIP\n#endif\n\nnamespace Game\n{\n\n    public partial class "
       "AnimHashes\n"
       "    {\n\n        public const int Idle = 2;\n        public const int Thrust = 1;\n\n#if NO_STRIP\n"
       "        public const int Unused = 3;\n#endif\n\n    }\n}\n"},
      {false, true, "",
       "public partial class AnimHashes\n{\n\n    public const int Idle = 2;\n    public const int Thrust = "
       "1;\n\n}\n"},
      {true, false, "",
       "#if ENGINE_EDITOR\n#define NO_STRIP\n#endif\n\n#if NO_STRIP\npublic partial class AnimHashes\n{\n\n"
       "    public const int Unused = 3;\n\n}\n#endif"},
  };
  // The first case puts the unused constant behind NO_STRIP, the second drops it and, without a
  // namespace, loses one level of indentation. In the third nothing is used, so the whole class
  // goes behind NO_STRIP and the text ends without a line break.
  for (const Case& c : cases) {
    vexa::SourceFileAnalyzer::ResetForTests();
    auto context = Context(c.editorOnly, c.ns);
    // Only the Anim.Unused entry is left, which makes a context without a single used code.
    if (!c.anyUsed) context.Codes = {context.Codes[2]};
    EXPECT_TRUE(vexa::UnusedCodeStripper::Generate(context));
    EXPECT_EQ(vexa::FileHelper::ReadAllText(context.AbsolutePath), c.text);
    std::filesystem::remove(context.AbsolutePath);
  }
}

TEST_F(StripperTest, ASecondRunWritesNothingAndTheGeneratedFileNeverCounts) {
  auto context = Context(true, "Game");
  ASSERT_TRUE(vexa::UnusedCodeStripper::Generate(context));
  const auto written = std::filesystem::last_write_time(context.AbsolutePath);
  vexa::SourceFileAnalyzer::ResetForTests();  // the generated file is now a source too
  auto again = Context(true, "Game");
  // False means that the file already held the same text. Leaving it untouched keeps its write
  // time, which is compared next.
  EXPECT_FALSE(vexa::UnusedCodeStripper::Generate(again));
  EXPECT_EQ(std::filesystem::last_write_time(context.AbsolutePath), written);
  // "Anim.Unused" stands only in the generated file (and a non-script file): still unused.
  EXPECT_FALSE(again.Codes[2].IsUsed);
}

TEST_F(StripperTest, SourceFilterAndPartialReads) {
  auto context = Context(true, "");
  // Only sources containing this text are searched. Menu.cs holds it, so Anim.Idle is found there;
  // Ship.cs does not, so Anim.Thrust stays unused although the file mentions it.
  context.SourceFileFilter = "MENU_TAG";
  ASSERT_TRUE(vexa::UnusedCodeStripper::Generate(context));
  EXPECT_TRUE(context.Codes[1].IsUsed);   // Menu.cs
  EXPECT_FALSE(context.Codes[0].IsUsed);  // Ship.cs is filtered out

  // Needed so that the file just generated enters the list, which was built before it existed.
  vexa::SourceFileAnalyzer::ResetForTests();
  auto& files = vexa::SourceFileAnalyzer::SourceFiles();
  ASSERT_EQ(files.size(), 3u);  // AnimHashes.Generated.cs, Menu.cs, Ship.cs, sorted
  std::vector<vexa::SourceFileAnalyzer::FileDescriptor*> all;
  // These pointers refer to the analyzer's own descriptors, so they are valid only until the next
  // reset.
  for (auto& f : files) all.push_back(&f);
  // The sorted order decides which files are opened: the generated one is skipped by its path,
  // Menu.cs matches, and Ship.cs is not reached.
  EXPECT_TRUE(vexa::SourceFileAnalyzer::IsStringUsedInFile(all, "MENU_TAG", context.AbsolutePath));
  EXPECT_FALSE(files[0].IsRead());  // excluded
  EXPECT_TRUE(files[1].IsRead());
  EXPECT_FALSE(files[2].IsRead());  // the search stopped at the match
}

TEST_F(StripperTest, AMissingFolderGivesTheWritesError) {
  auto context = Context(true, "");
  context.AbsolutePath = (root / "Missing/Out.cs").string();
  // Generate does not create the missing folder. The check accepts any exception type, so callers
  // should not rely on a particular one.
  EXPECT_ANY_THROW(vexa::UnusedCodeStripper::Generate(context));
}

}  // namespace
