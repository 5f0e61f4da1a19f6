#pragma once
// The tagged binary format: a message is a plain run of fields, each a token (field number and
// wire type) followed by a varint, a little-endian fixed-width value or a length-prefixed block
// (a string or a nested message). Tokens, varints and the wire types 0, 1, 2 and 5 are laid out
// as in Protocol Buffers; integers carry no zig-zag coding, so a negative int32 always takes ten
// bytes.
//
// All state is static, one set per process, and belongs to the main thread. The shared write
// buffer and the read/write positions are NOT re-entrant: a handler must never start a top-level
// write or read (which resets the positions) while another is in progress, and a message held in
// `Buffer` is valid only until the next top-level write.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "core/BasicSingleton.h"
#include "core/BufferedList.h"
#include "engine/meta/Box.h"
#include "engine/meta/TypeInfo.h"
#include "engine/meta/TypeOf.h"
#include "vjson/ISerializer.h"

namespace vexa {

// Where a nested message started reading: the enclosing block end to restore afterwards, and the
// nested length.
struct MemoryOffset {
  const std::int64_t value;
  const std::int32_t length;
  explicit MemoryOffset(std::int64_t value) : value(value), length(0) {}
  MemoryOffset(std::int64_t value, std::int32_t length) : value(value), length(length) {}
};

// The byte format as the third serializer of storage (version 3). Its instance holds no state.
class ByteSerializer : public BasicSingleton<ByteSerializer>, public ISerializer {
 public:
  using Data = std::span<const std::uint8_t>;
  using TypeInfo = eng::meta::TypeInfo;
  // Appends the fields of *value, an object of exactly the handler's registered type.
  using SerializeHandler = void (*)(const void* value);
  // Reads fields from data at ReadOffset into *value, which holds the starting value.
  using DeserializeHandler = void (*)(void* value, Data data);

  static constexpr std::uint8_t Version = 3;
  static constexpr int Variant16Size = 3;
  static constexpr int Variant32Size = 5;
  static constexpr int Variant64Size = 10;
  static constexpr int Int32Size = 4;
  static constexpr const char* GENERATED_TYPE_NAME = "BSerializer";
  // Block end of a top-level message.
  static constexpr std::int64_t TopLevelBlockEnd = 2147483647;

  // The one write buffer shared by every write: 1024 bytes at first, doubles, never shrinks.
  static inline std::vector<std::uint8_t> Buffer = std::vector<std::uint8_t>(1024);
  // Bytes written in the current message (also the next write position).
  static inline int WriteOffset = 0;
  // Read positions are 64-bit so a skip over a huge declared length cannot wrap around.
  static inline std::int64_t ReadOffset = 0;
  static inline std::int64_t BlockEnd = TopLevelBlockEnd;
  // Wire type of the last token read (the token writers set it too).
  static inline int CurrentWireType = 0;

  // Registered types in registration order (a type's key is its index) and their handlers at
  // the same index. Handlers are registered once before the first scene and never removed.
  static inline BufferedList<const TypeInfo*> TypeMap;
  static inline BufferedList<SerializeHandler> SerializeMap;
  static inline BufferedList<DeserializeHandler> DeserializeMap;

  // --- registry: keyed by exact run-time type (a base or derived type does not match) ---
  // A type registered twice keeps its first entry in every look-up.
  static void RegisterSerializer(const TypeInfo& t, SerializeHandler write, DeserializeHandler read);
  // Index of the first entry of exactly t; -1 when none.
  [[nodiscard]] static int GetKey(const TypeInfo& t);
  [[nodiscard]] static bool CanSerialize(const TypeInfo& t) { return GetKey(t) >= 0; }

