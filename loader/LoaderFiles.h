#pragma once
// The file names of one generated-data class, shared by Loader<T> and EngineJsonLoader<T>.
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
  // made when missing only when `makeDocuments` (the documents path helper does that).
  [[nodiscard]] static LoaderFiles For(const std::string& typeName, const std::string& identifier,
                                       bool makeDocuments);
};

}  // namespace vexa
