// The inline writers and readers against plain byte-at-a-time forms of the same rules, over
// tricky values placed at every distance from the end of the buffer or the data: the fast
// paths must give the same bytes, values, positions, buffer sizes and errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "byteserializer/ByteSerializer.h"
#include "engine/core/Exceptions.h"
#include "tests/byteserializer/ByteBytes.h"

namespace vexa {
namespace {

using testing::Bytes;
using testing::Hex;
using testing::ToHex;
using BS = ByteSerializer;

// --- reference forms ---

Bytes RefVarint(std::uint64_t bits) {
  // Seven bits a byte, lowest first, with the top bit set on each byte but the last. 300 has the
  // low bits 2C, written as AC, and 300 >> 7 leaves 2, giving "AC 02". Zero still takes one byte,
  // and a full 64-bit value takes ten.
  Bytes out;
  while (bits >= 0x80) {
    out.push_back(static_cast<std::uint8_t>(bits | 0x80));
    bits >>= 7;
  }
  out.push_back(static_cast<std::uint8_t>(bits));
  return out;
}

// Negative values are widened to 64 bits before encoding, so -1 takes ten bytes, nine FF and a 01,
// while values from zero up take at most five.
Bytes RefInt32(std::int32_t v) {
  return v < 0 ? RefVarint(static_cast<std::uint64_t>(static_cast<std::int64_t>(v)))
               : RefVarint(static_cast<std::uint32_t>(v));
}

// What a read gave: its value (or error), and where it left ReadOffset.
struct Outcome {
  // Holds either the printed value or the error text, so one comparison covers both success and
  // failure.
  std::string result;
  std::int64_t offset;
  bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Outcome& o) { return os << o.result << " @" << o.offset; }

// Includes the type name, so two errors with the same message but different types do not match.
std::string ErrorText(const eng::Exception& e) { return std::string(e.TypeName()) + ": " + e.what(); }

// A reader over data from start, one checked byte at a time.
struct RefReader {
  // A reference, so the bytes must outlive the reader.
  const Bytes& data;
  std::int64_t offset;

  // The bounds are checked before the offset moves, so running out of data leaves the offset at
  // the end.
  std::uint8_t Byte() {
    if (offset < 0 || offset >= static_cast<std::int64_t>(data.size())) {
      throw eng::IOError("End of File reached while trying to read byte!");
    }
    return data[static_cast<size_t>(offset++)];
  }

  std::int32_t Int32() {
    std::uint32_t result = 0;
    for (int i = 0; i < 4; ++i) {
      // The first four bytes carry 28 bits, and a byte below 80 ends the number early.
      const std::uint8_t b = Byte();
      result |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
      if (b < 0x80) return static_cast<std::int32_t>(result);
    }
    const std::uint8_t fifth = Byte();
    // Only four bits are left to fill, 28 to 31. "80 80 80 80 0F" gives F0000000, which is
    // -268435456.
    result |= static_cast<std::uint32_t>(fifth & 0x0F) << 28;
    if ((fifth & 0xF0) == 0) return static_cast<std::int32_t>(result);
    // A high half of zero ended the number above; the only other one accepted is F, which marks a
    // negative value widened to 64 bits. "80 80 80 80 10" has 1 there and overflows.
    if ((fifth & 0xF0) != 0xF0) throw eng::Overflow();
    for (int i = 0; i < 5; ++i) {
      // Running out within this tail raises a different error from Byte(), and the inline reader
      // has to match that as well.
      if (offset >= static_cast<std::int64_t>(data.size())) throw eng::IndexOutOfRange();
      // The tail must be four FF bytes and then 01. The offset moves before the comparison, so a
      // mismatch leaves it just past the wrong byte.
      if (data[static_cast<size_t>(offset++)] != (i < 4 ? 0xFF : 0x01)) throw eng::Overflow();
    }
    return static_cast<std::int32_t>(result);
  }

