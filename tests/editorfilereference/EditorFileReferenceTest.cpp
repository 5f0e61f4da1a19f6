/*
 * Checks how an editor file reference compares, hashes and prints, how it is marked for JSON, and
 * what its two byte hooks do. Path, GUID and local identifier decide equality and hash, while the
 * name stays out of both. The hooks return the reference they are given and leave ByteSerializer
 * as it was. That serializer keeps static state, so the last test puts it into a known position
 * itself before comparing.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "editorfilereference/EditorFileReference.h"
#include "editorfilereference/EditorFileReferenceExtension.h"
#include "engine/meta/TypeOf.h"
#include "vjson/IEngineJsonSerializable.h"

using namespace vexa;

namespace {
// Three of the four arguments are strings, so swapping path and GUID would still compile; the
// order is name, path, GUID, identifier.
EditorFileReference Ref(std::string name, std::string path, std::string guid, int64_t id) {
  EditorFileReference r;
  r.Name = std::move(name);
  r.Path = std::move(path);
  r.GUID = std::move(guid);
  r.LocalIdentifier = id;
  return r;
}
}  // namespace

TEST(EditorFileReference, EqualityAndHashIgnoreTheName) {
  const EditorFileReference a = Ref("Boss", "Assets/Boss.prefab", "3f2a", 11);
  const EditorFileReference b = Ref("Renamed", "Assets/Boss.prefab", "3f2a", 11);
  EXPECT_TRUE(a == b);
  EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
  EXPECT_TRUE(a.Equals(&b));
  EXPECT_FALSE(a.Equals(nullptr));
  // Each of these differs from `a` in one compared field: the case of the path, the case of the
  // GUID, then 12 instead of 11. Text is therefore compared case-sensitively.
  for (const EditorFileReference& other :
       {Ref("Boss", "assets/boss.prefab", "3f2a", 11), Ref("Boss", "Assets/Boss.prefab", "3F2A", 11),
        Ref("Boss", "Assets/Boss.prefab", "3f2a", 12)}) {
    EXPECT_TRUE(a != other) << other.ToString();
  }
  // A default reference hashes to 17. Setting only a name leaves that number unchanged, while a
  // path of "p" moves it.
  EXPECT_EQ(EditorFileReference().GetHashCode(), 17);
  EXPECT_EQ(Ref("OnlyName", "", "", 0).GetHashCode(), 17);
  EXPECT_NE(Ref("", "p", "", 0).GetHashCode(), 17);

  EditorFileReference copy(a);
  EXPECT_EQ(copy.Name, "Boss");
  EXPECT_EQ(copy.ToString(), "Boss 3f2a Assets/Boss.prefab 11");
  // The three separators stay when the fields are empty, so a default reference prints three
  // spaces and the 0.
  EXPECT_EQ(EditorFileReference().ToString(), "   0");
}

TEST(EditorFileReference, MarkedForEngineJsonWithItsFields) {
  const auto& type = eng::meta::TypeOf<EditorFileReference>();
  EXPECT_TRUE(type.HasAttribute<IEngineJsonSerializable>());
  ASSERT_EQ(type.Members().size(), 4u);
  // Members are checked by position, so reordering the described fields fails here even when none
  // is lost.
  EXPECT_EQ(type.Members()[0].Name(), "Name");
  EXPECT_EQ(type.Members()[3].Name(), "LocalIdentifier");

  // The byte format keeps nothing of it.
  const EditorFileReference r = Ref("n", "p", "g", 1);
  EditorFileReferenceExtension::ToBSArray(r);
  EXPECT_EQ(EditorFileReferenceExtension::FromBSArray(r, {}), r);
}

TEST(EditorFileReference, TheByteHooksLeaveTheSerializersBufferAndPositions) {
  ByteSerializer::InitializeWrite();
  ByteSerializer::WriteInt32Variant(300);
  ByteSerializer::WriteString("kept");
  const int writeOffset = ByteSerializer::WriteOffset;
  const std::vector<std::uint8_t> written = ByteSerializer::ToArray();
  // Offset, written bytes and whole buffer are copied by value, so a hook that wrote anything
  // could not alter the expected values too.
  const std::vector<std::uint8_t> buffer = ByteSerializer::Buffer;

  const EditorFileReference r = Ref("n", "p", "g", 1);
  EditorFileReferenceExtension::ToBSArray(r);
  EXPECT_EQ(ByteSerializer::WriteOffset, writeOffset);
  EXPECT_EQ(ByteSerializer::ToArray(), written);
  EXPECT_EQ(ByteSerializer::Buffer, buffer);

  ByteSerializer::InitializeRead();
  (void)ByteSerializer::ReadInt32Variant(written);
  // One value has been read and the string still lies ahead, so a hook that read on or restarted
  // the reader would change this offset.
  const std::int64_t readOffset = ByteSerializer::ReadOffset;
  // The bytes hold 300 and "kept", not a reference; what comes back is still the first argument.
  const EditorFileReference back = EditorFileReferenceExtension::FromBSArray(Ref("x", "q", "h", 2), written);
  EXPECT_EQ(back, Ref("x", "q", "h", 2));
  // The comparison above ignores the name, so it needs its own check.
  EXPECT_EQ(back.Name, "x");
  EXPECT_EQ(ByteSerializer::ReadOffset, readOffset);
}
