/*
 * Checks two serializers through the public calls a game uses: saving to a file, loading from a
 * file or from bytes, and refusing what cannot be read. JsonSerializer stores the mapper's text
 * and reads it back from both sources, while EngineJsonSerializer takes marked records and works
 * on files, leaving its byte operations without effect. Records travel in an eng::Box together
 * with their type descriptor, and an empty box after a load means that nothing was read. Tests
 * that touch files work in a TempFolder, and a LogCapture must be open before the call whose log
 * lines are counted.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/testing/TempFolder.h"
#include "tests/vjson/MapperRecords.h"
#include "vjson/EngineJsonSerializer.h"
#include "vjson/IEngineJsonSerializable.h"
#include "vjson/JSONExtension.h"
#include "vjson/JsonException.h"
#include "vjson/JsonSerializer.h"

using namespace vexa;
using namespace mappertest;
using eng::testing::TempFolder;

namespace {

ISerializer::Bytes BytesOf(const std::string& s) { return ISerializer::Bytes(s.begin(), s.end()); }

// A record that EngineJsonSerializer accepts, because its description carries the
// IEngineJsonSerializable attribute. The field defaults matter: id 1 is what the inert byte reads
// are expected to give back, and 0.5 is exact in binary, so it prints as 0.5.
struct Level {
  int32_t id = 1;
  std::string title = "start";
  std::vector<float> speeds{0.5f};
  static void DescribeType(eng::meta::Describer<Level>& d) {
    d.Name("SerializerTest.Level")
        .Attr(IEngineJsonSerializable{})
        .Field("id", &Level::id)
        .Field("title", &Level::title)
        .Field("speeds", &Level::speeds);
  }
};
// Carries no attribute of its own; it counts as serializable through the Base<Level>() link in its
// description.
struct BossLevel : Level {
  int32_t boss = 2;
  static void DescribeType(eng::meta::Describer<BossLevel>& d) {
    d.Name("SerializerTest.BossLevel").Base<Level>().Field("boss", &BossLevel::boss);
  }
};
// The same fields, without the marker.
struct LookAlike {
  int32_t id = 1;
  std::string title = "start";
  std::vector<float> speeds{0.5f};
  static void DescribeType(eng::meta::Describer<LookAlike>& d) {
    d.Name("SerializerTest.LookAlike")
        .Field("id", &LookAlike::id)
        .Field("title", &LookAlike::title)
        .Field("speeds", &LookAlike::speeds);
  }
};

}  // namespace

TEST(JsonSerializer, SavesAndLoadsTheMappersText) {
  TempFolder dir;
  JsonSerializer& s = JsonSerializer::Instance();
  EXPECT_EQ(&s, &JsonSerializer::Instance());
  EXPECT_EQ(s.VersionNumber(), 1);
  EXPECT_TRUE(s.IsSerializable(eng::meta::TypeOf<Golden>()));
  const auto& type = eng::meta::TypeOf<Golden>();
  Golden g;
  g.i32 = 99;
  ASSERT_TRUE(s.Save(type, eng::Box(g), dir / "MapperTest.Golden"));
  // The file must hold the mapper's text byte for byte, with no header or version around it.
  EXPECT_EQ(TempFolder::Get(dir / "MapperTest.Golden"), JsonMapper::ToJson(g));

  eng::Box loaded;
  // ASSERT rather than EXPECT, because the next line unpacks the box and needs a loaded value in
  // it.
  ASSERT_TRUE(s.TryLoad(type, loaded, dir / "MapperTest.Golden"));
  EXPECT_EQ(loaded.As<Golden>().i32, 99);
  // The same bytes, as they come back from the cloud slot.
  eng::Box fromBytes;
  const auto bytes = s.SerializeObject(eng::Box(g));
  EXPECT_EQ(bytes, BytesOf(JsonMapper::ToJson(g)));
  ASSERT_TRUE(s.TryLoad(type, fromBytes, bytes));
  EXPECT_EQ(fromBytes.As<Golden>().i32, 99);
  // The default has no effect on the result.
  Golden other;
  // -1 differs from the stored 99, so a default leaking into the result would show.
  other.i32 = -1;
  EXPECT_EQ(s.DeserializeObject<Golden>(bytes, other).i32, 99);
  EXPECT_EQ(s.DeserializeObject<Golden>(bytes).i32, 99);
}

TEST(JsonSerializer, NothingUsableIsAFailedLoadAndABadFileIsKept) {
  TempFolder dir;
  JsonSerializer& s = JsonSerializer::Instance();
  const auto& type = eng::meta::TypeOf<Golden>();
  eng::LogCapture log;

  // Saving none leaves an empty file, which does not load.
  ASSERT_TRUE(s.Save(type, eng::Box(), dir / "cleared"));
  // Saving an empty box still creates the file, so a cleared slot and a missing one differ on disk
  // although both fail to load.
  EXPECT_TRUE(std::filesystem::exists(dir / "cleared"));
  EXPECT_EQ(std::filesystem::file_size(dir / "cleared"), 0u);
  eng::Box out;
  EXPECT_FALSE(s.TryLoad(type, out, dir / "cleared"));
  EXPECT_FALSE(s.TryLoad(type, out, dir / "missing"));
  EXPECT_FALSE(out);

  // Blank text, a lone comment, an array for a record, cut-off JSON, a wrong field type, invalid
  // UTF-8, null for a number and a bare number. Each goes through both the file and the byte
  // overload.
  for (const std::string text : {"   ", "// only a comment", "[1,2]", "{\"i32\":", "{\"i32\":\"x\"}",
                                 "\xff\xfe{}", "{\"i32\":null}", "5 "}) {
    TempFolder::Put(dir / "bad", text);
    EXPECT_FALSE(s.TryLoad(type, out, dir / "bad")) << text;
    EXPECT_FALSE(s.TryLoad(type, out, BytesOf(text))) << text;
  }
  EXPECT_FALSE(out);
  // Each bad file is kept beside itself, with a warning; beyond that only the array that a record
  // cannot take is logged, by the mapper.
  EXPECT_EQ(log.Texts(eng::LogType::Warning).size(), 8u);
  // The first bad text was three spaces, and seven more bad files followed under the same name.
  // The kept copy still holds the first one, so later failures do not replace it.
  EXPECT_EQ(TempFolder::Get(dir / "bad.corrupt"), "   ");
  EXPECT_EQ(log.Texts(eng::LogType::Message), std::vector<std::string>{});
  // Two errors come from one text, [1,2], which is tried once as a file and once as bytes.
  EXPECT_EQ(log.Texts(eng::LogType::Error).size(), 2u);

  // The byte read lets mapping errors pass.
  EXPECT_THROW((void)s.DeserializeObject(type, BytesOf("{\"i32\":\"x\"}")), std::exception);
}

TEST(JsonSerializer, AFailedWriteIsFalse) {
  TempFolder dir;
  // The parent folders do not exist, so the write fails; Save reports that by its result and does
  // not throw.
  EXPECT_FALSE(JsonSerializer::Instance().Save(eng::meta::TypeOf<Golden>(), eng::Box(Golden{}),
                                               dir / "no/such/dir/f"));
}

TEST(JsonSerializer, AnUnreadableFileIsLogged) {
  TempFolder dir;
  std::string path = dir / "locked";
  // The content is also the probe below: if it can still be read back after the permissions are
  // removed, they do not bind this user.
  TempFolder::Put(path, "{}");
  std::filesystem::permissions(path, std::filesystem::perms::none);
  // Where permissions do not bind (a superuser), a file that exists but fails every read.
  if (TempFolder::Get(path) == "{}") path = "/proc/self/mem";
  eng::LogCapture log;
  eng::Box out;
  EXPECT_FALSE(JsonSerializer::Instance().TryLoad(eng::meta::TypeOf<Golden>(), out, path));
  // The comparison is exact, so both the wording and the number of Message entries are fixed: one
  // per failed read.
  EXPECT_EQ(log.Texts(eng::LogType::Message),
            std::vector<std::string>{"ERROR van a mentésben, új Class létrehozvan."});
}

TEST(JsonSerializer, JsonExtensionReadsAFile) {
  TempFolder dir;
  // The three leading bytes are a UTF-8 byte order mark, which the file read has to skip before
  // parsing.
  TempFolder::Put(dir / "one.json", "\xef\xbb\xbf{\"i32\":3}");
  EXPECT_EQ(JSONExtension::FromJson<Golden>(dir / "one.json").i32, 3);
  EXPECT_THROW((void)JSONExtension::FromJson<Golden>(dir / "none.json"), std::exception);
  // Pretty text starts with a line break and indents by one space per level.
  EXPECT_EQ(JSONExtension::ToJsonPretty(std::vector<int32_t>{1}), "\n[\n 1\n]");
}

TEST(EngineJsonSerializer, TakesMarkedRecords) {
  EngineJsonSerializer& s = EngineJsonSerializer::Instance();
  EXPECT_EQ(s.VersionNumber(), 2);
  EXPECT_TRUE(s.IsSerializable(eng::meta::TypeOf<Level>()));
  EXPECT_TRUE(s.IsSerializable(eng::meta::TypeOf<BossLevel>()));
  EXPECT_FALSE(s.IsSerializable(eng::meta::TypeOf<LookAlike>()));
  EXPECT_FALSE(s.IsSerializable(eng::meta::TypeOf<Golden>()));
}

TEST(EngineJsonSerializer, SavesAndLoadsFilesOnly) {
  TempFolder dir;
  EngineJsonSerializer& s = EngineJsonSerializer::Instance();
  const auto& type = eng::meta::TypeOf<Level>();
  Level level;
  level.id = 5;
  ASSERT_TRUE(s.Save(type, eng::Box(level), dir / "level"));
  EXPECT_EQ(TempFolder::Get(dir / "level"), R"({"id":5,"title":"start","speeds":[0.5]})");
  eng::Box out;
  ASSERT_TRUE(s.TryLoad(type, out, dir / "level"));
  EXPECT_EQ(out.As<Level>().id, 5);

  ASSERT_TRUE(s.Save(type, eng::Box(), dir / "none"));
  // An empty box is stored here as an empty object, whereas JsonSerializer leaves a file of zero
  // bytes.
  EXPECT_EQ(TempFolder::Get(dir / "none"), "{}");
  // The box still holds the level with id 5 from the load above, so the next check shows that a
  // failed load empties it.
  EXPECT_FALSE(s.TryLoad(type, out, dir / "missing"));
  EXPECT_FALSE(out);
  // A bad file is no load: it is kept beside itself (it is a stored file like any other).
  TempFolder::Put(dir / "bad", "{");
  EXPECT_FALSE(s.TryLoad(type, out, dir / "bad"));
  EXPECT_FALSE(out);
  EXPECT_EQ(TempFolder::Get(dir / "bad.corrupt"), "{");

  // The byte operations are inert.
  EXPECT_FALSE(s.TryLoad(type, out, BytesOf("{}")));
  EXPECT_TRUE(s.SerializeObject(eng::Box(level)).empty());
  EXPECT_FALSE(s.DeserializeObject(type, BytesOf("{}")));
  Level custom;
  custom.id = 9;
  // The result is neither the 3 in the bytes nor the 9 in the passed default, but the 1 of a
  // freshly made Level.
  EXPECT_EQ(s.DeserializeObject<Level>(BytesOf(R"({"id":3})"), custom).id, 1);
  ISerializer& contract = s;  // as the generated-data loaders call it
  EXPECT_EQ(contract.DeserializeObject<Level>(BytesOf(R"({"id":3})"), custom).id, 1);
  EXPECT_EQ(contract.DeserializeObject<std::shared_ptr<Level>>(BytesOf("{}")), nullptr);
  // The overload taking a string does parse, unlike the one taking bytes, so the argument's type
  // decides whether the result is 3 or 1.
  EXPECT_EQ(s.DeserializeObject<Level>(std::string(R"({"id":3})")).id, 3);

  BossLevel boss;
  boss.boss = 7;
  // The clone keeps the boxed type, so the derived field survives.
  const eng::Box copy = s.DeepClone(eng::Box(boss));
  EXPECT_EQ(copy.As<BossLevel>().boss, 7);
  const auto& loaded = s.LoadFile(type, dir / "level");
  ASSERT_TRUE(loaded);
  // LoadFile hands back the stored content unparsed, hence the comparison with the file's size.
  EXPECT_EQ(loaded->size(), TempFolder::Get(dir / "level").size());
  EXPECT_FALSE(s.LoadFile(type, dir / "missing"));
}
