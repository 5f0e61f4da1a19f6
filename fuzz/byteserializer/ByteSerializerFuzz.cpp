// Feeds arbitrary bytes to the format readers: the first byte picks a registered value type
// whose handler reads the rest, or a generic message walker that reads fields by number through
// every reader kind, nested messages included. A value read is written again, and what is written
// must read back to a value that writes the same bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "byteserializer/ByteSerializer.h"
#include "byteserializer/ByteSerializerRegistration2.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"

namespace {

using vexa::ByteSerializer;

void Walk(ByteSerializer::Data data, int depth) {
  for (int field; (field = ByteSerializer::ReadToken(data)) > 0;) {
    switch (field % 8) {
      case 1:
        (void)ByteSerializer::ReadInt32Variant(data);
        break;
      case 2:
        (void)ByteSerializer::ReadInt64Variant(data);
        break;
      case 3:
        (void)ByteSerializer::ReadFloat(data);
        break;
      case 4:
        (void)ByteSerializer::ReadString(data);
        break;
      case 5:
        (void)ByteSerializer::ReadBool(data);
        break;
      case 6:
        if (depth < 16) {
          const vexa::MemoryOffset token = ByteSerializer::ReadStartSubItem(data);
          Walk(data, depth + 1);
          ByteSerializer::ReadEndSubItem(token);
          break;
        }
        [[fallthrough]];
      default:
        ByteSerializer::ReadSkip(data);
        break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  static eng::LogCapture quiet;  // keeps "Something not ok" off stderr
  static const bool registered = [] {
    vexa::ByteSerializerRegistration2::_RegisterAsSerializer();
    return true;
  }();
  (void)registered;
  quiet.Clear();
  if (size == 0) return 0;
  const ByteSerializer::Data data(bytes + 1, size - 1);
  const int key = bytes[0] % 9;
  if (key < ByteSerializer::TypeMap.Length) {
    // Through the storage entry point, which must report every failure instead of raising.
    const auto& type = *ByteSerializer::TypeMap[key];
    eng::Box result;
    if (!ByteSerializer::Instance().TryLoad(type, result, data)) return 0;
    const std::vector<std::uint8_t> written = ByteSerializer::SerializeReturn(result);
    eng::Box back;
    if (!written.empty() && !ByteSerializer::Instance().TryLoad(type, back, ByteSerializer::Data(written)))
      __builtin_trap();  // what the writer wrote does not read
    if (written.empty()) back = ByteSerializer::Deserialize(ByteSerializer::Data(written), type, eng::Box());
    if (ByteSerializer::SerializeReturn(back) != written) __builtin_trap();
    return 0;
  }
  try {
    ByteSerializer::InitializeRead();
    Walk(data, 0);
  } catch (const eng::Exception&) {
    // A reported failure is a valid outcome.
  }
  return 0;
}
