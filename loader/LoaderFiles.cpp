/*
 * Builds the paths under which a generated-data class is stored and guards the writing of such a
 * file, turning a refusal, a std::exception or a false result into a logged error and a false
 * return.
 */
#include "loader/LoaderFiles.h"

#include <exception>
#include <optional>

#include "core/PathHelper.h"
#include "core/VexaLogger.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataFile.h"

namespace vexa {

// For "Foo" and "_bs" the file is "Foo_bs.bytes", while the resource name is "Generated/Foo_bs",
// without the extension, as the loaders pass it to Resources::Load.
LoaderFiles LoaderFiles::For(const std::string& typeName, const std::string& identifier, bool makeDocuments) {
  LoaderFiles f;
  f.SERIALIZED_FILE = typeName + identifier;
  f.SERIALIZED_FILENAME_WITHEXTENSION = f.SERIALIZED_FILE + ".bytes";
  f.SERIALIZED_RESOURCES_FILENAME = "Generated/" + f.SERIALIZED_FILE;
  f.SERIALIZED_ASSET_FILENAME = "Assets/Resources/Generated/" + f.SERIALIZED_FILENAME_WITHEXTENSION;
  // Set before the try so that a throw leaves this path in use. It ends in a slash because the
  // file name is appended directly.
  std::string documents = eng::Application::persistentDataPath() + "/Documents/";
  if (makeDocuments) {
    try {
      documents = PathHelper::Documents();
    } catch (const std::exception& e) {
      // The names stay usable; reading finds no copy and saving reports its failure.
      VexaLogger::LogError("Loader: the documents folder " + documents + " cannot be made (" + e.what() +
                           ").");
    }
  }
  f.SERIALIZED_PERSISTENT_FILENAME = documents + f.SERIALIZED_FILENAME_WITHEXTENSION;
  f.SERIALIZED_PROJECT_FILENAME =
      eng::Application::dataPath() + "/Resources/Generated/" + f.SERIALIZED_FILENAME_WITHEXTENSION;
  return f;
}

bool detail::ReportLoaderSave(const std::string& file, const std::function<bool()>& write) {
  // Asked before `write` runs, so a refused file is never touched.
  if (std::optional<std::string> why = eng::DataFile::RefusedBecause(file)) {
    VexaLogger::LogError("Loader: " + file + " is not saved over (" + *why + "); the file is kept as it is.");
    return false;
  }
  bool written = false;
  try {
    written = write();
  } catch (const std::exception& e) {
    VexaLogger::LogError("Loader: saving " + file + " failed (" + e.what() + ").");
    return false;
  }
  if (!written) VexaLogger::LogError("Loader: saving " + file + " failed.");
  return written;
}

}  // namespace vexa
