#pragma once
// The file names of one generated-data class, shared by Loader<T> and EngineJsonLoader<T>.
#include <functional>
#include <string>

namespace vexa {

struct LoaderFiles {
  std::string SERIALIZED_FILE;
  std::string SERIALIZED_FILENAME_WITHEXTENSION;
  std::string SERIALIZED_RESOURCES_FILENAME;
  std::string SERIALIZED_ASSET_FILENAME;
  std::string SERIALIZED_PERSISTENT_FILENAME;
  std::string SERIALIZED_PROJECT_FILENAME;

  // `typeName` + `identifier`, ".bytes"; the persistent copy in the documents folder, which is
  // made when missing only when `makeDocuments` (the documents path helper does that; a folder
  // that cannot be made is logged, not raised).
  [[nodiscard]] static LoaderFiles For(const std::string& typeName, const std::string& identifier,
                                       bool makeDocuments);
};

namespace detail {
// Runs a loader's write of `file` unless the file is refused (a copy that could not be read);
// logs an error naming the file when nothing was written. True when written.
bool ReportLoaderSave(const std::string& file, const std::function<bool()>& write);
}  // namespace detail

}  // namespace vexa
