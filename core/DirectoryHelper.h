#pragma once
// Folder helpers. Paths are plain strings with "/" as the separator. File-system errors pass to
// the caller as the engine's errors (eng::DirectoryNotFound, eng::UnauthorizedAccess, eng::IOError).
#include <optional>
#include <string>
#include <vector>

namespace vexa {

struct DirectoryHelper {
  // Creates the folder and missing parents; true only when it created it.
  static bool CreateIfNotExists(const std::string& dir);
  // Deletes the folder with everything in it; returns whether it existed.
  static bool DeleteIfExists(const std::string& dir);
  // True when the folder holds no file directly (sub-folders are not looked at).
  [[nodiscard]] static bool IsEmpty(const std::string& dir);
  // The full paths of every file below path, in all sub-folders, whose name matches the
  // wildcard filter ("*" any run of characters, "?" one character; case-sensitive), sorted.
  [[nodiscard]] static std::vector<std::string> GetFiles(const std::string& path, const std::string& filter);
  [[nodiscard]] static std::vector<std::string> GetFiles(const std::string& path) {
    return GetFiles(path, "*");
  }
  // Copies the files directly in sourceDirName into destDirName (created when missing), replacing
  // files there, and with copySubDirs the sub-folders the same way. A file is left out when its
  // extension (with the point) equals excludeExtension; with none given every file is copied.
  // A missing source is an eng::DirectoryNotFound. Linked folders are not followed.
  static void Copy(const std::string& sourceDirName, const std::string& destDirName, bool copySubDirs,
                   const std::optional<std::string>& excludeExtension = std::nullopt);
  // Walks sourceDirName as Copy does and deletes from destDirName the files that mirror it.
  // The source is never changed.
  static void Delete(const std::string& sourceDirName, const std::string& destDirName, bool deleteSubDirs,
                     const std::optional<std::string>& excludeExtension = std::nullopt);
  // Does nothing.
  static void RemoveFilesByExtension(const std::string& path, const std::string& extension);
  // None: a hook of the editor build.
  [[nodiscard]] static std::optional<std::string> GetActiveFolderPath() { return std::nullopt; }

  // The extension of a file name with its point ("a.tar.gz" -> ".gz", ".cfg" -> ".cfg", "a." -> "").
  [[nodiscard]] static std::string Extension(const std::string& fileName);
  // Whole-name wildcard match.
  [[nodiscard]] static bool MatchesWildcard(const std::string& name, const std::string& filter);
};

}  // namespace vexa
