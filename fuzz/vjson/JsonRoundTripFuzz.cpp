// Reader to writer and back: the writer's text of an accepted root value must read again, and
// after one pass (which settles -0 and doubles that read back as integers) the text is stable.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "vjson/JsonException.h"
#include "vjson/JsonReader.h"
#include "vjson/JsonWriter.h"

namespace {

// Copies the first root value of text into a writer; false when the text is rejected or empty.
bool Copy(const std::string& text, std::string& out) {
  vexa::JsonReader reader(text);
  vexa::JsonWriter writer(out);
  try {
    while (reader.Read()) {
      const vexa::JsonValue& v = reader.Value();
      switch (reader.Token()) {
        case vexa::JsonToken::ObjectStart:
          writer.WriteObjectStart();
          break;
        case vexa::JsonToken::ObjectEnd:
          writer.WriteObjectEnd();
          break;
        case vexa::JsonToken::ArrayStart:
          writer.WriteArrayStart();
          break;
        case vexa::JsonToken::ArrayEnd:
          writer.WriteArrayEnd();
          break;
        case vexa::JsonToken::PropertyName:
          writer.WritePropertyName(std::get<std::string>(v));
          break;
        case vexa::JsonToken::String:
          writer.Write(std::get<std::string>(v));
          break;
        case vexa::JsonToken::Int:
          writer.Write(std::get<int32_t>(v));
          break;
        case vexa::JsonToken::Long:
          writer.Write(std::get<int64_t>(v));
          break;
        case vexa::JsonToken::Double:
          writer.Write(std::get<double>(v));
          break;
        case vexa::JsonToken::Boolean:
          writer.Write(std::get<bool>(v));
          break;
        case vexa::JsonToken::Null:
          writer.Write(std::optional<std::string>());
          break;
        case vexa::JsonToken::None:
          __builtin_trap();
      }
      if (reader.EndOfJson()) return true;
    }
  } catch (const vexa::JsonException&) {
    return false;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::string first;
  if (!Copy(input, first)) return 0;
  std::string second, third;
  if (!Copy(first, second)) __builtin_trap();
  if (!Copy(second, third)) __builtin_trap();
  if (second != third) __builtin_trap();
  return 0;
}