  std::int64_t Int64() {
    std::uint64_t result = 0;
    for (int i = 0; i < 9; ++i) {
      const std::uint8_t b = Byte();
      result |= static_cast<std::uint64_t>(b & 0x7F) << (7 * i);
      if (b < 0x80) return static_cast<std::int64_t>(result);
    }
    // Nine bytes gave 63 bits, so the tenth supplies only the top one and its other bits are
    // ignored: nine FF bytes followed by 7F read as -1, just as with 01. No eleventh byte is read.
    result |= static_cast<std::uint64_t>(Byte() & 0x01) << 63;
    return static_cast<std::int64_t>(result);
  }

  // Strings here are ASCII but for 0xFF bytes, each of which stands for U+FFFD.
  std::optional<std::string> String() {
    const std::int32_t length = Int32();
    if (length == -1) return std::nullopt;
    // Any negative length other than -1 is an error, as is one that runs past the data. The length
    // itself has been consumed by then, so the offset stays just after it: "05 61 62" asks for
    // five bytes and has two.
    if (length < 0 || offset + length > static_cast<std::int64_t>(data.size())) {
      throw eng::ArgumentOutOfRange("count");
    }
    std::string out;
    for (std::int32_t i = 0; i < length; ++i) {
      const std::uint8_t b = data[static_cast<size_t>(offset++)];
      // FF cannot occur in valid UTF-8. One such byte becomes three, so the text can be longer
      // than the stored length.
      if (b == 0xFF) {
        out += "\xEF\xBF\xBD";
      } else {
        out.push_back(static_cast<char>(b));
      }
    }
    return out;
  }
};

template <class Read>
Outcome Reference(const Bytes& data, std::int64_t start, Read read) {
  RefReader reader{data, start};
  try {
    // Braces evaluate their parts from left to right, so the offset is taken after the read has
    // moved it.
    return {read(reader), reader.offset};
  } catch (const eng::Exception& e) {
    return {ErrorText(e), reader.offset};
  }
}

template <class Read>
Outcome Actual(const Bytes& data, std::int64_t start, Read read) {
  BS::InitializeRead();
  // Set after InitializeRead, so that the read begins here.
  BS::ReadOffset = start;
  try {
    std::string result = read(BS::Data(data));
    return {std::move(result), BS::ReadOffset};
  } catch (const eng::Exception& e) {
    // The offset is static and survives the exception, so the position after a failed read is
    // compared too.
    return {ErrorText(e), BS::ReadOffset};
  }
}

// The quotes keep a text that reads none apart from a missing string.
std::string Text(const std::optional<std::string>& s) { return s ? "\"" + *s + "\"" : "none"; }

// Varint shapes, whole, cut short and malformed.
std::vector<Bytes> VarintPatterns() {
  std::vector<Bytes> patterns;
  // Values on both sides of the points where the encoding grows, such as 127 and 128, 16383 and
  // 16384, 268435455 and 268435456, plus the limits of 32 and 64 bits.
  for (std::int64_t v : std::initializer_list<std::int64_t>{
           0LL, 1LL, 127LL, 128LL, 300LL, 16383LL, 16384LL, 268435455LL, 268435456LL, 2147483647LL,
           4294967295LL, 4294967296LL, -1LL, -2LL, -268435456LL, -2147483648LL,
           std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min()}) {
    const Bytes whole = RefVarint(static_cast<std::uint64_t>(v));
    patterns.push_back(whole);
    // Adds each shorter beginning of the encoding: 300 is "AC 02", so "AC" is added. At the end of
    // the data it is cut short; elsewhere the fill bytes carry it on.
    for (std::ptrdiff_t cut = 1; cut < std::ssize(whole); ++cut)
      patterns.emplace_back(whole.begin(), whole.begin() + cut);
  }
  // Forms that the encoder above does not all produce: bad high bits in the fifth byte, a wrong
  // byte in the tail of a negative value, and surplus bits or bytes at the end.
  for (const char* hex :
       {"80 80 80 80 10", "80 80 80 80 0F", "80 80 80 80 8F", "80 80 80 80 F0 FF FF FF FE 01",
        "80 80 80 80 F0 FF FF FF FF 00", "80 80 80 80 F0 FF FF FF FF 81", "FF FF FF FF 7F",
        "FF FF FF FF FF FF FF FF FF 7F", "FF FF FF FF FF FF FF FF FF FF FF"}) {
    patterns.push_back(Hex(hex));
  }
  return patterns;
}

// pattern after `lead` bytes, followed by `tail` bytes of fill: every distance from the end.
template <class Check>
void ForEachPlacement(const Bytes& pattern, Check check) {
  // A cut varint is ended by 00, ended with an extra bit by 01, and continued by FF.
  for (std::uint8_t fill : {0x00, 0xFF, 0x01}) {
    // Up to 12 spare bytes is more than the ten of the longest varint, so both the roomy case and
    // each tight one occur: 3 fills by 13 tails make 39 placements a pattern.
    for (size_t tail = 0; tail <= 12; ++tail) {
      Bytes data(3 + pattern.size() + tail, fill);
      // The lead is zero whatever the fill, so the pattern starts at offset 3 and not at the start
      // of the data.
      std::fill_n(data.begin(), 3, 0x00);
      std::copy(pattern.begin(), pattern.end(), data.begin() + 3);
      check(data, 3);
    }
  }
}

TEST(ByteSerializerFastPath, VarintReadsMatchTheByteAtATimeForm) {
  for (const Bytes& pattern : VarintPatterns()) {
    SCOPED_TRACE(ToHex(pattern));
    ForEachPlacement(pattern, [](const Bytes& data, std::int64_t start) {
      SCOPED_TRACE(ToHex(data));
      auto int32 = [](auto& r) { return std::to_string(r.Int32()); };
      auto int64 = [](auto& r) { return std::to_string(r.Int64()); };
      EXPECT_EQ(Actual(data, start, [](BS::Data d) { return std::to_string(BS::ReadInt32Variant(d)); }),
                Reference(data, start, int32));
      EXPECT_EQ(Actual(data, start, [](BS::Data d) { return std::to_string(BS::ReadInt64Variant(d)); }),
                Reference(data, start, int64));
      EXPECT_EQ(Actual(data, start, [](BS::Data d) { return std::to_string(BS::ReadUInt64Variant(d)); }),
                Reference(data, start,
                          [](auto& r) { return std::to_string(static_cast<std::uint64_t>(r.Int64())); }));
      // A 16-bit read takes a whole 32-bit varint and keeps its low 16 bits, so 268435456 gives 0
      // without an error.
      EXPECT_EQ(Actual(data, start, [](BS::Data d) { return std::to_string(BS::ReadUInt16Variant(d)); }),
                Reference(data, start,
                          [](auto& r) { return std::to_string(static_cast<std::uint16_t>(r.Int32())); }));
      // Only 1 is true; 2 or -1 read as false, and the errors are those of a 32-bit read.
      EXPECT_EQ(Actual(data, start, [](BS::Data d) { return BS::ReadBool(d) ? "true" : "false"; }),
                Reference(data, start, [](auto& r) { return r.Int32() == 1 ? "true" : "false"; }));
    });
  }
}

TEST(ByteSerializerFastPath, StringReadsMatchTheByteAtATimeForm) {
  // Lengths without a matching text: -1 for none, -2 as an invalid length, 5 with two bytes
  // present, and 128 with one.
  std::vector<Bytes> patterns = {Hex("FF FF FF FF FF FF FF FF FF 01"), Hex("FE FF FF FF FF FF FF FF FF 01"),
                                 Hex("05 61 62"), Hex("80 01 61")};
  // Lengths just below, at and above 4, 8, 16 and 32, where block-wise code changes path, and 127
  // and 128, where the length prefix grows to two bytes.
  for (size_t length : {0, 1, 2, 3, 4, 7, 8, 9, 15, 16, 17, 31, 32, 33, 127, 128, 150}) {
    Bytes ascii = RefInt32(static_cast<std::int32_t>(length));
    for (size_t i = 0; i < length; ++i) ascii.push_back(static_cast<std::uint8_t>('a' + i % 26));
    patterns.push_back(ascii);
    // One malformed byte at the start, the middle and the end.
    for (size_t at : {size_t{0}, length / 2, length - 1}) {
      // For an empty text length - 1 wraps around, so the loop is left before any position is
      // used.
      if (length == 0) break;
      Bytes bad = ascii;
      // The size less the length is the size of the prefix, which is skipped: a text of 128 has
      // two prefix bytes, so position 0 is byte 2.
      bad[bad.size() - length + at] = 0xFF;
      patterns.push_back(bad);
    }
  }
  for (const Bytes& pattern : patterns) {
    SCOPED_TRACE(ToHex(pattern));
    ForEachPlacement(pattern, [](const Bytes& data, std::int64_t start) {
      const Outcome expected = Reference(data, start, [](auto& r) { return Text(r.String()); });
      EXPECT_EQ(Actual(data, start, [](BS::Data d) { return Text(BS::ReadString(d)); }), expected);
      // Into storage that already holds a longer text.
      EXPECT_EQ(Actual(data, start,
                       [](BS::Data d) {
                         // Longer than any text these patterns give, so leftovers of the old text
                         // would show.
                         std::string into(200, 'z');
                         // A false return means none and must also have emptied the target; "not
                         // emptied" matches no expected result.
                         return BS::ReadString(d, into) ? Text(into) : into.empty() ? "none" : "not emptied";
                       }),
                expected);
    });
  }
}

TEST(ByteSerializerFastPath, ReadStringIntoLeavesTheTargetOnError) {
  Bytes data = Hex("05 61 62");
  BS::InitializeRead();
  std::string into = "kept";
  // The length says five and two bytes follow. The target may change only after that check, unlike
  // a read of none, which empties it.
  EXPECT_THROW(BS::ReadString(BS::Data(data), into), eng::ArgumentOutOfRange);
  EXPECT_EQ(into, "kept");
}

// Puts a small buffer in place for a test and the shared one back afterwards.
class SmallBuffer : public ::testing::Test {
 protected:
  // Small enough that a test can start a write at each offset and make the buffer grow.
  static constexpr size_t kSize = 16;
  // Not zero, so bytes left alone differ from the zeros that growth adds.
  static constexpr std::uint8_t kUntouched = 0xAA;
  void SetUp() override { saved_ = std::exchange(BS::Buffer, Bytes(kSize, kUntouched)); }
  void TearDown() override {
    BS::Buffer = std::move(saved_);
    // The tests set WriteOffset by hand, so a new message is started once the shared buffer is
    // back.
    BS::InitializeWrite();
  }
  Bytes saved_;
};

struct WriteCase {
  std::string name;
  std::function<void()> write;
  std::int64_t room;  // the room the format asks for before this write
  Bytes bytes;
};

std::vector<WriteCase> WriteCases() {
  std::vector<WriteCase> cases;
  for (std::int64_t v :
       {0LL, 1LL, 127LL, 128LL, 16384LL, 268435456LL, 2147483647LL, -1LL, -42LL, -2147483648LL}) {
    const auto i = static_cast<std::int32_t>(v);
    // The room depends on the sign, not on the bytes really written: 1 takes one byte but asks for
    // five, and a negative value asks for ten.
    cases.push_back(
        {"int32 " + std::to_string(v), [i] { BS::WriteInt32Variant(i); }, i < 0 ? 10 : 5, RefInt32(i)});
    const auto u = static_cast<std::uint32_t>(i);
    // The unsigned writer follows the signed rule: 4294967295 is expected as the ten bytes of -1,
    // not as a five-byte varint.
    cases.push_back(
        {"uint32 " + std::to_string(u), [u] { BS::WriteUInt32Variant(u); }, i < 0 ? 10 : 5, RefInt32(i)});
    cases.push_back({"int64 " + std::to_string(v), [v] { BS::WriteInt64Variant(v); }, 10,
                     RefVarint(static_cast<std::uint64_t>(v))});
    // Four bytes, lowest first, whatever the value: -42 is "D6 FF FF FF".
    cases.push_back({"int fixed " + std::to_string(i),
                     [i] { BS::WriteInt(i); },
                     4,
                     {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
                      static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)}});
  }
  for (std::uint64_t v :
       std::initializer_list<std::uint64_t>{std::uint64_t{1} << 62, (std::uint64_t{1} << 63) - 1,
                                            std::uint64_t{1} << 63, 0x8123456789ABCDEFull, ~0ull}) {
    cases.push_back({"uint64 " + std::to_string(v), [v] { BS::WriteUInt64Variant(v); }, 10, RefVarint(v)});
  }
  cases.push_back({"uint16 65535", [] { BS::WriteUInt16Variant(65535); }, 5, RefVarint(65535)});
  cases.push_back({"byte", [] { BS::WriteByte(0x5C); }, 1, {0x5C}});
  // The token is (16 << 3) | 5 = 133, which no longer fits one byte and is written as "85 01".
  cases.push_back({"token 16/5", [] { BS::WriteToken(16, 5, (16 << 3) | 5); }, 5, RefVarint((16 << 3) | 5)});
  // None is stored as the length -1 with no text, so it takes ten bytes, while an empty text takes
  // the single byte 00.
  cases.push_back({"none string", [] { BS::WriteString(std::optional<std::string>()); }, 10, RefInt32(-1)});
  for (size_t length : {0, 1, 2, 3, 4, 5, 7, 8, 9, 12, 15, 16, 17, 40, 127, 128, 150}) {
    std::string text;
    for (size_t i = 0; i < length; ++i) text.push_back(static_cast<char>('A' + i % 26));
    Bytes bytes = RefInt32(static_cast<std::int32_t>(length));
    bytes.insert(bytes.end(), text.begin(), text.end());
    // The prefix is counted as five bytes even when it takes one or two.
    cases.push_back({"string of " + std::to_string(length), [text] { BS::WriteString(text); },
                     5 + static_cast<std::int64_t>(length), bytes});
    if (length > 0) {
      // A malformed last byte is written as U+FFFD.
      std::string bad = text;
      bad.back() = '\xFF';
      // One bad byte becomes three, so the stored length grows by two. At 127 this also lengthens
      // the prefix, as 129 needs two bytes.
      Bytes fixed = RefInt32(static_cast<std::int32_t>(length + 2));
      fixed.insert(fixed.end(), text.begin(), text.end() - 1);
      fixed.insert(fixed.end(), {0xEF, 0xBF, 0xBD});
      // The room is asked for the fixed text.
      cases.push_back({"malformed string of " + std::to_string(length), [bad] { BS::WriteString(bad); },
                       5 + static_cast<std::int64_t>(length) + 2, fixed});
    }
  }
  return cases;
}

// Doubles until offset plus room is strictly below the size. With 16 bytes and room 5, offset 10
// stays at 16, but offset 11 grows to 32 although the five bytes would just fit.
size_t RefGrown(size_t size, std::int64_t offset, std::int64_t room) {
  while (offset + room >= static_cast<std::int64_t>(size)) size *= 2;
  return size;
}

TEST_F(SmallBuffer, WritesMatchTheByteAtATimeFormAtEveryDistanceFromTheBufferEnd) {
  for (const WriteCase& c : WriteCases()) {
    SCOPED_TRACE(c.name);
    for (int start = 0; start < static_cast<int>(kSize); ++start) {
      SCOPED_TRACE(start);
      // Refilled for each start, because the previous write may have grown the buffer.
      BS::Buffer.assign(kSize, kUntouched);
      BS::WriteOffset = start;
      c.write();
      // The bytes before and after the write stay as they were; a grown buffer is zero beyond
      // the old bytes.
      Bytes expected(kSize, kUntouched);
      expected.resize(RefGrown(kSize, start, c.room), 0);
      std::copy(c.bytes.begin(), c.bytes.end(), expected.begin() + start);
      EXPECT_EQ(BS::WriteOffset, start + static_cast<int>(c.bytes.size()));
      EXPECT_EQ(BS::Buffer.size(), expected.size());
      // Compares the whole buffer, so a fast path that stored a wide block and spilled over its
      // neighbours would show up as a changed AA.
      EXPECT_EQ(ToHex(BS::Buffer), ToHex(expected));
    }
  }
}

// The length is known only after the body is written, so one byte is reserved first and filled in
// by EndOffset. From 128 on the length needs two bytes and the body has to move up by one; the
// sizes 127, 128 and 129 surround that point.
TEST_F(SmallBuffer, NestedLengthsMatchAtEveryDistanceFromTheBufferEnd) {
  for (size_t body : {0, 1, 126, 127, 128, 129, 300}) {
    SCOPED_TRACE(body);
    for (int start = 0; start < static_cast<int>(kSize); ++start) {
      BS::Buffer.assign(kSize, kUntouched);
      BS::WriteOffset = start;
      const int at = BS::GetOffset();
      for (size_t i = 0; i < body; ++i) BS::WriteByte(static_cast<std::uint8_t>(i));
      BS::EndOffset(at);
      Bytes expected = RefInt32(static_cast<std::int32_t>(body));
      for (size_t i = 0; i < body; ++i) expected.push_back(static_cast<std::uint8_t>(i));
      // Asserted, because the range compared next is built from WriteOffset.
      ASSERT_EQ(BS::WriteOffset, start + static_cast<int>(expected.size()));
      EXPECT_EQ(ToHex(Bytes(BS::Buffer.begin() + start, BS::Buffer.begin() + BS::WriteOffset)),
                ToHex(expected));
    }
  }
  // Positions that hold no reserved byte of the current message.
  BS::InitializeWrite();
  // With one byte written, 0 is the only valid position: -1 lies before it, 1 is the write
  // position itself, and no byte follows that a length of 1 could cover. The refused calls must
  // leave the message alone, as the three-byte result at the end shows.
  BS::WriteByte(0);
  EXPECT_THROW(BS::EndOffset(-1), eng::ArgumentOutOfRange);
  EXPECT_THROW(BS::EndOffset(1), eng::ArgumentOutOfRange);
  EXPECT_THROW(BS::EndOffset(0, 1), eng::ArgumentOutOfRange);
  EXPECT_THROW(BS::EndOffset(0, -1), eng::ArgumentOutOfRange);
  // A given length shorter than what follows is stored as given.
  BS::WriteByte(7);
  BS::WriteByte(8);
  BS::EndOffset(0, 1);
  EXPECT_EQ(ToHex(BS::ToArray()), "01 07 08");
}

TEST(ByteSerializerFastPath, AsciiTestMatchesAByteLoop) {
  // Up to 70 covers whole blocks of 8, 16, 32 and 64 bytes with various remainders. The empty text
  // counts as ASCII.
  for (size_t length = 0; length <= 70; ++length) {
    const std::string ascii(length, 'a');
    EXPECT_TRUE(detail::IsAscii(ascii)) << length;
    for (size_t at = 0; at < length; ++at) {
      std::string text = ascii;
      // 80 is the lowest byte outside ASCII, with only the top bit set. Trying it at each position
      // catches a block or remainder that is skipped.
      text[at] = '\x80';
      EXPECT_FALSE(detail::IsAscii(text)) << length << " " << at;
    }
  }
}

}  // namespace
}  // namespace vexa
