/*
 * Maps errno values and filesystem errors to engine exceptions; the folder and filesystem_error
 * forms end in the errno switch.
 */
#pragma once
// File-system failures as the engine's error family (internal to core).
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/core/Exceptions.h"

namespace vexa::detail {

[[noreturn]] inline void ThrowFileError(int err, const std::string& path) {
  switch (err) {
    case ENOENT: {
      std::error_code ec;
      const auto parent = std::filesystem::path(path).parent_path();
      // ENOENT does not tell a missing file from a missing folder, so the parent is looked up. A
      // bare name has an empty parent and counts as a missing file. Passing ec keeps a failed
      // lookup from throwing its own error.
      if (parent.empty() || std::filesystem::is_directory(parent, ec))
        throw eng::FileNotFound("Could not find file '" + path + "'.");
      throw eng::DirectoryNotFound("Could not find a part of the path '" + path + "'.");
    }
    case ENOTDIR:
      throw eng::DirectoryNotFound("Could not find a part of the path '" + path + "'.");
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
      throw eng::UnauthorizedAccess("Access to the path '" + path + "' is denied.");
    default:
      throw eng::IOError(std::string(std::strerror(err)) + " : '" + path + "'");
  }
}

// A folder that cannot be listed.
[[noreturn]] inline void ThrowFolderError(int err, const std::string& path) {
  // Here the path itself is the folder, so its parent does not matter.
  if (err == ENOENT) throw eng::DirectoryNotFound("Could not find a part of the path '" + path + "'.");
  ThrowFileError(err, path);
}

[[noreturn]] inline void ThrowFileError(const std::filesystem::filesystem_error& e) {
  ThrowFileError(e.code().value(), e.path1().string());
}

}  // namespace vexa::detail
