#pragma once
// The folders the system writes to and reads from. Documents holds every stored object; the
// editor folders serve the build tooling.
#include <string>

namespace vexa {

struct PathHelper {
  // The engine's persistent data path + "/Documents/", the folder created first when missing
  // (a failure to create it passes to the caller). The first call for a folder in a process
  // removes the temporary files that killed saves of earlier runs left in it.
  [[nodiscard]] static std::string Documents();
  [[nodiscard]] static std::string StreamingAssetsFolder();
  [[nodiscard]] static std::string AssetFolder();
  // Cached on first use: the data path's parent folder with "/" separators and a trailing "/".
  [[nodiscard]] static const std::string& ProjectDir();
  // Cached: ProjectDir + "Library".
  [[nodiscard]] static const std::string& LibraryDir();
  // Cached: LibraryDir + "/Vexa", created (when missing) on the first call only.
  [[nodiscard]] static const std::string& LibraryVexaDir();

  // Forgets the three cached folders (tests).
  static void ResetCache();
};

}  // namespace vexa
