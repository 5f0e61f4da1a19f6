// Any bytes in the player preferences file: reading never raises, and what a save writes reads
// back and saves as the same file again.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/DataFile.h"
#include "engine/platform/PrefsStore.h"

namespace {

// The folder is made once per process, on the first call, and its path is kept for later calls.
// The process id in the name keeps fuzzers running side by side from clearing or overwriting one
// another's file.
const std::string& Folder() {
  static const std::string folder = [] {
    const std::filesystem::path base =
        std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    const auto dir = base / ("duze-prefs-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir.string();
  }();
  return folder;
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static eng::LogCapture quiet;
  quiet.Clear();
  eng::DataFile::ResetForTests();
  std::error_code ec;
  // Leftovers of the previous input go first, so each run sees just the file written below.
  for (const auto& entry : std::filesystem::directory_iterator(Folder(), ec))
    std::filesystem::remove_all(entry.path(), ec);
  const std::string file = Folder() + "/" + eng::PrefsStore::kFileName;
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before a
  // store looks at the file.
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  std::string first;
  {
    eng::PrefsStore store([] { return Folder(); });
    (void)store.HasKey("level");
    (void)store.GetInt("level");
    (void)store.GetFloat("volume");
    (void)store.GetString("Cloud.Editor.SaveFilePath");
    store.Save();
    // The reference is what the first save wrote, not the raw input, since a save may drop or
    // rewrite bytes it could not read.
    first = Slurp(file);
  }
  // A second store, built after the first is destroyed, shares no members with it and has to work
  // from the file.
  eng::PrefsStore again([] { return Folder(); });
  again.Save();
  if (Slurp(file) != first) __builtin_trap();
  return 0;
}