  // --- top-level writing and reading ---
  // A fresh message holding value by the handler of its exact run-time type; nothing is written
  // for none or an unregistered type.
  static void Serialize(eng::meta::ObjectRef value);
  static void Serialize(const eng::Box& value);
  template <class T>
  requires(!std::is_same_v<T, eng::Box> &&
           !std::is_same_v<T, eng::meta::ObjectRef>) static void Serialize(const T& value) {
    const eng::meta::ObjectRef exact = eng::meta::DynamicOf(value);
    if constexpr (std::is_polymorphic_v<T>) {
      // A derived type without a description has no handler of its own.
      if (exact.type->CppType() != typeid(value)) {
        InitializeWrite();
        return;
      }
    }
    Serialize(exact);
  }
  // The same with the handler of type (value is an object of exactly that type).
  static void Serialize(const void* value, const TypeInfo& type);
  // The handler at key, appending to the current message.
  static void Serialize(int key, const void* value);
  // Serialize, then a copy of the message; empty for none.
  [[nodiscard]] static std::vector<std::uint8_t> SerializeReturn(const eng::Box& value);
  template <class T>
  requires(!std::is_same_v<T, eng::Box>)
      [[nodiscard]] static std::vector<std::uint8_t> SerializeReturn(const T& value) {
    Serialize(value);
    return ToArray();
  }

  // Reads a top-level message over value (none: the type's default value). An unregistered
  // type gives value itself; a value of another type than type is InvalidCast.
  [[nodiscard]] static eng::Box Deserialize(Data data, const TypeInfo& type, eng::Box value);
  // In place: *value, an object of exactly type, holds the starting value and receives the
  // result. False (nothing read) when type is not registered.
  static bool Deserialize(Data data, const TypeInfo& type, void* value);
  template <class T>
  [[nodiscard]] static T Deserialize(Data data, T value) {
    Deserialize(data, eng::meta::TypeOf<T>(), static_cast<void*>(&value));
    return value;
  }
  // The handler at key, reading at the current position.
  static void Deserialize(Data data, int key, void* value);

  // --- the serializer interface ---
  using ISerializer::DeserializeObject;
  // The file's bytes by eng::DataFile's rule (a bad file kept aside, an unreadable one left
  // alone); false for an unregistered type without looking at the file.
  bool TryLoad(const TypeInfo& t, eng::Box& returnType, const std::string& fileName) override;
  // Fewer than two bytes, an unregistered type or a read error (logged): false, returnType
  // left as it was.
  bool TryLoad(const TypeInfo& t, eng::Box& returnType, Data b) override;
  // None writes an empty file; an unregistered type writes nothing and gives false; otherwise
  // the message goes straight from Buffer to the file (an atomic replace).
  bool Save(const TypeInfo& t, const eng::Box& o, const std::string& fileName) override;
  [[nodiscard]] std::uint8_t VersionNumber() const override { return Version; }
  // True only for exactly the registered types.
  [[nodiscard]] bool IsSerializable(const TypeInfo& t) override { return CanSerialize(t); }
  [[nodiscard]] Bytes SerializeObject(const eng::Box& o) override { return SerializeReturn(o); }
  [[nodiscard]] eng::Box DeserializeObject(const TypeInfo& t, Data b) override {
    return Deserialize(b, t, eng::Box());
  }
  [[nodiscard]] eng::Box DeserializeObject(const TypeInfo& t, Data b, eng::Box defaultValue) override {
    return Deserialize(b, t, std::move(defaultValue));
  }
  // Writes the bytes (none: an empty file).
  bool Save(const TypeInfo& t, const Bytes* serializedData, const std::string& fileName);
  // The file's bytes; none when it does not exist or cannot be read (the latter logged).
  [[nodiscard]] std::optional<Bytes> LoadFile(const TypeInfo& t, const std::string& fileName);
  // A copy of o made by writing and reading it back.
  [[nodiscard]] eng::Box DeepClone(const eng::Box& o);

  // --- top-level positions ---
  static void InitializeWrite() { WriteOffset = 0; }
  static void InitializeRead() {
    ReadOffset = 0;
    BlockEnd = TopLevelBlockEnd;
  }
  // A copy of the current message.
  [[nodiscard]] static std::vector<std::uint8_t> ToArray();

