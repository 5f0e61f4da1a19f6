/*
 * Looks up untyped option values with an optional fallback dictionary, and renders boxed values as
 * text for the log. Lookups share one pointer-returning helper, which lets a typed read unbox in
 * place while GetBaseObject hands out its own box. Text conversion switches on the runtime kind.
 */
#include "core/Extensions/DictionaryExtension.h"

#include "core/VexaLogger.h"
#include "engine/meta/Kind.h"
#include "engine/meta/TypeInfo.h"
#include "engine/text/Culture.h"
#include "engine/text/Format.h"
#include "engine/text/NumberText.h"
#include "engine/text/Utf.h"
#include "engine/time/DateTime.h"

namespace vexa::DictionaryExtension {

// The result points into one of the two dictionaries, so it must not outlive that dictionary or be
// kept across changes to it.
const eng::Box* detail::FindBaseObject(const Options& options, const std::string& key,
                                       const Options* defaultOptions) {
  if (const eng::Box* value = options.Find(key)) return value;
  if (!defaultOptions) return nullptr;
  return &defaultOptions->At(key);
}

eng::Box GetBaseObject(const Options& options, const std::string& key, const Options* defaultOptions) {
  const eng::Box* value = detail::FindBaseObject(options, key, defaultOptions);
  return value ? *value : eng::Box();
}

void PrintDictionary(const Options& dict) {
  for (const auto& [key, value] : dict) VexaLogger::Log(key + " " + BoxText(value, eng::Culture::Current()));
}

// Only floats and doubles depend on the culture here; every other kind, and an empty box, falls
// through to the one-argument form.
std::string BoxText(const eng::Box& value, const eng::Culture& culture) {
  if (const float* f = value.TryAs<float>()) return eng::text::ToString(*f, {}, culture);
  if (const double* d = value.TryAs<double>()) return eng::text::ToString(*d, {}, culture);
  return BoxText(value);
}

std::string BoxText(const eng::Box& value) {
  const eng::meta::TypeInfo* type = value.Type();
  // An empty box has no type, so this test must precede the switch that dereferences it.
  if (!type) return "";
  const void* data = value.Data();
  using eng::meta::Kind;
  switch (type->kind()) {
    case Kind::Bool:
      return *static_cast<const bool*>(data) ? "True" : "False";
    case Kind::Char: {
      std::string text;
      // A boxed character is a single UTF-16 unit, while the returned string is UTF-8.
      eng::text::AppendUtf16AsUtf8(text, std::u16string_view(static_cast<const char16_t*>(data), 1));
      return text;
    }
    case Kind::Byte:
      // to_string promotes the byte to an integer, so 65 gives "65" and not "A".
      return std::to_string(*static_cast<const uint8_t*>(data));
    case Kind::SByte:
      return std::to_string(*static_cast<const int8_t*>(data));
    case Kind::Int16:
      return std::to_string(*static_cast<const int16_t*>(data));
    case Kind::UInt16:
      return std::to_string(*static_cast<const uint16_t*>(data));
    case Kind::Int32:
      return std::to_string(*static_cast<const int32_t*>(data));
    case Kind::UInt32:
      return std::to_string(*static_cast<const uint32_t*>(data));
    case Kind::Int64:
      return std::to_string(*static_cast<const int64_t*>(data));
    case Kind::UInt64:
      return std::to_string(*static_cast<const uint64_t*>(data));
    case Kind::Single:
      return eng::text::FloatToString(*static_cast<const float*>(data));
    case Kind::Double:
      return eng::text::DoubleToString(*static_cast<const double*>(data));
    case Kind::String:
      return *static_cast<const std::string*>(data);
    case Kind::DateTime:
      return static_cast<const eng::DateTime*>(data)->ToString();
    case Kind::Enum: {
      const int64_t number = type->GetEnumValue(data);
      // A number without a declared entry is printed as digits: with entries 1 and 2 only, a
      // combined 3 gives "3".
      if (const eng::meta::EnumEntry* entry = type->FindEnumValue(number)) return entry->name;
      return std::to_string(number);
    }
    default:
      // Kinds without a case show their type name, not their contents.
      return type->FullName();
  }
}

}  // namespace vexa::DictionaryExtension
