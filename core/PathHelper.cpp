/*
 * Derives the working folders from the engine's paths. The editor folders form a chain, ProjectDir
 * to LibraryDir to LibraryVexaDir, each built from the one before and kept in a file-level
 * optional, while Documents is put together anew on each call.
 */
#include "core/PathHelper.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "core/DirectoryHelper.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataFile.h"

namespace vexa {
namespace {

std::optional<std::string> projectDir;
std::optional<std::string> libraryDir;
std::optional<std::string> libraryVexaDir;

}  // namespace

// The folder check runs on each call, so a folder deleted during the run comes back.
std::string PathHelper::Documents() {
  const std::string& root = eng::Application::persistentDataPath();
  DirectoryHelper::CreateIfNotExists(root + "/Documents");
  // Temporary files of saves that a killed run left behind go on the folder's first use.
  eng::DataFile::SweepOnce(root + "/Documents");
  return root + "/Documents/";
}

std::string PathHelper::StreamingAssetsFolder() { return eng::Application::streamingAssetsPath(); }

std::string PathHelper::AssetFolder() { return eng::Application::dataPath(); }

// /game/Assets gives /game/; a parent that is the root already ends in a slash and gets no second
// one.
const std::string& PathHelper::ProjectDir() {
  if (!projectDir) {
    std::filesystem::path data = std::filesystem::absolute(eng::Application::dataPath()).lexically_normal();
    if (!data.has_filename()) data = data.parent_path();  // "a/b/" names the folder b
    std::string parent = data.has_parent_path() ? data.parent_path().string() : data.string();
    std::replace(parent.begin(), parent.end(), '\\', '/');
    if (parent.empty() || parent.back() != '/') parent += '/';
    projectDir = parent;
  }
  return *projectDir;
}

const std::string& PathHelper::LibraryDir() {
  if (!libraryDir) libraryDir = ProjectDir() + "Library";
  return *libraryDir;
}

const std::string& PathHelper::LibraryVexaDir() {
  if (!libraryVexaDir) {
    std::string dir = LibraryDir() + "/Vexa";
    DirectoryHelper::CreateIfNotExists(dir);
    // Stored only after creation succeeded: if that throws, the next call tries again.
    libraryVexaDir = std::move(dir);
  }
  return *libraryVexaDir;
}

// References returned earlier by the three getters end here.
void PathHelper::ResetCache() {
  projectDir.reset();
  libraryDir.reset();
  libraryVexaDir.reset();
}

}  // namespace vexa
