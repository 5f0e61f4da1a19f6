#pragma once
// The project's script sources for the code generators: every ".cs" file below the data folder,
// sorted by path, each read on first use and cached for the process.
#include <optional>
#include <string>
#include <vector>

namespace vexa::SourceFileAnalyzer {

class FileDescriptor {
 public:
  explicit FileDescriptor(std::string path) : FilePath(std::move(path)) {}
  std::string FilePath;
  // The file's text, read on first use.
  const std::string& FileContent();
  [[nodiscard]] bool IsRead() const { return s_FileContent.has_value(); }

 private:
  std::optional<std::string> s_FileContent;
};

// Found on first use below eng::Application::dataPath(), sorted by path.
std::vector<FileDescriptor>& SourceFiles();
// Whether a file whose path does not contain excludeFile holds findMe. Files are read only as
// far as the search needs; paths are compared in one normalised absolute form.
[[nodiscard]] bool IsStringUsedInFile(std::vector<FileDescriptor*>& files, const std::string& findMe,
                                      const std::string& excludeFile);
// The normalised absolute form of a path.
[[nodiscard]] std::string NormalisedPath(const std::string& path);

void ResetForTests();

}  // namespace vexa::SourceFileAnalyzer
