/*
 * Reads, searches, mirrors and clears folders through std::filesystem. Folder contents come from
 * List, which splits one folder into files and real sub-folders; GetFiles walks a tree with a
 * stack of pending folders, while Copy and Delete recurse through source and destination in step.
 * No state is kept between calls, and changes made before an error are not rolled back.
 */
#include "core/DirectoryHelper.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/FileErrors.h"
#include "engine/core/Exceptions.h"

namespace fs = std::filesystem;

namespace vexa {
namespace {

std::string Join(const std::string& dir, const std::string& name) {
  if (dir.empty() || dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

struct Listing {
  std::vector<std::string> files;    // names of regular files (and links to them)
  std::vector<std::string> folders;  // names of real sub-folders (links to folders are not followed)
};

Listing List(const std::string& dir) {
  Listing l;
  std::error_code ec;
  fs::directory_iterator it(dir, ec);
  if (ec) detail::ThrowFolderError(ec.value(), dir);
  for (const fs::directory_entry& e : it) {
    const std::string name = e.path().filename().string();
    std::error_code sec;
    // Links are tested first because is_directory follows them: a linked folder would otherwise be
    // walked, and a link to a parent folder could recurse without end. A link with a missing
    // target is dropped.
    if (e.is_symlink(sec)) {
      if (e.is_regular_file(sec)) l.files.push_back(name);
      continue;
    }
    if (e.is_directory(sec))
      l.folders.push_back(name);
    else if (e.is_regular_file(sec))
      l.files.push_back(name);
  }
  std::sort(l.files.begin(), l.files.end());
  std::sort(l.folders.begin(), l.folders.end());
  return l;
}

Listing ListSource(const std::string& source) {
  std::error_code ec;
  if (!fs::is_directory(source, ec))
    throw eng::DirectoryNotFound("Source directory does not exist or could not be found: " + source);
  return List(source);
}

bool PassesFilter(const std::string& name, const std::optional<std::string>& exclude) {
  // An empty exclusion has to stop here: Extension gives an empty string for names without an
  // extension, so the comparison would leave those files out.
  if (!exclude || exclude->empty()) return true;
  return DirectoryHelper::Extension(name) != *exclude;
}

bool MatchFrom(const std::string& s, size_t si, const std::string& p, size_t pi) {
  // Iterative glob match with backtracking over the last "*".
  size_t star = std::string::npos, mark = 0;
  while (si < s.size()) {
    if (pi < p.size() && (p[pi] == '?' || p[pi] == s[si])) {
      ++si;
      ++pi;
    } else if (pi < p.size() && p[pi] == '*') {
      star = pi++;
      mark = si;
    } else if (star != std::string::npos) {
      // On a mismatch the last star takes one more character and the rest is retried. For "abcb"
      // against "a*b" the star first takes nothing, then "b", then "bc", after which the final "b"
      // matches and both strings end together.
      pi = star + 1;
      si = ++mark;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  // The name is used up, so only stars may remain: "a" matches "a*" but not "a?".
  return pi == p.size();
}

}  // namespace

bool DirectoryHelper::CreateIfNotExists(const std::string& dir) {
  std::error_code ec;
  if (fs::is_directory(dir, ec)) return false;
  try {
    fs::create_directories(dir);
  } catch (const fs::filesystem_error& e) {
    detail::ThrowFileError(e);
  }
  return true;
}

bool DirectoryHelper::DeleteIfExists(const std::string& dir) {
  std::error_code ec;
  // A plain file at this path also gives false and stays in place.
  if (!fs::is_directory(dir, ec)) return false;
  try {
    fs::remove_all(dir);
  } catch (const fs::filesystem_error& e) {
    detail::ThrowFileError(e);
  }
  return true;
}

// A folder that cannot be opened raises from List instead of counting as empty.
bool DirectoryHelper::IsEmpty(const std::string& dir) { return List(dir).files.empty(); }

std::vector<std::string> DirectoryHelper::GetFiles(const std::string& path, const std::string& filter) {
  std::vector<std::string> found;
  std::vector<std::string> pending{path};
  while (!pending.empty()) {
    const std::string dir = pending.back();
    pending.pop_back();
    const Listing l = List(dir);
    for (const std::string& f : l.files)
      if (MatchesWildcard(f, filter)) found.push_back(Join(dir, f));
    for (const std::string& d : l.folders) pending.push_back(Join(dir, d));
  }
  // The stack visits the last sub-folder first, so only this sort gives the promised order. It
  // compares whole paths: "r/a.txt" comes before "r/a/b" because "." sorts below "/".
  std::sort(found.begin(), found.end());
  return found;
}

void DirectoryHelper::Copy(const std::string& sourceDirName, const std::string& destDirName, bool copySubDirs,
                           const std::optional<std::string>& excludeExtension) {
  // Listing comes before creation, so a missing source raises without leaving a new destination
  // folder behind.
  const Listing l = ListSource(sourceDirName);
  CreateIfNotExists(destDirName);
  for (const std::string& f : l.files) {
    if (!PassesFilter(f, excludeExtension)) continue;
    try {
      fs::copy_file(Join(sourceDirName, f), Join(destDirName, f), fs::copy_options::overwrite_existing);
    } catch (const fs::filesystem_error& e) {
      detail::ThrowFileError(e);
    }
  }
  if (copySubDirs)
    for (const std::string& d : l.folders)
      Copy(Join(sourceDirName, d), Join(destDirName, d), true, excludeExtension);
}

void DirectoryHelper::Delete(const std::string& sourceDirName, const std::string& destDirName,
                             bool deleteSubDirs, const std::optional<std::string>& excludeExtension) {
  const Listing l = ListSource(sourceDirName);
  CreateIfNotExists(destDirName);
  for (const std::string& f : l.files) {
    if (!PassesFilter(f, excludeExtension)) continue;
    const std::string target = Join(destDirName, f);
    std::error_code ec;
    // A missing target, or a folder of the same name, is skipped without an error.
    if (fs::is_regular_file(target, ec)) {
      try {
        fs::remove(target);
      } catch (const fs::filesystem_error& e) {
        detail::ThrowFileError(e);
      }
    }
  }
  if (deleteSubDirs)
    for (const std::string& d : l.folders)
      Delete(Join(sourceDirName, d), Join(destDirName, d), true, excludeExtension);
}

void DirectoryHelper::RemoveFilesByExtension(const std::string& /*path*/, const std::string& /*extension*/) {}

std::string DirectoryHelper::Extension(const std::string& fileName) {
  const size_t slash = fileName.find_last_of('/');
  const size_t dot = fileName.find_last_of('.');
  // The slash test keeps a point in a folder name from counting: "a.b/c" has no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot + 1 == fileName.size())
    return std::string();
  return fileName.substr(dot);
}

bool DirectoryHelper::MatchesWildcard(const std::string& name, const std::string& filter) {
  return MatchFrom(name, 0, filter, 0);
}

}  // namespace vexa
