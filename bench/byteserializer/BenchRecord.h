/*
 * Writes a record as tagged fields in the protocol buffers wire layout and reads it back. The
 * write side puts a tag before each value; the read side loops over tags and stores by field
 * number, so the order of the fields does not matter and unknown ones are skipped. Nested parts
 * are bracketed by offset calls when written and by sub-item calls when read. Registration ties
 * both directions to the record's type, and a sample supplies the values.
 */
#pragma once
// The benchmarks' record of 20 mixed fields and its hand-written byte-format handler, as the
// game's registry holds them.
#include <cstdint>
#include <optional>
#include <string>

#include "byteserializer/ByteSerializer.h"
#include "byteserializer/ByteSerializerRegistration2.h"
#include "engine/meta/TypeOf.h"

namespace bench {
using vexa::ByteSerializer;
using BS = ByteSerializer;

struct Point {
  float x = 0.f, y = 0.f, z = 0.f;
};

struct Record {
  std::int32_t id = 0;
  std::int32_t score = 0;
  std::int32_t delta = 0;  // negative: ten bytes
  std::uint32_t flags = 0;
  std::int64_t stamp = 0;
  std::int64_t offset = 0;
  std::uint16_t level = 0;
  bool active = false;
  bool hidden = false;
  float speed = 0.f;
  float angle = 0.f;
  float health = 0.f;
  std::int32_t fixedKey = 0;
  std::string name;
  std::string tag;
  std::optional<std::string> note;
  Point position;
  Point velocity;
  std::string longText;  // over 127 bytes: its nested length moves the body
  std::uint64_t mask = 0;