  // --- format writers: append at WriteOffset and advance it ---
  static void WriteToken(int fieldNumber, int wireType);
  // combined = (fieldNumber << 3) | wireType, precomputed by the handler.
  static void WriteToken(int fieldNumber, int wireType, int combined);
  static void WriteInt32Variant(std::int32_t value);
  static void WriteUInt32Variant(std::uint32_t value);
  static void WriteUInt16Variant(std::uint16_t value);
  static void WriteInt64Variant(std::int64_t value);
  static void WriteUInt64Variant(std::uint64_t value);
  static void WriteInt(std::int32_t value);
  static void WriteFloat(float value);
  static void WriteBool(bool value);
  static void WriteByte(std::uint8_t value);
  static void WriteString(std::string_view value);
  static void WriteString(const std::string& value) { WriteString(std::string_view(value)); }
  // A null pointer is the none string.
  static void WriteString(const char* value);
  // nullopt is the none string (the ten-byte varint -1).
  static void WriteString(const std::optional<std::string>& value);
  // Reserves the one length byte of a nested message; returns its position.
  static int GetOffset();
  // Completes the nested message whose length byte is at position.
  static void EndOffset(int position);
  static void EndOffset(int position, int length);
  // Makes room for count more bytes.
  static void EnsureSize(std::int64_t count);

  // --- format readers: read data at ReadOffset and advance it ---
  // The field number of the next token; 0 at the end of the message, -1 for a zero token.
  [[nodiscard]] static int ReadToken(Data data) {
    // ">=" rather than "==": a read that overshot its block must not go on into the parent's fields.
    if (ReadOffset + 1 >= static_cast<std::int64_t>(data.size()) || ReadOffset >= BlockEnd) return 0;
    const std::int32_t value = ReadInt32Variant(data);
    if (value == 0) return -1;
    CurrentWireType = value & 7;
    return value >> 3;
  }
  // Skips the value of the last token read, by its wire type.
  static void ReadSkip(Data data);
  [[nodiscard]] static std::uint8_t ReadByte(Data data);
  // -1 (and no move) when fewer than four bytes are left.
  [[nodiscard]] static std::int32_t ReadInt(Data data) {
    if (ReadOffset < 0 || ReadOffset + Int32Size > static_cast<std::int64_t>(data.size())) return -1;
    const std::uint8_t* p = data.data() + ReadOffset;
    const std::uint32_t bits = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                               (static_cast<std::uint32_t>(p[2]) << 16) |
                               (static_cast<std::uint32_t>(p[3]) << 24);
    ReadOffset += Int32Size;
    return static_cast<std::int32_t>(bits);
  }
  // The NaN whose bits are all ones (and no move) when fewer than four bytes are left.
  [[nodiscard]] static float ReadFloat(Data data) { return std::bit_cast<float>(ReadInt(data)); }
  [[nodiscard]] static bool ReadBool(Data data) { return ReadInt32Variant(data) == 1; }
  [[nodiscard]] static std::optional<std::string> ReadString(Data data);
  // The same into value, reusing its storage: false and value emptied for the none string;
  // value is left as it was when the read raises.
  static bool ReadString(Data data, std::string& value);
  [[nodiscard]] static std::int32_t ReadInt32Variant(Data data);
  [[nodiscard]] static std::uint32_t ReadUInt32Variant(Data data) {
    return static_cast<std::uint32_t>(ReadInt32Variant(data));
  }
  [[nodiscard]] static std::uint16_t ReadUInt16Variant(Data data) {
    return static_cast<std::uint16_t>(ReadUInt32Variant(data));
  }
  [[nodiscard]] static std::int64_t ReadInt64Variant(Data data);
  [[nodiscard]] static std::uint64_t ReadUInt64Variant(Data data) {
    return static_cast<std::uint64_t>(ReadInt64Variant(data));
  }
  // Both return the number of bytes read.
  static int TryReadInt32Variant(Data data, std::int32_t& value);
  static int TryReadUInt64Variant(Data data, std::int64_t& value);
  [[nodiscard]] static MemoryOffset ReadStartSubItem(Data data);
  static void ReadEndSubItem(const MemoryOffset& token);
  [[noreturn]] static void ThrowEOF();

