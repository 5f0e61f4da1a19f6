/*
 * Answers the engine's requests for sprite atlases from the asset catalogue. Init subscribes the
 * handler; each later request starts an asynchronous load whose completion callback either
 * delivers the result or logs the error.
 */
#include "catalog-extension/CatalogAtlasLoader.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/services/AssetCatalog.h"

namespace vexa {

void CatalogAtlasLoader::Init() {
  eng::SpriteAtlasRequests::Current().atlasRequested.Add(&CatalogAtlasLoader::OnSpriteAtlasRequested);
}

void CatalogAtlasLoader::OnSpriteAtlasRequested(const std::string& tag,
                                                eng::SpriteAtlasRequests::Deliver callback) {
  auto handle = eng::AssetCatalog::Current().LoadAssetAsync<eng::SpriteAtlas>(tag + ".spriteatlas");
  handle.AddCompleted(
      [callback = std::move(callback)](const eng::CatalogHandle<eng::Ref<eng::SpriteAtlas>>& h) {
        if (h.IsValid()) {
          if (callback) callback(h.Result());
          return;
        }
        // An exception_ptr cannot be read directly, so the error is rethrown and caught at once to
        // get a std::exception for the log.
        if (std::exception_ptr error = h.OperationException()) {
          try {
            std::rethrow_exception(error);
          } catch (const std::exception& e) {
            eng::Log::Exception(e);
          }
        } else {
          eng::Log::Exception(eng::InvalidOperation("Attempting to use an invalid operation handle"));
        }
      });
}

}  // namespace vexa
