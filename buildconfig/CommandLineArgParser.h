#pragma once
// The process's command-line arguments, cached, with key look-ups ("-key value").
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vexa::CommandLineArgParser {

// On first use the engine's command-line arguments; [""] when there are none.
[[nodiscard]] const std::vector<std::string>& Args();
void SetArgs(std::vector<std::string> commandLineArgs);
void AppendArgs(const std::vector<std::string>& newArgs);
// Index of the first argument equal to key (exact), -1 when none.
[[nodiscard]] int32_t FindKeyIndex(std::string_view key);
[[nodiscard]] bool HasKey(std::string_view key);
// The argument after key; defaultValue when key is missing or last.
[[nodiscard]] std::optional<std::string> GetStringKey(std::string_view key,
                                                      std::optional<std::string> defaultValue = std::nullopt);
// The argument after key as a decimal int (FormatError when it is not one, Overflow out of
// range); defaultValue when key is missing or last.
[[nodiscard]] int32_t GetIntKey(std::string_view key, int32_t defaultValue = -1);

// Test reset: the next Args() reads the engine's arguments again.
void ResetForTests();

}  // namespace vexa::CommandLineArgParser
