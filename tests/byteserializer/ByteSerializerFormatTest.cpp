/*
 * Pins the wire format of the static ByteSerializer down to single bytes: varints, fixed-width
 * values, field tokens, strings, nested messages and the errors for broken input. A test usually
 * lets Written run some writes, compares the returned bytes as hex text, then passes them to
 * StartRead and reads them back. Position and block state live in static members such as
 * ReadOffset, BlockEnd and CurrentWireType, so order matters: start the write or read first, read
 * a token before its value or skip, and close nested messages from the inside out.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "byteserializer/ByteSerializer.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "tests/byteserializer/ByteBytes.h"

namespace vexa {
namespace {

using testing::Bytes;
using testing::Hex;
using testing::StartRead;
using testing::ToHex;
using testing::Written;
using BS = ByteSerializer;

constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();

// A varint carries seven bits per byte, lowest group first, with the high bit set while more
// follow: 300 is 2 * 128 + 44, so it gives AC (44 plus the high bit) and 02. A negative value is
// widened to 64 bits first, which is why -1 takes ten bytes although the type is 32 bits wide.
TEST(ByteSerializerFormat, Int32VarintBytesAndRoundTrip) {
  struct Case {
    std::int32_t value;
    const char* hex;
  } cases[] = {
      {0, "00"},
      {1, "01"},
      {127, "7F"},
      {128, "80 01"},
      {300, "AC 02"},
      {16383, "FF 7F"},
      {16384, "80 80 01"},
      {268435455, "FF FF FF 7F"},
      {268435456, "80 80 80 80 01"},
      {kIntMax, "FF FF FF FF 07"},
      {-1, "FF FF FF FF FF FF FF FF FF 01"},
      {-2, "FE FF FF FF FF FF FF FF FF 01"},
      {-268435456, "80 80 80 80 FF FF FF FF FF 01"},
      {kIntMin, "80 80 80 80 F8 FF FF FF FF 01"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const Bytes bytes = Written([&] { BS::WriteInt32Variant(c.value); });
    EXPECT_EQ(ToHex(bytes), ToHex(Hex(c.hex)));
    auto data = StartRead(bytes);
    std::int32_t read = 0;
    EXPECT_EQ(BS::TryReadInt32Variant(data, read), static_cast<int>(bytes.size()));
    EXPECT_EQ(read, c.value);
    EXPECT_EQ(BS::ReadOffset, static_cast<std::int64_t>(bytes.size()));
  }
}

TEST(ByteSerializerFormat, UnsignedAndSixteenBitVarints) {
  // From 2^31 upwards the unsigned value is written like the int with the same bits: 2147483648
  // gives the ten bytes of the smallest int, and 4294967295 those of -1. Up to 2147483647 five
  // bytes are enough.
  EXPECT_EQ(ToHex(Written([] { BS::WriteUInt32Variant(2147483648u); })), "80 80 80 80 F8 FF FF FF FF 01");
  EXPECT_EQ(ToHex(Written([] { BS::WriteUInt32Variant(4294967295u); })), "FF FF FF FF FF FF FF FF FF 01");
  EXPECT_EQ(ToHex(Written([] { BS::WriteUInt32Variant(2147483647u); })), "FF FF FF FF 07");
  EXPECT_EQ(ToHex(Written([] { BS::WriteUInt16Variant(65535); })), "FF FF 03");

  Bytes big = Hex("80 80 80 80 F8 FF FF FF FF 01");
  auto data = StartRead(big);
  EXPECT_EQ(BS::ReadUInt32Variant(data), 2147483648u);
  Bytes sixteen = Hex("FF FF 07");  // 131071: only the low 16 bits are kept
  data = StartRead(sixteen);
  EXPECT_EQ(BS::ReadUInt16Variant(data), 65535);
}

// A positive int64 has at most 63 bits, which fill nine bytes of seven; a negative one has bit 63
// set and needs the tenth byte. The value 4294967296, which the 32-bit reader refuses, is ordinary
// here.
TEST(ByteSerializerFormat, Int64VarintBytesAndRoundTrip) {
  struct Case {
    std::int64_t value;
    const char* hex;
  } cases[] = {
      {0, "00"},
      {300, "AC 02"},
      {4294967296LL, "80 80 80 80 10"},
      {std::numeric_limits<std::int64_t>::max(), "FF FF FF FF FF FF FF FF 7F"},
      {-1, "FF FF FF FF FF FF FF FF FF 01"},
      {std::numeric_limits<std::int64_t>::min(), "80 80 80 80 80 80 80 80 80 01"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const Bytes bytes = Written([&] { BS::WriteInt64Variant(c.value); });
    EXPECT_EQ(ToHex(bytes), ToHex(Hex(c.hex)));
    auto data = StartRead(bytes);
    EXPECT_EQ(BS::ReadInt64Variant(data), c.value);
    EXPECT_EQ(BS::ReadOffset, static_cast<std::int64_t>(bytes.size()));
    EXPECT_EQ(ToHex(Written([&] { BS::WriteUInt64Variant(static_cast<std::uint64_t>(c.value)); })),
              ToHex(bytes));
  }
  // The tenth byte only contributes bit 63; its other bits are not looked at.
  Bytes loose = Hex("FF FF FF FF FF FF FF FF FF 7F");
  auto data = StartRead(loose);
  EXPECT_EQ(BS::ReadUInt64Variant(data), std::numeric_limits<std::uint64_t>::max());
}

// Fixed-width numbers are four bytes with the lowest first. A token is the varint of field * 8 +
// wire type: field 3 with type 5 is 29, or 1D, while field 16 with type 5 is 133 and no longer
// fits in one byte, giving 85 01.
TEST(ByteSerializerFormat, FixedWidthBoolByteAndTokens) {
  EXPECT_EQ(ToHex(Written([] { BS::WriteInt(1); })), "01 00 00 00");
  EXPECT_EQ(ToHex(Written([] { BS::WriteInt(-2); })), "FE FF FF FF");
  EXPECT_EQ(ToHex(Written([] { BS::WriteInt(0x12345678); })), "78 56 34 12");
  EXPECT_EQ(ToHex(Written([] { BS::WriteFloat(1.0f); })), "00 00 80 3F");
  EXPECT_EQ(ToHex(Written([] { BS::WriteFloat(-0.0f); })), "00 00 00 80");
  EXPECT_EQ(ToHex(Written([] { BS::WriteBool(true); })), "01");
  EXPECT_EQ(ToHex(Written([] { BS::WriteBool(false); })), "00");
  EXPECT_EQ(ToHex(Written([] { BS::WriteByte(0xAB); })), "AB");
  EXPECT_EQ(ToHex(Written([] { BS::WriteToken(3, 5); })), "1D");
  EXPECT_EQ(ToHex(Written([] { BS::WriteToken(1, 2); })), "0A");
  EXPECT_EQ(ToHex(Written([] { BS::WriteToken(16, 5); })), "85 01");
  EXPECT_EQ(ToHex(Written([] { BS::WriteToken(16, 5, (16 << 3) | 5); })), "85 01");
  EXPECT_EQ(BS::CurrentWireType, 5);

  Bytes fixed = Hex("78 56 34 12 00 00 80 3F 01 02");
  auto data = StartRead(fixed);
  EXPECT_EQ(BS::ReadInt(data), 0x12345678);
  EXPECT_EQ(BS::ReadFloat(data), 1.0f);
  EXPECT_TRUE(BS::ReadBool(data));
  EXPECT_FALSE(BS::ReadBool(data)) << "only the varint 1 is true";
}

// Fewer than four bytes left is no error for fixed-width reads: the result has its 32 bits set,
// which is -1 as an int and a NaN as a float, and the offset stays where it was.
TEST(ByteSerializerFormat, TruncatedFixedWidthReadsGiveMinusOneWithoutMoving) {
  Bytes three = Hex("01 02 03");
  auto data = StartRead(three);
  EXPECT_EQ(BS::ReadInt(data), -1);
  EXPECT_EQ(BS::ReadOffset, 0);
  const float f = BS::ReadFloat(data);
  EXPECT_TRUE(std::isnan(f));
  EXPECT_EQ(std::bit_cast<std::uint32_t>(f), 0xFFFFFFFFu);
  EXPECT_EQ(BS::ReadOffset, 0);
  // With the offset beyond the end, size minus offset is negative; taken as unsigned it would wrap
  // to a huge number and look like plenty of room.
  BS::ReadOffset = 100;  // moved past the end by a skip
  EXPECT_EQ(BS::ReadInt(data), -1);
  EXPECT_EQ(BS::ReadOffset, 100);
}

// The length prefix counts UTF-8 bytes, not characters, so the single character C3 A9 has length
// 2. Length -1 stands for no string at all, which keeps it apart from an empty string of length 0.
TEST(ByteSerializerFormat, StringsNoneEmptyAndText) {
  struct Case {
    std::optional<std::string> value;
    const char* hex;
  } cases[] = {
      {std::nullopt, "FF FF FF FF FF FF FF FF FF 01"},
      {std::string(), "00"},
      {std::string("abc"), "03 61 62 63"},
      {std::string("\xC3\xA9"), "02 C3 A9"},
      {std::string("\xF0\x9F\x98\x80"), "04 F0 9F 98 80"},
      {std::string("\xEF\xBF\xBD"), "03 EF BF BD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hex);
    const Bytes bytes = Written([&] { BS::WriteString(c.value); });
    EXPECT_EQ(ToHex(bytes), ToHex(Hex(c.hex)));
    auto data = StartRead(bytes);
    EXPECT_EQ(BS::ReadString(data), c.value);
    EXPECT_EQ(BS::ReadOffset, static_cast<std::int64_t>(bytes.size()));
  }
  // Every spelling of a string writes the same bytes.
  const std::string abc = "abc";
  EXPECT_EQ(ToHex(Written([&] { BS::WriteString(abc); })), "03 61 62 63");
  EXPECT_EQ(ToHex(Written([] { BS::WriteString("abc"); })), "03 61 62 63");
  EXPECT_EQ(ToHex(Written([] { BS::WriteString(static_cast<const char*>(nullptr)); })),
            "FF FF FF FF FF FF FF FF FF 01");
}

TEST(ByteSerializerFormat, MalformedUtf8IsReplacedNotRejected) {
  // Reading: a bad byte and an encoded surrogate both become U+FFFD.
  Bytes bad = Hex("03 C3 28 41");
  auto data = StartRead(bad);
  // C3 announces a second byte, but 28 cannot be one, so just C3 is replaced and 28 and 41 survive
  // as "(A".
  EXPECT_EQ(BS::ReadString(data), std::string("\xEF\xBF\xBD(A"));
  Bytes surrogate = Hex("03 ED A0 80");
  data = StartRead(surrogate);
  EXPECT_EQ(BS::ReadString(data), std::string("\xEF\xBF\xBD"));
  // Writing: what reaches the file is always well-formed UTF-8.
  EXPECT_EQ(ToHex(Written([] { BS::WriteString(std::string("\xED\xA0\x80")); })), "03 EF BF BD");
  // The replacement comes before the length is taken: two input bytes become 61 plus the three
  // bytes of U+FFFD, so the prefix is 4.
  EXPECT_EQ(ToHex(Written([] { BS::WriteString(std::string("a\xFF")); })), "04 61 EF BF BD");
}

TEST(ByteSerializerFormat, StringLengthsThatDoNotFitRaise) {
  const char* inputs[] = {
      "05 61 62",                       // runs past the data
      "FE FF FF FF FF FF FF FF FF 01",  // -2
      "80 80 80 80 F8 FF FF FF FF 01",  // the smallest int
  };
  for (const char* hex : inputs) {
    SCOPED_TRACE(hex);
    Bytes bytes = Hex(hex);
    auto data = StartRead(bytes);
    EXPECT_THROW((void)BS::ReadString(data), eng::ArgumentOutOfRange);
  }
}

// A nested message written as field 1 holding `body` raw bytes.
Bytes NestedOf(size_t body) {
  return Written([&] {
    BS::WriteToken(1, 2);
    // GetOffset marks where the nested message begins and EndOffset puts the length in front of
    // what was written since, so the body size need not be known beforehand.
    const int at = BS::GetOffset();
    for (size_t i = 0; i < body; ++i) BS::WriteByte(static_cast<std::uint8_t>(i));
    BS::EndOffset(at);
  });
}

TEST(ByteSerializerFormat, NestedLengthAroundTheOneByteBoundary) {
  struct Case {
    size_t body;
    const char* prefix;
  } cases[] = {
      {0, "0A 00"},      {1, "0A 01"},      {127, "0A 7F"},
      {128, "0A 80 01"}, {300, "0A AC 02"}, {16384, "0A 80 80 01"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    const Bytes bytes = NestedOf(c.body);
    const Bytes prefix = Hex(c.prefix);
    ASSERT_EQ(bytes.size(), prefix.size() + c.body);
    EXPECT_EQ(ToHex(Bytes(bytes.begin(), bytes.begin() + prefix.size())), ToHex(prefix));
    // The body moved whole behind the longer length.
    for (size_t i = 0; i < c.body; ++i) {
      ASSERT_EQ(bytes[prefix.size() + i], static_cast<std::uint8_t>(i)) << "body byte " << i;
    }
    auto data = StartRead(bytes);
    ASSERT_EQ(BS::ReadToken(data), 1);
    // Entering a nested message sets BlockEnd to the end of its body and returns the body length
    // with the previous BlockEnd, which ReadEndSubItem needs later.
    const MemoryOffset token = BS::ReadStartSubItem(data);
    EXPECT_EQ(token.length, static_cast<std::int32_t>(c.body));
    EXPECT_EQ(token.value, BS::TopLevelBlockEnd);
    EXPECT_EQ(BS::BlockEnd, static_cast<std::int64_t>(bytes.size()));
  }
}

TEST(ByteSerializerFormat, InnerNestedMessagesCompleteFirstAndOuterLengthSeesTheShift) {
  // outer { inner { 128 bytes } ; field 2 fixed } ; field 3 fixed
  const Bytes bytes = Written([] {
    BS::WriteToken(1, 2);
    const int outer = BS::GetOffset();
    BS::WriteToken(1, 2);
    const int inner = BS::GetOffset();
    for (int i = 0; i < 128; ++i) BS::WriteByte(0x11);
    // The inner message closes first. Its longer prefix moves bytes that the outer length has to
    // count, and closing the outer one first would shift the body and leave `inner` pointing at
    // the wrong place.
    BS::EndOffset(inner);
    BS::WriteToken(2, 5);
    BS::WriteInt(7);
    BS::EndOffset(outer);
    BS::WriteToken(3, 5);
    BS::WriteInt(9);
  });
  // Outer body: 0A 80 01 <128> 15 07 00 00 00 = 1 + 2 + 128 + 5 = 136 = 88 01.
  ASSERT_EQ(bytes.size(), 1u + 2u + 136u + 5u);
  EXPECT_EQ(ToHex(Bytes(bytes.begin(), bytes.begin() + 6)), "0A 88 01 0A 80 01");
  EXPECT_EQ(ToHex(Bytes(bytes.end() - 10, bytes.end())), "15 07 00 00 00 1D 09 00 00 00");

  auto data = StartRead(bytes);
  ASSERT_EQ(BS::ReadToken(data), 1);
  const MemoryOffset outer = BS::ReadStartSubItem(data);
  ASSERT_EQ(BS::ReadToken(data), 1);
  const MemoryOffset inner = BS::ReadStartSubItem(data);
  BS::ReadOffset += inner.length;
  EXPECT_EQ(BS::ReadToken(data), 0) << "end of the inner block";
  // Puts the outer block end back; without it the next token read would still see the inner end
  // and return 0.
  BS::ReadEndSubItem(inner);
  ASSERT_EQ(BS::ReadToken(data), 2);
  EXPECT_EQ(BS::ReadInt(data), 7);
  EXPECT_EQ(BS::ReadToken(data), 0) << "end of the outer block";
  BS::ReadEndSubItem(outer);
  ASSERT_EQ(BS::ReadToken(data), 3);
  EXPECT_EQ(BS::ReadInt(data), 9);
  EXPECT_EQ(BS::ReadToken(data), 0);
}

// Buffer is static and keeps its size between tests, so the test works relative to the size it
// finds instead of assuming 1024.
TEST(ByteSerializerFormat, BufferGrowsByDoublingKeepsBytesAndNeverShrinks) {
  BS::InitializeWrite();
  const size_t start = BS::Buffer.size();
  ASSERT_GE(start, 1024u);
  // Ten bytes more than fit force exactly one doubling: a start of 1024 gives 1034 writes and a
  // buffer of 2048.
  const int count = static_cast<int>(start) + 10;
  for (int i = 0; i < count; ++i) BS::WriteByte(static_cast<std::uint8_t>(i * 7));
  EXPECT_EQ(BS::Buffer.size(), start * 2);
  const Bytes bytes = BS::ToArray();
  ASSERT_EQ(bytes.size(), static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) ASSERT_EQ(bytes[i], static_cast<std::uint8_t>(i * 7));
  BS::InitializeWrite();
  EXPECT_EQ(BS::WriteOffset, 0);
  EXPECT_EQ(BS::Buffer.size(), start * 2);
  // A string longer than the buffer gets its room before the copy.
  const std::string longText(start * 3, 'x');
  const Bytes text = Written([&] { BS::WriteString(longText); });
  auto data = StartRead(text);
  EXPECT_EQ(BS::ReadString(data), longText);
}

// ReadToken returns the field number and leaves the wire type in CurrentWireType: 1D is 29, so
// field 3 and type 5. It returns 0 at an end and -1 for a zero token, so a loop that runs while
// the result is above 0 stops on both.
TEST(ByteSerializerFormat, ReadTokenEndsAtBlockEndDataEndAndZeroToken) {
  Bytes data = Hex("1D 00 00 80 3F");
  auto d = StartRead(data);
  EXPECT_EQ(BS::ReadToken(d), 3);
  EXPECT_EQ(BS::CurrentWireType, 5);

  Bytes oneLeft = Hex("08");
  d = StartRead(oneLeft);
  EXPECT_EQ(BS::ReadToken(d), 0) << "fewer than two bytes left";

  Bytes zero = Hex("00 00");
  d = StartRead(zero);
  EXPECT_EQ(BS::ReadToken(d), -1);

  d = StartRead(data);
  BS::BlockEnd = 0;
  EXPECT_EQ(BS::ReadToken(d), 0) << "at the block end";
  BS::InitializeRead();
  BS::ReadOffset = 2;
  BS::BlockEnd = 1;
  EXPECT_EQ(BS::ReadToken(d), 0) << "past the block end";
  BS::InitializeRead();
  BS::ReadOffset = 1000;
  EXPECT_EQ(BS::ReadToken(d), 0) << "past the data end";
}

TEST(ByteSerializerFormat, MalformedAndTruncatedVarints) {
  // The fifth byte holds bits 28 to 31 in its low half: 0F gives 0xF0000000, which is -268435456
  // as an int. The writer produces ten bytes for that value, and the reader takes both spellings.
  Bytes top = Hex("80 80 80 80 0F");
  auto d = StartRead(top);
  EXPECT_EQ(BS::ReadInt32Variant(d), -268435456);
  EXPECT_EQ(BS::ReadOffset, 5);

  // An int32 varint that reaches a fifth byte either ends there with 0 in its upper half, or has F
  // there and goes on to ten bytes of pure sign extension. Anything else, such as 2^32 in the
  // first row, raises instead of being cut to 32 bits.
  const char* overflows[] = {
      "80 80 80 80 10",                 // fifth byte neither 0x or Fx
      "80 80 80 80 8F",                 // high bit with upper nibble 8
      "FF FF FF FF FF FE FF FF FF 01",  // sixth byte not FF
      "FF FF FF FF FF FF FF FF FF 03",  // tenth byte not 01
      "FF FF FF FF FF FF FF FF FF 81",  // tenth byte with a continuation bit
  };
  for (const char* hex : overflows) {
    SCOPED_TRACE(hex);
    Bytes bytes = Hex(hex);
    auto data = StartRead(bytes);
    EXPECT_THROW((void)BS::ReadInt32Variant(data), eng::Overflow);
  }

  const char* truncated32[] = {"", "80", "FF FF FF FF"};
  for (const char* hex : truncated32) {
    SCOPED_TRACE(hex);
    Bytes bytes = Hex(hex);
    auto data = StartRead(bytes);
    try {
      (void)BS::ReadInt32Variant(data);
      ADD_FAILURE() << "no error";
    } catch (const eng::IOError& e) {
      EXPECT_STREQ(e.what(), "End of File reached while trying to read byte!");
    }
  }
  // Running out inside the ten-byte tail is a range error.
  Bytes tail = Hex("FF FF FF FF FF FF FF");
  d = StartRead(tail);
  EXPECT_THROW((void)BS::ReadInt32Variant(d), eng::IndexOutOfRange);

  Bytes truncated64 = Hex("FF FF FF FF FF FF FF FF FF");
  d = StartRead(truncated64);
  EXPECT_THROW((void)BS::ReadInt64Variant(d), eng::IOError);
  EXPECT_THROW(BS::ThrowEOF(), eng::IOError);
}

// Field 7 of the given wire type, then field 3 fixed 4 holding 42: the skip must land on field 3.
TEST(ByteSerializerFormat, SkipsUnknownFieldsOfEveryWireType) {
  struct Case {
    const char* name;
    const char* unknown;
  } cases[] = {
      {"varint short", "38 05"},
      {"varint ten bytes", "38 FF FF FF FF FF FF FF FF FF 01"},
      {"fixed 8", "39 01 02 03 04 05 06 07 08"},
      {"length delimited", "3A 03 61 62 63"},
      {"length delimited empty", "3A 00"},
      {"fixed 4", "3D 01 02 03 04"},
      {"wire type 3 skips nothing", "3B"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes bytes = Hex(c.unknown);
    const Bytes known = Hex("1D 2A 00 00 00");
    bytes.insert(bytes.end(), known.begin(), known.end());
    auto data = StartRead(bytes);
    int reads = 0;
    std::int32_t value = 0;
    for (int field; (field = BS::ReadToken(data)) > 0;) {
      if (field == 3) {
        value = BS::ReadInt(data);
        ++reads;
      } else {
        EXPECT_EQ(field, 7);
        // ReadSkip decides how far to move from the wire type that the last ReadToken left behind,
        // so no other token may be read in between.
        BS::ReadSkip(data);
      }
    }
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(value, 42);
  }
}

// A skip past the end raises nothing; it only moves the offset, and the next ReadToken reports the
// end. The largest length puts the offset at 1 + 5 + 2147483647, which is more than a 32-bit int
// can hold.
TEST(ByteSerializerFormat, SkipPastTheEndIsTheEndOfTheMessage) {
  const char* inputs[] = {
      "39 01 02",              // fixed 8 with two bytes
      "3A 7F 01",              // length 127 with one byte
      "3A FF FF FF FF 07 00",  // the largest length
      "3D 01",                 // fixed 4 with one byte
  };
  for (const char* hex : inputs) {
    SCOPED_TRACE(hex);
    Bytes bytes = Hex(hex);
    auto data = StartRead(bytes);
    ASSERT_EQ(BS::ReadToken(data), 7);
    BS::ReadSkip(data);
    EXPECT_GE(BS::ReadOffset, static_cast<std::int64_t>(bytes.size()) - 1);
    EXPECT_EQ(BS::ReadToken(data), 0);
  }
}

// A length of -1 means no string in ReadString, but has no meaning for a skipped field or a nested
// message, where it would move the position backwards.
TEST(ByteSerializerFormat, NegativeLengthsLogAndRaise) {
  const Bytes minusOne = Hex("FF FF FF FF FF FF FF FF FF 01");
  {
    Bytes bytes = Hex("3A");
    bytes.insert(bytes.end(), minusOne.begin(), minusOne.end());
    bytes.push_back(0x00);
    eng::LogCapture log;
    auto data = StartRead(bytes);
    ASSERT_EQ(BS::ReadToken(data), 7);
    EXPECT_THROW(BS::ReadSkip(data), eng::FormatError);
    EXPECT_TRUE(log.Contains(eng::LogType::Error, "Something not ok"));
  }
  {
    eng::LogCapture log;
    auto data = StartRead(minusOne);
    EXPECT_THROW((void)BS::ReadStartSubItem(data), eng::FormatError);
    EXPECT_TRUE(log.Contains(eng::LogType::Error, "Something not ok"));
    EXPECT_EQ(BS::BlockEnd, BS::TopLevelBlockEnd) << "the block end is not moved backwards";
  }
}

// The child ends at offset 6, but its skip goes from 5 to 9. ReadToken therefore has to test for
// at or past the end rather than equality, or it would hand the parent's field 3 to the child.
TEST(ByteSerializerFormat, OvershootingChildCannotReadItsParentsFields) {
  // parent (12) { child (2) { 3D: a fixed-4 skip that runs 3 bytes past the child } 1D 42 }
  const Bytes bytes = Hex("0A 0C 0A 02 3D 01 AA BB CC 1D 2A 00 00 00");
  auto data = StartRead(bytes);
  ASSERT_EQ(BS::ReadToken(data), 1);
  const MemoryOffset parent = BS::ReadStartSubItem(data);
  ASSERT_EQ(BS::ReadToken(data), 1);
  const MemoryOffset child = BS::ReadStartSubItem(data);
  ASSERT_EQ(BS::ReadToken(data), 7);
  BS::ReadSkip(data);
  ASSERT_EQ(BS::ReadOffset, 9) << "on the parent's field 3";
  EXPECT_EQ(BS::ReadToken(data), 0) << "the child ends although it did not land on its end";
  // Offset 9 still lies inside the parent, which ends at 14, so closing the child is accepted and
  // reading goes on from where the skip stopped.
  BS::ReadEndSubItem(child);
  ASSERT_EQ(BS::ReadToken(data), 3) << "the parent reads its own field";
  EXPECT_EQ(BS::ReadInt(data), 42);
  EXPECT_EQ(BS::ReadToken(data), 0);
  BS::ReadEndSubItem(parent);
  EXPECT_EQ(BS::BlockEnd, BS::TopLevelBlockEnd);
}

// The parent ends at offset 6 and the skip again lands on 9, so closing the child would leave the
// position outside the block being restored.
TEST(ByteSerializerFormat, ChildEndingBeyondItsParentRaises) {
  // parent (4) { child (2) { 3D: skip 4, past the parent's end } } 1D 42
  const Bytes bytes = Hex("0A 04 0A 02 3D 01 1D 2A 00 00 00");
  auto data = StartRead(bytes);
  ASSERT_EQ(BS::ReadToken(data), 1);
  (void)BS::ReadStartSubItem(data);
  ASSERT_EQ(BS::ReadToken(data), 1);
  const MemoryOffset child = BS::ReadStartSubItem(data);
  ASSERT_EQ(BS::ReadToken(data), 7);
  BS::ReadSkip(data);
  EXPECT_EQ(BS::ReadToken(data), 0);
  try {
    BS::ReadEndSubItem(child);
    ADD_FAILURE() << "no error";
  } catch (const eng::Exception& e) {
    EXPECT_EQ(e.Message(), "Sub-message not read entirely");
  }

  // A child that ends exactly at its parent's end closes cleanly.
  const Bytes clean = Hex("0A 02 0A 00 1D 2A 00 00 00");
  // Both blocks end at offset 4. Equality is allowed, so the child closes, the parent then reports
  // its own end at once, and field 3 belongs to the top level.
  data = StartRead(clean);
  ASSERT_EQ(BS::ReadToken(data), 1);
  const MemoryOffset p = BS::ReadStartSubItem(data);
  ASSERT_EQ(BS::ReadToken(data), 1);
  const MemoryOffset c = BS::ReadStartSubItem(data);
  EXPECT_EQ(BS::ReadToken(data), 0);
  BS::ReadEndSubItem(c);
  EXPECT_EQ(BS::BlockEnd, 4);
  EXPECT_EQ(BS::ReadToken(data), 0);
  BS::ReadEndSubItem(p);
  EXPECT_EQ(BS::BlockEnd, BS::TopLevelBlockEnd);
  ASSERT_EQ(BS::ReadToken(data), 3);
  EXPECT_EQ(BS::ReadInt(data), 42);
}

TEST(ByteSerializerFormat, EndOffsetRejectsLengthsOutsideTheMessage) {
  BS::InitializeWrite();
  const int at = BS::GetOffset();
  BS::WriteByte(1);
  EXPECT_THROW(BS::EndOffset(at, 5), eng::ArgumentOutOfRange);
  EXPECT_THROW(BS::EndOffset(at, -1), eng::ArgumentOutOfRange);
  EXPECT_THROW(BS::EndOffset(-1, 0), eng::ArgumentOutOfRange);
  // The refused calls left the message as it was: the result is the length 1 followed by the one
  // data byte.
  BS::EndOffset(at, 1);
  EXPECT_EQ(ToHex(BS::ToArray()), "01 01");
}

}  // namespace
}  // namespace vexa
