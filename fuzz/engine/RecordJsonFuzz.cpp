// Any bytes read as engine record JSON into a record of every member kind it takes end in a
// record or an ArgumentError; the text written for a record read reads back and writes the same
// text again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/json/RecordJson.h"
#include "engine/json/StoredField.h"
#include "engine/math/Vector3.h"
#include "engine/meta/TypeOf.h"

namespace {

// The values are negative, zero and positive with gaps between them, so a number such as 3 fits
// the underlying type but matches no enumerator.
enum class Level : int16_t { Low = -2, Mid = 0, High = 7 };
ENG_ENUM(Level, "FuzzRecords.Level", Low, Mid, High)

struct Leaf {
  // Leaf is used both as a single nested member and as a list element of Everything, so one
  // description serves both paths.
  int32_t id = 0;
  std::string name;
  static void DescribeType(eng::meta::Describer<Leaf>& d) {
    d.Name("FuzzRecords.Leaf").Field("id", &Leaf::id).Field("name", &Leaf::name);
  }
};

// Holds one member for each kind of value under test: the integer widths, both float sizes, text,
// an enum, lists and nested records. A member added here must also be listed in DescribeType,
// which is what names the fields to the describer.
struct Everything {
  bool flag = false;
  char16_t letter = u'a';
  uint8_t by = 0;
  int8_t sb = 0;
  int16_t sh = 0;
  uint16_t ush = 0;
  int32_t i = 0;
  uint32_t u = 0;
  int64_t l = 0;
  uint64_t ul = 0;
  float f = 0;
  double d = 0;
  std::string s;
  Level level = Level::Mid;
  std::vector<int32_t> ints;
  std::vector<bool> bits;
  std::vector<float> floats;
  std::vector<std::string> words;
  std::vector<Leaf> leaves;
  Leaf leaf;
  eng::Vector3 where;
  int32_t hidden = 0;  // non-public but stored

  static void DescribeType(eng::meta::Describer<Everything>& d) {
    d.Name("FuzzRecords.Everything")
        .Field("flag", &Everything::flag)
        .Field("letter", &Everything::letter)
        .Field("by", &Everything::by)
        .Field("sb", &Everything::sb)
        .Field("sh", &Everything::sh)
        .Field("ush", &Everything::ush)
        .Field("i", &Everything::i)
        .Field("u", &Everything::u)
        .Field("l", &Everything::l)
        .Field("ul", &Everything::ul)
        .Field("f", &Everything::f)
        .Field("d", &Everything::d)
        .Field("s", &Everything::s)
        .Field("level", &Everything::level)
        .Field("ints", &Everything::ints)
        .Field("bits", &Everything::bits)
        .Field("floats", &Everything::floats, eng::meta::AsArray)
        .Field("words", &Everything::words)
        .Field("leaves", &Everything::leaves)
        .Field("leaf", &Everything::leaf)
        .Field("where", &Everything::where)
        .Field("hidden", &Everything::hidden, eng::meta::Private, eng::StoredField{});
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The view covers exactly size bytes of the fuzzer's buffer without copying them. It has no
  // terminating zero, and zero bytes inside it count as text.
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Everything record;
  try {
    // This first read is the only call inside the try block. Once a record has been accepted, an
    // error from writing it or reading it back escapes and ends the run as a failure.
    record = eng::RecordJson::FromJson<Everything>(text);
  } catch (const eng::ArgumentError&) {
    return 0;  // not JSON, not an object, too deep
  }
  const std::string written = eng::RecordJson::ToJson(record);
  const std::string again = eng::RecordJson::ToJson(eng::RecordJson::FromJson<Everything>(written));
  // Texts are compared rather than records, as Everything has no equality operator. The input
  // itself is left out of the comparison because its spacing or member order may differ from what
  // the writer produces.
  if (again != written) __builtin_trap();
  return 0;
}
