/*
 * Turns objects into tagged fields and back through handlers kept in parallel lists, where a
 * type's index is its key. A top-level write resets WriteOffset and lets the handler append to the
 * one shared Buffer, so the result must be copied or saved before the next write. A top-level read
 * resets ReadOffset and BlockEnd, which the readers then move through the given bytes. The storage
 * methods wrap these two paths with file access, and the remaining functions are the slower cases
 * behind the header's inline readers and writers.
 */
#include "byteserializer/ByteSerializer.h"

#include <bit>
#include <cstring>
#include <limits>

#include "core/FileHelper.h"
#include "core/VexaLogger.h"
#include "engine/core/Exceptions.h"
#include "engine/text/Utf.h"

namespace vexa {

namespace {

// Valid UTF-8 in the strict sense: no malformed bytes and no encoded surrogates.
bool IsStrictUtf8(std::string_view s) {
  // The skipped words are pure ASCII, so pos is sure to stand at the start of a character.
  size_t pos = detail::AsciiWords(s);
  while (pos < s.size()) {
    const auto b = static_cast<unsigned char>(s[pos]);
    if (b < 0x80) {
      ++pos;
      continue;
    }
    const size_t start = pos;
    const char32_t cp = eng::text::DecodeNext(s, pos);
    if (cp == eng::text::kReplacement) {
      // A genuine U+FFFD is three bytes EF BF BD; anything else decoded to it was malformed.
      if (pos - start != 3) return false;
      if (static_cast<unsigned char>(s[start]) != 0xEF) return false;
    } else if (eng::text::IsHighSurrogate(cp) || eng::text::IsLowSurrogate(cp)) {
      return false;
    }
  }
  return true;
}

// The text with every malformed byte run and every lone surrogate replaced by U+FFFD, the way
// the format's UTF-8 coding treats them in both directions.
std::string Utf8Replaced(std::string_view s) {
  std::string out;
  // Only a first estimate: one malformed byte can turn into the three bytes of U+FFFD, so the text
  // may outgrow it.
  out.reserve(s.size());
  size_t pos = 0;
  while (pos < s.size()) {
    char32_t cp = eng::text::DecodeNext(s, pos);
    if (eng::text::IsHighSurrogate(cp) || eng::text::IsLowSurrogate(cp)) cp = eng::text::kReplacement;
    eng::text::AppendUtf8(out, cp);
  }
  return out;
}

std::int64_t DataSize(ByteSerializer::Data data) { return static_cast<std::int64_t>(data.size()); }

}  // namespace

void ByteSerializer::RegisterSerializer(const TypeInfo& t, SerializeHandler write, DeserializeHandler read) {
  TypeMap.Add(&t);
  SerializeMap.Add(write);
  DeserializeMap.Add(read);
}

void ByteSerializer::Serialize(eng::meta::ObjectRef value) {
  // Resetting before the checks makes a missing value or an unregistered type leave an empty
  // message instead of the previous one.
  InitializeWrite();
  if (!value || value.type == nullptr) return;
  const int key = GetKey(*value.type);
  if (key >= 0) SerializeMap[key](value.data);
}

void ByteSerializer::Serialize(const eng::Box& value) {
  Serialize(eng::meta::ObjectRef{const_cast<void*>(value.Data()), value.Type()});
}

void ByteSerializer::Serialize(const void* value, const TypeInfo& type) {
  InitializeWrite();
  if (value == nullptr) return;
  const int key = GetKey(type);
  if (key >= 0) SerializeMap[key](value);
}

void ByteSerializer::Serialize(int key, const void* value) {
  if (key < 0 || key >= SerializeMap.Length) throw eng::ArgumentOutOfRange("key");
  SerializeMap[key](value);
}

std::vector<std::uint8_t> ByteSerializer::SerializeReturn(const eng::Box& value) {
  // Returns before Serialize, so the message already in Buffer stays untouched.
  if (!value) return {};
  Serialize(value);
  return ToArray();
}

eng::Box ByteSerializer::Deserialize(Data data, const TypeInfo& type, eng::Box value) {
  InitializeRead();
  const int key = GetKey(type);
  if (key < 0) return value;
  if (!value) {
    value = eng::Box::New(type);
  } else if (value.Type() != &type) {
    throw eng::InvalidCast();
  }
  DeserializeMap[key](value.Data(), data);
  return value;
}

bool ByteSerializer::Deserialize(Data data, const TypeInfo& type, void* value) {
  InitializeRead();
  const int key = GetKey(type);
  if (key < 0 || value == nullptr) return false;
  DeserializeMap[key](value, data);
  return true;
}

void ByteSerializer::Deserialize(Data data, int key, void* value) {
  if (key < 0 || key >= DeserializeMap.Length) throw eng::ArgumentOutOfRange("key");
  DeserializeMap[key](value, data);
}

bool ByteSerializer::TryLoad(const TypeInfo& t, eng::Box& returnType, const std::string& fileName) {
  // A type without a handler reads nothing: its file is not judged.
  if (!CanSerialize(t)) return false;
  return FileHelper::LoadStored(
             fileName,
             [&](Data b) {
               // A field takes a token and at least one value byte, and ReadToken reports the end
               // when a single byte is left, so shorter input cannot hold a field.
               if (b.size() < 2) return false;
               returnType = Deserialize(b, t, eng::Box());
               return true;
             },
             "ByteSerializer")
      .Loaded();
}

bool ByteSerializer::TryLoad(const TypeInfo& t, eng::Box& returnType, Data b) {
  if (b.size() < 2) return false;
  // Without a handler nothing would be read: that is no load.
  if (!CanSerialize(t)) return false;
  try {
    // The value is built in a separate box and assigned last, so an exception midway cannot leave
    // returnType half filled.
    returnType = Deserialize(b, t, eng::Box());
    return true;
  } catch (const std::exception& e) {
    // The platform gives no stack trace or source: those parts stay empty.
    VexaLogger::LogError(std::string("Error message: ") + e.what() + "\nStackTrace:\n\nSource:\n");
    return false;
  }
}

bool ByteSerializer::Save(const TypeInfo& /*t*/, const eng::Box& o, const std::string& fileName) {
  if (!o) return FileHelper::TryWriteAllBytes(fileName, Data());
  // Must come before Serialize: an unregistered type would produce an empty message, and the
  // existing file would be replaced by an empty one.
  if (!CanSerialize(*o.Type())) return false;
  Serialize(o);
  // Only the first WriteOffset bytes belong to this message; the rest of Buffer may hold bytes of
  // earlier, longer ones.
  return FileHelper::TryWriteAllBytes(fileName, Data(Buffer.data(), static_cast<std::size_t>(WriteOffset)));
}

bool ByteSerializer::Save(const TypeInfo& /*t*/, const Bytes* serializedData, const std::string& fileName) {
  return FileHelper::TryWriteAllBytes(fileName, serializedData ? Data(*serializedData) : Data());
}

std::optional<ByteSerializer::Bytes> ByteSerializer::LoadFile(const TypeInfo& /*t*/,
                                                              const std::string& fileName) {
  return FileHelper::ReadSavedBytes(fileName);
}

// Only what the handler writes survives the round trip; other members get the values of a new box.
// An unregistered type gives none.
eng::Box ByteSerializer::DeepClone(const eng::Box& o) {
  if (!o) return eng::Box();
  const Bytes bytes = SerializeReturn(o);
  return Deserialize(Data(bytes), *o.Type(), eng::Box());
}

std::vector<std::uint8_t> ByteSerializer::ToArray() {
  return std::vector<std::uint8_t>(Buffer.begin(), Buffer.begin() + WriteOffset);
}

// Doubles the buffer until it is strictly larger than the need: with 1024 bytes, offset 1020 and
// count 5, the need is 1025 and the size becomes 2048. The resize can move the storage, so
// pointers into Buffer must be taken after the room is made.
void ByteSerializer::Grow(std::int64_t count) {
  const std::int64_t need = static_cast<std::int64_t>(WriteOffset) + count;
  // The offsets are ints: a message cannot grow past the largest int.
  if (count < 0 || need >= std::numeric_limits<std::int32_t>::max()) throw eng::Overflow();
  if (need < static_cast<std::int64_t>(Buffer.size())) return;
  std::size_t size = Buffer.size();
  while (static_cast<std::int64_t>(size) <= need) size *= 2;
  Buffer.resize(size);
}

void ByteSerializer::WriteToken(int fieldNumber, int wireType) {
  // Field 2 with wire type 2 gives (2 << 3) | 2 = 18, the single byte 0x12.
  const auto combined = static_cast<std::int32_t>((static_cast<std::uint32_t>(fieldNumber) << 3) |
                                                  static_cast<std::uint32_t>(wireType & 7));
  WriteToken(fieldNumber, wireType, combined);
}

void ByteSerializer::WriteStringChecked(std::string_view value) {
  if (!detail::IsAscii(value) && !IsStrictUtf8(value)) {
    const std::string replaced = Utf8Replaced(value);
    // Recurses only once, because the replaced text passes the strict check.
    WriteStringChecked(replaced);
    return;
  }
  if (value.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    throw eng::Overflow();
  }
  const auto length = static_cast<std::int32_t>(value.size());
  // Room for the longest length prefix and the text is made in one step, with a 64-bit sum that
  // cannot overflow for lengths near the int limit.
  EnsureSize(static_cast<std::int64_t>(Variant32Size) + length);
  WriteInt32Variant(length);
  // An empty view may hold a null pointer, which memcpy must not be given even for zero bytes.
  if (length > 0) std::memcpy(Buffer.data() + WriteOffset, value.data(), value.size());
  WriteOffset += length;
}

// Handles lengths that outgrow the one byte GetOffset reserved. For length 300 the varint takes
// two bytes, so the body moves up by one, AC 02 is written at position, and WriteOffset grows by
// one. The nested message must be the last thing written, since only its own bytes are moved.
void ByteSerializer::EndLongOffset(int position, int length) {
  if (position < 0 || length < 0 ||
      static_cast<std::int64_t>(position) + 1 + length > static_cast<std::int64_t>(WriteOffset)) {
    throw eng::ArgumentOutOfRange("length");
  }
  const int n = VarintLength(static_cast<std::uint32_t>(length));
  if (n == 1) {
    Buffer[position] = static_cast<std::uint8_t>(length);
    return;
  }
  EnsureSize(n - 1);
  // Taken after EnsureSize, which may have moved the buffer.
  std::uint8_t* base = Buffer.data();
  std::memmove(base + position + n, base + position + 1, static_cast<std::size_t>(length));
  auto bits = static_cast<std::uint32_t>(length);
  int i = position;
  while (bits >= 0x80) {
    base[i++] = static_cast<std::uint8_t>(bits | 0x80);
    bits >>= 7;
  }
  base[i] = static_cast<std::uint8_t>(bits);
  WriteOffset += n - 1;
}

void ByteSerializer::ThrowEOF() { throw eng::IOError("End of File reached while trying to read byte!"); }

std::uint8_t ByteSerializer::ReadByte(Data data) {
  // ReadSkip can leave the offset beyond the data, so the test is for any position past the end,
  // not just the end itself.
  if (ReadOffset < 0 || ReadOffset >= DataSize(data)) ThrowEOF();
  return data[static_cast<std::size_t>(ReadOffset++)];
}

// The reader that checks each byte, used near the end of the data or on malformed bytes. AC 02
// gives 0x2C + (2 << 7) = 300 and returns 2.
int ByteSerializer::TryReadInt32Variant(Data data, std::int32_t& value) {
  std::uint8_t small = 0;
  if (TryReadOneByteVarint(data, small)) {
    value = small;
    return 1;
  }
  std::uint32_t result = 0;
  for (int i = 0; i < 4; ++i) {
    const std::uint8_t b = ReadByte(data);
    result |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
    if ((b & 0x80) == 0) {
      value = static_cast<std::int32_t>(result);
      return i + 1;
    }
  }
  const std::uint8_t fifth = ReadByte(data);
  // Four groups have filled 28 bits, so just the low half of this byte fits. Its high half is 0 in
  // a five-byte value and F in a sign-extended negative: -1 is nine FF and then 01, though FF FF
  // FF FF 0F also reads as -1.
  result |= static_cast<std::uint32_t>(fifth & 0x0F) << 28;
  if ((fifth & 0xF0) == 0) {
    value = static_cast<std::int32_t>(result);
    return 5;
  }
  if ((fifth & 0xF0) != 0xF0) throw eng::Overflow();
  // The sign-extended ten-byte form: four 0xFF, then 0x01.
  for (int i = 0; i < 5; ++i) {
    // Data that ends inside this tail raises IndexOutOfRange, not the IOError of ReadByte.
    if (ReadOffset < 0 || ReadOffset >= DataSize(data)) throw eng::IndexOutOfRange();
    const std::uint8_t b = data[static_cast<std::size_t>(ReadOffset++)];
    if (b != (i < 4 ? 0xFF : 0x01)) throw eng::Overflow();
  }
  value = static_cast<std::int32_t>(result);
  return 10;
}

int ByteSerializer::TryReadUInt64Variant(Data data, std::int64_t& value) {
  std::uint8_t small = 0;
  if (TryReadOneByteVarint(data, small)) {
    value = small;
    return 1;
  }
  std::uint64_t result = 0;
  for (int i = 0; i < 9; ++i) {
    const std::uint8_t b = ReadByte(data);
    result |= static_cast<std::uint64_t>(b & 0x7F) << (7 * i);
    if ((b & 0x80) == 0) {
      value = static_cast<std::int64_t>(result);
      return i + 1;
    }
  }
  // The tenth byte only carries bit 63.
  const std::uint8_t tenth = ReadByte(data);
  // Other bits of this byte are dropped without an error, whereas the int32 reader raises on a
  // malformed tail.
  result |= static_cast<std::uint64_t>(tenth & 0x01) << 63;
  value = static_cast<std::int64_t>(result);
  return 10;
}

void ByteSerializer::RaiseNegativeLength() {
  VexaLogger::LogError("Something not ok");
  // Moving backwards could loop forever over the same bytes.
  throw eng::FormatError("Something not ok");
}

void ByteSerializer::RaiseBadStringLength() { throw eng::ArgumentOutOfRange("count"); }

// Raised by ReadEndSubItem when reading has gone past the end of the enclosing block; unread bytes
// in the nested one do not cause it.
void ByteSerializer::RaiseUnfinishedSubItem() {
  throw eng::InvalidOperation("Sub-message not read entirely");
}

// Fixed-width and block skips move the offset without checking it against the data. If it lands
// past the end, the next ReadToken returns 0, and inside a nested message ReadEndSubItem raises
// once the enclosing block's end is passed.
void ByteSerializer::ReadSkip(Data data) {
  switch (CurrentWireType) {
    case 0: {
      std::int64_t ignored = 0;
      TryReadUInt64Variant(data, ignored);
      break;
    }
    case 1:
      ReadOffset += 8;
      break;
    case 2: {
      const std::int32_t length = ReadInt32Variant(data);
      if (length < 0) RaiseNegativeLength();
      ReadOffset += length;
      break;
    }
    case 5:
      ReadOffset += 4;
      break;
    // Other wire types skip nothing, but their token is already consumed, so a handler's read loop
    // still moves forward.
    default:
      break;
  }
}

std::string ByteSerializer::DecodeUtf8(std::string_view bytes) {
  // Valid text is copied byte for byte; only text that fails the check pays for being decoded and
  // rebuilt.
  if (IsStrictUtf8(bytes)) return std::string(bytes);
  return Utf8Replaced(bytes);
}

}  // namespace vexa