  static void DescribeType(eng::meta::Describer<Record>& d) { d.Name("BenchRecord"); }
};

// Zero coordinates are left out, since the reader starts from a Point of zeros: {1, 2, 0} writes
// fields 1 and 2 only.
inline void WritePoint(const Point& p) {
  // The tag holds the field number above three bits of wire type: (1 << 3) | 5 is 13, where 5
  // means four fixed bytes. The comma keeps tag and value in the single statement the if guards.
  if (p.x != 0.f) BS::WriteToken(1, 5, (1 << 3) | 5), BS::WriteFloat(p.x);
  if (p.y != 0.f) BS::WriteToken(2, 5, (2 << 3) | 5), BS::WriteFloat(p.y);
  if (p.z != 0.f) BS::WriteToken(3, 5, (3 << 3) | 5), BS::WriteFloat(p.z);
}

inline void WriteRecord(const Record& r) {
  BS::WriteToken(1, 0, (1 << 3) | 0), BS::WriteInt32Variant(r.id);
  BS::WriteToken(2, 0, (2 << 3) | 0), BS::WriteInt32Variant(r.score);
  // A negative value is widened to 64 bits and split into groups of seven, so -42 takes ten bytes:
  // nine groups hold 63 bits and the tenth the last.
  BS::WriteToken(3, 0, (3 << 3) | 0), BS::WriteInt32Variant(r.delta);
  BS::WriteToken(4, 0, (4 << 3) | 0), BS::WriteUInt32Variant(r.flags);
  BS::WriteToken(5, 0, (5 << 3) | 0), BS::WriteInt64Variant(r.stamp);
  BS::WriteToken(6, 0, (6 << 3) | 0), BS::WriteInt64Variant(r.offset);
  BS::WriteToken(7, 0, (7 << 3) | 0), BS::WriteUInt16Variant(r.level);
  BS::WriteToken(8, 0, (8 << 3) | 0), BS::WriteBool(r.active);
  BS::WriteToken(9, 0, (9 << 3) | 0), BS::WriteBool(r.hidden);
  BS::WriteToken(10, 5, (10 << 3) | 5), BS::WriteFloat(r.speed);
  BS::WriteToken(11, 5, (11 << 3) | 5), BS::WriteFloat(r.angle);
  BS::WriteToken(12, 5, (12 << 3) | 5), BS::WriteFloat(r.health);
  // Wire type 5 again, so the key takes four bytes whatever its value, and the reader must use
  // ReadInt, not a variant call.
  BS::WriteToken(13, 5, (13 << 3) | 5), BS::WriteInt(r.fixedKey);
  BS::WriteToken(14, 2, (14 << 3) | 2), BS::WriteString(r.name);
  BS::WriteToken(15, 2, (15 << 3) | 2), BS::WriteString(r.tag);
  // From field 16 on the tag takes two bytes: (16 << 3) | 2 is 130, over the 127 that fit in one,
  // while field 15 gives 122.
  BS::WriteToken(16, 2, (16 << 3) | 2), BS::WriteString(r.note);
  BS::WriteToken(17, 2, (17 << 3) | 2);
  // Marks the start of a nested body whose length is known only once it is written; EndOffset then
  // completes it. Each mark is closed before the variable is reused.
  int at = BS::GetOffset();
  WritePoint(r.position);
  BS::EndOffset(at);
  BS::WriteToken(18, 2, (18 << 3) | 2);
  at = BS::GetOffset();
  WritePoint(r.velocity);
  BS::EndOffset(at);
  BS::WriteToken(19, 2, (19 << 3) | 2);
  // The long text sits in a nested message of its own. With 150 characters the body is 1 tag byte,
  // 2 length bytes and the text, 153 in all, so its own length needs two bytes as well.
  at = BS::GetOffset();
  BS::WriteToken(1, 2, (1 << 3) | 2), BS::WriteString(r.longText);
  BS::EndOffset(at);
  BS::WriteToken(20, 0, (20 << 3) | 0), BS::WriteUInt64Variant(r.mask);
}

inline Point ReadPoint(BS::Data data) {
  Point p;
  for (int field; (field = BS::ReadToken(data)) > 0;) {
    switch (field) {
      case 1:
        p.x = BS::ReadFloat(data);
        break;
      case 2:
        p.y = BS::ReadFloat(data);
        break;
      case 3:
        p.z = BS::ReadFloat(data);
        break;
      default:
        // The value must be consumed, or its bytes would be taken for the next tag.
        BS::ReadSkip(data);
        break;
    }
  }
  return p;
}

// Fields absent from the data keep what r already held, so pass a fresh Record for a clean result.
inline void ReadRecord(Record& r, BS::Data data) {
  for (int field; (field = BS::ReadToken(data)) > 0;) {
    switch (field) {
      case 1:
        r.id = BS::ReadInt32Variant(data);
        break;
      case 2:
        r.score = BS::ReadInt32Variant(data);
        break;
      case 3:
        r.delta = BS::ReadInt32Variant(data);
        break;
      case 4:
        r.flags = BS::ReadUInt32Variant(data);
        break;
      case 5:
        r.stamp = BS::ReadInt64Variant(data);
        break;
      case 6:
        r.offset = BS::ReadInt64Variant(data);
        break;
      case 7:
        r.level = BS::ReadUInt16Variant(data);
        break;
      case 8:
        r.active = BS::ReadBool(data);
        break;
      case 9:
        r.hidden = BS::ReadBool(data);
        break;
      case 10:
        r.speed = BS::ReadFloat(data);
        break;
      case 11:
        r.angle = BS::ReadFloat(data);
        break;
      case 12:
        r.health = BS::ReadFloat(data);
        break;
      case 13:
        r.fixedKey = BS::ReadInt(data);
        break;
      case 14:
        BS::ReadString(data, r.name);
        break;
      case 15:
        BS::ReadString(data, r.tag);
        break;
      case 16:
        r.note = BS::ReadString(data);
        break;
      case 17:
      // Both points share one path. The whole Point is replaced, so coordinates left out by the
      // writer come back as 0, and a repeated field overwrites the earlier one.
      case 18: {
        const vexa::MemoryOffset token = BS::ReadStartSubItem(data);
        (field == 17 ? r.position : r.velocity) = ReadPoint(data);
        BS::ReadEndSubItem(token);
        break;
      }
      case 19: {
        const vexa::MemoryOffset token = BS::ReadStartSubItem(data);
        for (int inner; (inner = BS::ReadToken(data)) > 0;) {
          if (inner == 1) {
            BS::ReadString(data, r.longText);
          } else {
            BS::ReadSkip(data);
          }
        }
        BS::ReadEndSubItem(token);
        break;
      }
      case 20:
        r.mask = BS::ReadUInt64Variant(data);
        break;
      default:
        BS::ReadSkip(data);
        break;
    }
  }
}

// The registry's handler pair for Record, behind the value types as in the game's registry.
inline void SerializeRecord(const void* value) { WriteRecord(*static_cast<const Record*>(value)); }
// The cast is unchecked: value must point to a Record, which holds as long as the pair is
// registered under that type.
inline void DeserializeRecord(void* value, BS::Data data) { ReadRecord(*static_cast<Record*>(value), data); }

inline void RegisterOnce() {
  // The initializer of a local static runs once, even with several threads calling, so repeated
  // calls register nothing twice.
  static const bool done = [] {
    vexa::ByteSerializerRegistration2::_RegisterAsSerializer();
    BS::RegisterSerializer(eng::meta::TypeOf<Record>(), SerializeRecord, DeserializeRecord);
    return true;
  }();
  (void)done;
}

inline Record Sample() {
  Record r;
  r.id = 123456;
  r.score = 99;
  r.delta = -42;
  // The top bit is set, so all 32 bits count and the value takes five groups of seven.
  r.flags = 0x80000001u;
  r.stamp = 1700000000000LL;
  r.offset = -5;
  r.level = 12;
  r.active = true;
  r.hidden = false;
  r.speed = 3.5f;
  r.angle = -90.f;
  r.health = 0.75f;
  r.fixedKey = 0x01020304;
  r.name = "Duze";
  r.tag = "Player";
  r.note = std::nullopt;
  r.position = {1.f, 2.f, 0.f};
  r.velocity = {0.f, -9.81f, 0.5f};
  r.longText = std::string(150, 'q');
  // All 64 bits set gives the longest variant, ten bytes.
  r.mask = ~0ull;
  return r;
}

}  // namespace bench
