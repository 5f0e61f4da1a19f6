#pragma once
// The file names of one generated-data class, shared by Loader<T> and EngineJsonLoader<T>.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "core/FileHelper.h"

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
// The documents copy made by decode (bytes to a std::shared_ptr<T>), or null when the copy did
// not load by eng::DataFile's rule (missing, empty, bad or unreadable; the last two logged).
template <class T, class Decode>
std::shared_ptr<T> LoadDocumentsCopy(const std::string& file, std::string_view reader, Decode decode) {
  std::shared_ptr<T> loaded;
  const bool read = FileHelper::LoadStored(
                        file,
                        [&](std::span<const uint8_t> bytes) {
                          loaded = decode(bytes);
                          return true;
                        },
                        reader)
                        .Loaded();
  return read ? loaded : nullptr;
}

// Runs a loader's write of `file` unless the file is refused (a copy that could not be read);
// logs an error naming the file when nothing was written. True when written.
bool ReportLoaderSave(const std::string& file, const std::function<bool()>& write);
}  // namespace detail

}  // namespace vexa
