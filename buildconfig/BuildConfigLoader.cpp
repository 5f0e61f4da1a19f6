/*
 * Runs the preload as one coroutine whose outcome is shared. The first caller awaits Run itself;
 * later callers await the completion source kept in initializeSource, which Run settles on
 * success, on failure and when there is nothing to load. EditorInit empties that slot, so the next
 * call starts a new load.
 */
#include "buildconfig/BuildConfigLoader.h"

#include <exception>
#include <vector>

#include "catalog-extension/CatalogExtensions.h"
#include "catalog-extension/IAsyncPreload.h"
#include "catalog-extension/ICatalogLoadFinished.h"
#include "engine/core/Exceptions.h"
#include "engine/scene/DataAsset.h"
#include "engine/services/AssetCatalog.h"

namespace vexa {

namespace {
constexpr const char* kPreloadLabel = "preload";
}

eng::Task<> BuildConfigLoader::InitializeAsync() {
  if (initializeSource) return initializeSource->Task();
  initializeSource.emplace();
  return Run(*initializeSource);
}

void BuildConfigLoader::EditorInit() { initializeSource.reset(); }

// Takes the source by value, so EditorInit can clear the slot while the coroutine still holds its
// own copy.
eng::Task<> BuildConfigLoader::Run(eng::CompletionSource<> source) {
  try {
    // No asset carries the label: nothing to preload.
    if (!eng::AssetCatalog::Current().HasLabel(kPreloadLabel)) {
      source.TrySetResult();
      co_return;
    }
    auto handle = eng::AssetCatalog::Current().LoadAssetsAsync<eng::DataAsset>(kPreloadLabel, nullptr);
    co_await CatalogExtensions::GetAwaiter(handle);
    if (handle.status() != eng::CatalogStatus::Succeeded) {
      if (std::exception_ptr error = handle.OperationException()) std::rethrow_exception(error);
      throw eng::InvalidOperation("The catalogue could not load the assets labelled \"preload\".");
    }
    const std::vector<eng::Ref<eng::DataAsset>> assets = handle.Result();
    for (const auto& asset : assets) {
      if (auto* preload = dynamic_cast<IAsyncPreload*>(asset.get())) preload->Preload(asset.As<eng::Object>());
    }
    // A second pass, so a finish hook can rely on every Preload having been called.
    for (const auto& asset : assets) {
      if (auto* finished = dynamic_cast<ICatalogLoadFinished*>(asset.get())) finished->OnLoadFinished();
    }
  } catch (...) {
    // Later callers get the error from the source, the first caller from the rethrow.
    source.TrySetException(std::current_exception());
    throw;
  }
  source.TrySetResult();
}

}  // namespace vexa
