/*
 * Formats keys for the duplicate-key message; AnyKeyText widens other integer types to 64 bits
 * first, so one signed and one unsigned overload are enough.
 */
#include <string>

#include "engine/containers/SlotTable.h"
#include "engine/text/NumberText.h"
#include "engine/text/Utf.h"

namespace eng::detail {

std::string KeyText(const std::string& key) { return key; }
std::string KeyText(bool key) { return key ? "True" : "False"; }
// The view covers just the parameter's single UTF-16 unit, so no terminator is needed.
std::string KeyText(char16_t key) { return text::ToUtf8(std::u16string_view(&key, 1)); }
std::string KeyText(int64_t key) { return std::to_string(key); }
std::string KeyText(uint64_t key) { return std::to_string(key); }
std::string KeyText(double key) { return text::DoubleToString(key); }
std::string KeyText(float key) { return text::FloatToString(key); }

}  // namespace eng::detail
