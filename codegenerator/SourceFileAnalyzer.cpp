/*
 * Finds the project's scripts once, then searches their text on demand. SourceFiles fills a
 * process-wide cache with normalised, sorted paths, and each descriptor loads its text when a
 * search first asks for it. IsStringUsedInFile works on pointers to descriptors; those taken from
 * the cache dangle once ResetForTests empties it.
 */
#include "codegenerator/SourceFileAnalyzer.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/FileHelper.h"
#include "engine/platform/Application.h"

namespace vexa::SourceFileAnalyzer {

namespace fs = std::filesystem;

namespace {
std::optional<std::vector<FileDescriptor>>& Cache() {
  // An empty optional means not scanned yet, whereas an empty vector is a finished scan that found
  // nothing and is not repeated.
  static std::optional<std::vector<FileDescriptor>> files;
  return files;
}
}  // namespace

const std::string& FileDescriptor::FileContent() {
  if (!s_FileContent) s_FileContent = FileHelper::ReadAllText(FilePath);
  return *s_FileContent;
}

std::string NormalisedPath(const std::string& path) {
  std::error_code error;
  fs::path absolute = fs::absolute(fs::path(path), error);
  if (error) absolute = fs::path(path);
  return absolute.lexically_normal().generic_string();
}

std::vector<FileDescriptor>& SourceFiles() {
  auto& files = Cache();
  if (!files) {
    std::vector<std::string> paths;
    std::error_code error;
    const fs::path root(eng::Application::dataPath());
    if (fs::is_directory(root, error)) {
      for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, error),
           end;
           !error && it != end; it.increment(error)) {
        if (it->is_regular_file(error) && it->path().extension() == ".cs") {
          paths.push_back(NormalisedPath(it->path().string()));
        }
      }
    }
    std::sort(paths.begin(), paths.end());
    files.emplace();
    for (std::string& path : paths) files->emplace_back(std::move(path));
  }
  return *files;
}

bool IsStringUsedInFile(std::vector<FileDescriptor*>& files, const std::string& findMe,
                        const std::string& excludeFile) {
  // An empty string would be found in every path, so an empty excludeFile is kept apart and
  // excludes nothing.
  const std::string excluded = excludeFile.empty() ? std::string() : NormalisedPath(excludeFile);
  for (FileDescriptor* file : files) {
    if (!excluded.empty() && NormalisedPath(file->FilePath).find(excluded) != std::string::npos) continue;
    // Stops at the first hit, which leaves the files after it unread.
    if (file->FileContent().find(findMe) != std::string::npos) return true;
  }
  return false;
}

void ResetForTests() { Cache().reset(); }

}  // namespace vexa::SourceFileAnalyzer