 private:
  static void Grow(std::int64_t count);
  // Bytes a varint of bits takes: one per started group of seven, at least one.
  template <class Bits>
  [[nodiscard]] static int VarintLength(Bits bits) {
    return static_cast<int>((static_cast<unsigned>(std::bit_width(bits | 1u)) + 6u) / 7u);
  }
  // Writes bits seven at a time, lowest first, after making room for `room` bytes.
  template <class Bits>
  static void WriteVarintBits(Bits bits, int room);
  // The ten bytes of a negative int32, sign-extended to 64 bits: only its low 32 bits vary.
  static void WriteNegativeInt32(std::int32_t value);
  static void WriteStringChecked(std::string_view value);
  static void EndLongOffset(int position, int length);
  // Tokens, lengths, flags and small numbers are varints of one byte: false (nothing moved)
  // when the next byte is missing or is not a whole varint.
  static bool TryReadOneByteVarint(Data data, std::uint8_t& value);
  // Reads a multi-byte varint when ten bytes are left, so no byte needs an end-of-data check.
  // False (nothing moved) when fewer are left or the bytes are malformed: the checked reader
  // then raises exactly as it would have.
  static bool TryReadLongInt32(Data data, std::int32_t& value);
  static bool TryReadLongUInt64(Data data, std::uint64_t& value);
  [[noreturn]] static void RaiseNegativeLength();
  [[noreturn]] static void RaiseBadStringLength();
  [[noreturn]] static void RaiseUnfinishedSubItem();
  // The bytes of a string field, none for the none string; a bad length raises.
  [[nodiscard]] static std::optional<std::string_view> ReadStringBytes(Data data);
  // The bytes as text, malformed runs replaced.
  [[nodiscard]] static std::string DecodeUtf8(std::string_view bytes);
};

namespace detail {
inline constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
inline std::uint64_t Load64(const char* p) noexcept {
  std::uint64_t word;
  std::memcpy(&word, p, 8);
  return word;
}
inline std::uint32_t Load32(const char* p) noexcept {
  std::uint32_t word;
  std::memcpy(&word, p, 4);
  return word;
}
// Copies n bytes of a short text; up to sixteen bytes without a library call, through two
// overlapping loads and stores that touch only the n bytes.
inline void CopyShort(std::uint8_t* to, const char* from, std::size_t n) noexcept {
  if (n > 16) {
    std::memcpy(to, from, n);
  } else if (n >= 8) {
    const std::uint64_t head = Load64(from), tail = Load64(from + n - 8);
    std::memcpy(to, &head, 8);
    std::memcpy(to + n - 8, &tail, 8);
  } else if (n >= 4) {
    const std::uint32_t head = Load32(from), tail = Load32(from + n - 4);
    std::memcpy(to, &head, 4);
    std::memcpy(to + n - 4, &tail, 4);
  } else {
    for (std::size_t i = 0; i < n; ++i) to[i] = static_cast<std::uint8_t>(from[i]);
  }
}
// Length of the leading run of whole 8-byte words that are all ASCII (a multiple of 8).
inline std::size_t AsciiWords(std::string_view s) noexcept {
  const char* p = s.data();
  std::size_t pos = 0;
  // 32 bytes a step while the text is long, then 8.
  for (; pos + 32 <= s.size(); pos += 32) {
    if ((Load64(p + pos) | Load64(p + pos + 8) | Load64(p + pos + 16) | Load64(p + pos + 24)) & kHighBits) {
      break;
    }
  }
  for (; pos + 8 <= s.size(); pos += 8) {
    if (Load64(p + pos) & kHighBits) break;
  }
  return pos;
}

// True when every byte is below 0x80: such text is valid UTF-8 as it stands.
inline bool IsAscii(std::string_view s) noexcept {
  const char* p = s.data();
  const std::size_t n = s.size();
  // The tail is read as one word ending at the last byte, overlapping bytes already seen.
  if (n >= 8) {
    return AsciiWords(s) + 8 > n && (Load64(p + n - 8) & kHighBits) == 0;
  }
  if (n >= 4) return ((Load32(p) | Load32(p + n - 4)) & 0x80808080u) == 0;
  if (n == 0) return true;
  // One to three bytes: the first, the middle and the last cover them all.
  return ((static_cast<unsigned char>(p[0]) | static_cast<unsigned char>(p[n / 2]) |
           static_cast<unsigned char>(p[n - 1])) &
          0x80) == 0;
}
}  // namespace detail

// The writers and readers every handler calls per field stay inline. Each writer reads
// WriteOffset once and stores the new position from that value after its byte stores: a byte
// store may alias any object, so re-reading WriteOffset after one would wait on memory, while
// the next writer's read right after the position store is served from the register.

inline int ByteSerializer::GetKey(const TypeInfo& t) {
  // Every write and read starts here: scan the slots directly rather than through the
  // list's checked indexer.
  if (!TypeMap.Buffer) return -1;
  const std::vector<const TypeInfo*>& slots = *TypeMap.Buffer;
  const int length = std::min(TypeMap.Length, static_cast<std::int32_t>(slots.size()));
  for (int i = 0; i < length; ++i) {
    if (slots[static_cast<std::size_t>(i)] == &t) return i;
  }
  return -1;
}

inline void ByteSerializer::EnsureSize(std::int64_t count) {
  if (count >= 0 &&
      static_cast<std::int64_t>(WriteOffset) + count < static_cast<std::int64_t>(Buffer.size())) {
    return;
  }
  Grow(count);
}

template <class Bits>
inline void ByteSerializer::WriteVarintBits(Bits bits, int room) {
  EnsureSize(room);
  const int at = WriteOffset;
  std::uint8_t* out = Buffer.data() + at;
  int n = 0;
  while (bits >= 0x80) {
    out[n++] = static_cast<std::uint8_t>(bits | 0x80);
    bits >>= 7;
  }
  out[n++] = static_cast<std::uint8_t>(bits);
  WriteOffset = at + n;
}

inline void ByteSerializer::WriteNegativeInt32(std::int32_t value) {
  EnsureSize(Variant64Size);
  const int at = WriteOffset;
  const auto bits = static_cast<std::uint32_t>(value);
  std::uint8_t* out = Buffer.data() + at;
  out[0] = static_cast<std::uint8_t>(bits | 0x80);
  out[1] = static_cast<std::uint8_t>((bits >> 7) | 0x80);
  out[2] = static_cast<std::uint8_t>((bits >> 14) | 0x80);
  out[3] = static_cast<std::uint8_t>((bits >> 21) | 0x80);
  out[4] = static_cast<std::uint8_t>((bits >> 28) | 0xF0);
  out[5] = out[6] = out[7] = out[8] = 0xFF;
  out[9] = 0x01;
  WriteOffset = at + Variant64Size;
}

inline void ByteSerializer::WriteInt32Variant(std::int32_t value) {
  if (value < 0) {
    WriteNegativeInt32(value);
    return;
  }
  WriteVarintBits(static_cast<std::uint32_t>(value), Variant32Size);
}

inline void ByteSerializer::WriteUInt32Variant(std::uint32_t value) {
  WriteInt32Variant(static_cast<std::int32_t>(value));
}

inline void ByteSerializer::WriteUInt16Variant(std::uint16_t value) { WriteUInt32Variant(value); }

inline void ByteSerializer::WriteUInt64Variant(std::uint64_t value) {
  if (value >> 63 == 0) {
    WriteVarintBits(value, Variant64Size);
    return;
  }
  // Negatives and the top half take all ten bytes: the groups are spread without a loop.
  EnsureSize(Variant64Size);
  const int at = WriteOffset;
  std::uint64_t low = detail::kHighBits;
  for (int i = 0; i < 8; ++i) low |= (value << i) & (std::uint64_t{0x7F} << (8 * i));
  std::uint8_t* out = Buffer.data() + at;
  for (int i = 0; i < 8; ++i) out[i] = static_cast<std::uint8_t>(low >> (8 * i));
  out[8] = static_cast<std::uint8_t>((value >> 56) | 0x80);
  out[9] = 0x01;
  WriteOffset = at + Variant64Size;
}

inline void ByteSerializer::WriteInt64Variant(std::int64_t value) {
  WriteUInt64Variant(static_cast<std::uint64_t>(value));
}

inline void ByteSerializer::WriteToken(int /*fieldNumber*/, int wireType, int combined) {
  CurrentWireType = wireType;
  WriteInt32Variant(combined);
}

inline void ByteSerializer::WriteInt(std::int32_t value) {
  EnsureSize(Int32Size);
  const int at = WriteOffset;
  const auto bits = static_cast<std::uint32_t>(value);
  std::uint8_t* out = Buffer.data() + at;
  out[0] = static_cast<std::uint8_t>(bits);
  out[1] = static_cast<std::uint8_t>(bits >> 8);
  out[2] = static_cast<std::uint8_t>(bits >> 16);
  out[3] = static_cast<std::uint8_t>(bits >> 24);
  WriteOffset = at + Int32Size;
}

inline void ByteSerializer::WriteFloat(float value) { WriteInt(std::bit_cast<std::int32_t>(value)); }

inline void ByteSerializer::WriteBool(bool value) { WriteInt32Variant(value ? 1 : 0); }

inline void ByteSerializer::WriteByte(std::uint8_t value) {
  EnsureSize(1);
  const int at = WriteOffset;
  Buffer.data()[at] = value;
  WriteOffset = at + 1;
}

inline void ByteSerializer::WriteString(std::string_view value) {
  const std::size_t size = value.size();
  if (size >= 0x80 || !detail::IsAscii(value)) {
    WriteStringChecked(value);
    return;
  }
  // Short ASCII: one length byte and the bytes as they are.
  EnsureSize(static_cast<std::int64_t>(Variant32Size) + static_cast<std::int64_t>(size));
  const int at = WriteOffset;
  std::uint8_t* out = Buffer.data() + at;
  out[0] = static_cast<std::uint8_t>(size);
  detail::CopyShort(out + 1, value.data(), size);
  WriteOffset = at + 1 + static_cast<int>(size);
}

inline void ByteSerializer::WriteString(const char* value) {
  if (value == nullptr) {
    WriteInt32Variant(-1);
  } else {
    WriteString(std::string_view(value));
  }
}

inline void ByteSerializer::WriteString(const std::optional<std::string>& value) {
  if (!value) {
    WriteInt32Variant(-1);
  } else {
    WriteString(std::string_view(*value));
  }
}

inline int ByteSerializer::GetOffset() {
  EnsureSize(1);
  const int position = WriteOffset;
  Buffer.data()[position] = 0;
  WriteOffset = position + 1;
  return position;
}

inline void ByteSerializer::EndOffset(int position) {
  // Most nested messages are short: their length fits the reserved byte.
  const int end = WriteOffset;
  if (position >= 0 && position < end && end - position - 1 < 0x80) {
    Buffer.data()[position] = static_cast<std::uint8_t>(end - position - 1);
    return;
  }
  EndOffset(position, end - position - 1);
}

inline void ByteSerializer::EndOffset(int position, int length) {
  if (position >= 0 && length >= 0 && length < 0x80 &&
      static_cast<std::int64_t>(position) + 1 + length <= static_cast<std::int64_t>(WriteOffset)) {
    Buffer.data()[position] = static_cast<std::uint8_t>(length);
    return;
  }
  EndLongOffset(position, length);
}

inline bool ByteSerializer::TryReadOneByteVarint(Data data, std::uint8_t& value) {
  const std::int64_t at = ReadOffset;
  if (at < 0 || at >= static_cast<std::int64_t>(data.size())) return false;
  const std::uint8_t b = data[static_cast<std::size_t>(at)];
  if (b >= 0x80) return false;
  value = b;
  ReadOffset = at + 1;
  return true;
}

inline std::int32_t ByteSerializer::ReadInt32Variant(Data data) {
  std::uint8_t small = 0;
  if (TryReadOneByteVarint(data, small)) return small;
  std::int32_t value = 0;
  if (!TryReadLongInt32(data, value)) TryReadInt32Variant(data, value);
  return value;
}

inline bool ByteSerializer::TryReadLongInt32(Data data, std::int32_t& value) {
  const std::int64_t at = ReadOffset;
  if (at < 0 || at + Variant64Size > static_cast<std::int64_t>(data.size())) return false;
  const std::uint8_t* p = data.data() + at;
  std::uint32_t result = 0;
  for (int i = 0; i < 4; ++i) {
    result |= static_cast<std::uint32_t>(p[i] & 0x7F) << (7 * i);
    if (p[i] < 0x80) {
      value = static_cast<std::int32_t>(result);
      ReadOffset = at + i + 1;
      return true;
    }
  }
  result |= static_cast<std::uint32_t>(p[4] & 0x0F) << 28;
  int length = 5;
  if ((p[4] & 0xF0) != 0) {
    // Only the sign-extended ten-byte form: 0xF?, four 0xFF, then 0x01.
    if ((p[4] & 0xF0) != 0xF0 || (p[5] & p[6] & p[7] & p[8]) != 0xFF || p[9] != 0x01) return false;
    length = Variant64Size;
  }
  value = static_cast<std::int32_t>(result);
  ReadOffset = at + length;
  return true;
}

inline std::int64_t ByteSerializer::ReadInt64Variant(Data data) {
  std::uint8_t small = 0;
  if (TryReadOneByteVarint(data, small)) return small;
  std::uint64_t bits = 0;
  if (TryReadLongUInt64(data, bits)) return static_cast<std::int64_t>(bits);
  std::int64_t value = 0;
  TryReadUInt64Variant(data, value);
  return value;
}

inline bool ByteSerializer::TryReadLongUInt64(Data data, std::uint64_t& value) {
  const std::int64_t at = ReadOffset;
  if (at < 0 || at + Variant64Size > static_cast<std::int64_t>(data.size())) return false;
  const std::uint8_t* p = data.data() + at;
  std::uint64_t result = 0;
  for (int i = 0; i < 9; ++i) {
    result |= static_cast<std::uint64_t>(p[i] & 0x7F) << (7 * i);
    if (p[i] < 0x80) {
      value = result;
      ReadOffset = at + i + 1;
      return true;
    }
  }
  // The tenth byte only carries bit 63.
  value = result | (static_cast<std::uint64_t>(p[9] & 0x01) << 63);
  ReadOffset = at + Variant64Size;
  return true;
}

inline std::optional<std::string_view> ByteSerializer::ReadStringBytes(Data data) {
  const std::int32_t length = ReadInt32Variant(data);
  if (length == -1) return std::nullopt;
  if (length < 0 || ReadOffset + length > static_cast<std::int64_t>(data.size())) {
    RaiseBadStringLength();
  }
  const std::string_view bytes(reinterpret_cast<const char*>(data.data() + ReadOffset),
                               static_cast<std::size_t>(length));
  ReadOffset += length;
  return bytes;
}

inline std::optional<std::string> ByteSerializer::ReadString(Data data) {
  std::string value;
  if (!ReadString(data, value)) return std::nullopt;
  return value;
}

inline bool ByteSerializer::ReadString(Data data, std::string& value) {
  const std::optional<std::string_view> bytes = ReadStringBytes(data);
  if (!bytes) {
    value.clear();
    return false;
  }
  if (detail::IsAscii(*bytes)) {
    value.assign(*bytes);
  } else {
    value = DecodeUtf8(*bytes);
  }
  return true;
}

inline MemoryOffset ByteSerializer::ReadStartSubItem(Data data) {
  const std::int32_t length = ReadInt32Variant(data);
  if (length < 0) RaiseNegativeLength();
  MemoryOffset token(BlockEnd, length);
  BlockEnd = ReadOffset + length;
  return token;
}

inline void ByteSerializer::ReadEndSubItem(const MemoryOffset& token) {
  if (ReadOffset > token.value) RaiseUnfinishedSubItem();
  BlockEnd = token.value;
}

}  // namespace vexa
