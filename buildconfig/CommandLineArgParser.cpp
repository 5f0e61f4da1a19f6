/*
 * All look-ups run over one cached list that Args() fills on first use and that SetArgs and
 * AppendArgs replace. A value is simply the argument after its key, even if that is another key.
 */
#include "buildconfig/CommandLineArgParser.h"

#include "engine/platform/Application.h"
#include "engine/text/NumberParse.h"

namespace vexa::CommandLineArgParser {

namespace {
// An unset optional means "not read yet", so an empty list given to SetArgs stays empty and does
// not trigger a reload.
std::optional<std::vector<std::string>>& Cache() {
  static std::optional<std::vector<std::string>> args;
  return args;
}
}  // namespace

const std::vector<std::string>& Args() {
  auto& args = Cache();
  if (!args) {
    args = eng::Application::GetCommandLineArgs();
    if (args->empty()) args->push_back("");
  }
  return *args;
}

void SetArgs(std::vector<std::string> commandLineArgs) { Cache() = std::move(commandLineArgs); }

void AppendArgs(const std::vector<std::string>& newArgs) {
  // Working on a copy lets newArgs be the cached list itself.
  std::vector<std::string> all = Args();
  all.insert(all.end(), newArgs.begin(), newArgs.end());
  Cache() = std::move(all);
}

int32_t FindKeyIndex(std::string_view key) {
  const auto& args = Args();
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == key) return static_cast<int32_t>(i);
  }
  return -1;
}

bool HasKey(std::string_view key) { return FindKeyIndex(key) >= 0; }

std::optional<std::string> GetStringKey(std::string_view key, std::optional<std::string> defaultValue) {
  const int32_t index = FindKeyIndex(key);
  const auto& args = Args();
  // With ["-a", "5"], "-a" gives "5", while "5" is last and gives the default.
  if (index < 0 || static_cast<size_t>(index) + 1 >= args.size()) return defaultValue;
  return args[static_cast<size_t>(index) + 1];
}

int32_t GetIntKey(std::string_view key, int32_t defaultValue) {
  const std::optional<std::string> text = GetStringKey(key);
  if (!text) return defaultValue;
  return eng::text::ParseInt32(*text);
}

void ResetForTests() { Cache().reset(); }

}  // namespace vexa::CommandLineArgParser
