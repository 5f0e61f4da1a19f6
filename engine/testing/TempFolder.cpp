/*
 * Makes a uniquely named folder for a test and deletes it on destruction, with helpers to write,
 * read and list files. The static helpers take whole paths and do not look at path_, so callers
 * join folder and name first.
 */
#include "engine/testing/TempFolder.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/Exceptions.h"

namespace eng::testing {

TempFolder::TempFolder() {
  // mkdtemp picks a name no other test (or test process) has.
  std::string pattern = (std::filesystem::temp_directory_path() / "duze-test-XXXXXX").string();
  // mkdtemp fills in the name inside pattern and returns a pointer into it, so path_ must copy the
  // text before pattern ends.
  char* made = ::mkdtemp(pattern.data());
  if (!made) throw IOError("Could not create a temporary folder.");
  path_ = made;
}

TempFolder::~TempFolder() {
  // With an error_code, a failed removal is ignored instead of thrown from the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void TempFolder::Put(const std::string& file, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(file).parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

std::string TempFolder::Get(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> TempFolder::Names(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    names.push_back(e.path().filename().string());
  // directory_iterator gives no fixed order.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace eng::testing
