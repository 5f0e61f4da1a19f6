#include "loader/LoaderFiles.h"

#include "core/PathHelper.h"
#include "engine/platform/Application.h"

namespace vexa {

LoaderFiles LoaderFiles::For(const std::string& typeName, const std::string& identifier, bool makeDocuments) {
  LoaderFiles f;
  f.SERIALIZED_FILE = typeName + identifier;
  f.SERIALIZED_FILENAME_WITHEXTENSION = f.SERIALIZED_FILE + ".bytes";
  f.SERIALIZED_RESOURCES_FILENAME = "Generated/" + f.SERIALIZED_FILE;
  f.SERIALIZED_ASSET_FILENAME = "Assets/Resources/Generated/" + f.SERIALIZED_FILENAME_WITHEXTENSION;
  f.SERIALIZED_PERSISTENT_FILENAME =
      (makeDocuments ? PathHelper::Documents() : eng::Application::persistentDataPath() + "/Documents/") +
      f.SERIALIZED_FILENAME_WITHEXTENSION;
  f.SERIALIZED_PROJECT_FILENAME =
      eng::Application::dataPath() + "/Resources/Generated/" + f.SERIALIZED_FILENAME_WITHEXTENSION;
  return f;
}

}  // namespace vexa
