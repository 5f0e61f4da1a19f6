#pragma once
// eng::AssetCatalog: the asset catalogue of one world. Assets live at addresses and may carry
// labels; an asset is the world's data asset registered under its address (made once per
// world). Loads are asynchronous and scripted per address or label:
//
//   auto& catalog = eng::AssetCatalog::Of(world);
//   catalog.Register<Settings>("game.Settings", {"preload"}, [](Settings& s) { s.speed = 2; });
//   catalog.Script("game.Settings", eng::CatalogOutcome::Fail(3, "offline"));
//   auto handle = catalog.LoadAssetAsync<Settings>("game.Settings");   // fails in 3 frames
//
// A load finishes at phase 2 of frame N + frames (N: the frame it was started in; 0 frames:
// inside the call). Unless scripted otherwise a load succeeds after one frame; an unknown
// address, or an asset of another type, fails. A load by label finds every asset with that
// label and of the asked type, in registration order, and calls the per-asset callback for
// each before the completion handlers run.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/DataAssetRegistry.h"
#include "engine/scene/World.h"
#include "engine/services/CatalogHandle.h"

namespace eng {

struct CatalogOutcome {
  enum class Kind : int { Succeed, Fail, Never };

  Kind kind = Kind::Succeed;
  int frames = 1;
  std::string error;
  // The handle is no longer valid once the load has finished.
  bool invalidHandle = false;

  [[nodiscard]] static CatalogOutcome Succeed(int frames = 1) {
    CatalogOutcome o;
    o.frames = frames < 0 ? 0 : frames;
    return o;
  }
  [[nodiscard]] static CatalogOutcome Fail(int frames, std::string error, bool invalidHandle = false) {
    CatalogOutcome o;
    o.kind = Kind::Fail;
    o.frames = frames < 0 ? 0 : frames;
    o.error = std::move(error);
    o.invalidHandle = invalidHandle;
    return o;
  }
  [[nodiscard]] static CatalogOutcome Never() {
    CatalogOutcome o;
    o.kind = Kind::Never;
    return o;
  }
};

class AssetCatalog {
 public:
  explicit AssetCatalog(World& world);
  ~AssetCatalog();
  AssetCatalog(const AssetCatalog&) = delete;
  AssetCatalog& operator=(const AssetCatalog&) = delete;

  [[nodiscard]] static AssetCatalog& Current();
  [[nodiscard]] static AssetCatalog& Of(World& world);

  // --- content ---
  // An address whose asset is the world's data asset of that name.
  void Register(std::string address, std::vector<std::string> labels = {});
  // Whether some registered entry carries the label (a load by a label nothing carries fails).
  [[nodiscard]] bool HasLabel(std::string_view label) const;
  // Also registers the data asset: a T made by its constructor, then `fill`.
  template <class T>
  void Register(std::string address, std::vector<std::string> labels = {},
                std::function<void(T&)> fill = {}) {
    world_.dataAssets().Register<T>(address, std::move(fill));
    Register(std::move(address), std::move(labels));
  }
  [[nodiscard]] bool Contains(std::string_view address) const;

  // --- scripting ---
  // The outcome of every later load of that address or label.
  void Script(std::string key, CatalogOutcome outcome);
  // Keys of the loads started, in order.
  [[nodiscard]] const std::vector<std::string>& loads() const { return loads_; }
  [[nodiscard]] size_t pendingCount() const { return pending_.size(); }

  // --- loading ---
  template <class T>
  CatalogHandle<Ref<T>> LoadAssetAsync(std::string_view address) {
    auto op = Start(address, /*byLabel=*/false, [](Object* o) { return dynamic_cast<T*>(o) != nullptr; }, {});
    return CatalogHandle<Ref<T>>(std::move(op));
  }
  template <class T>
  CatalogHandle<std::vector<Ref<T>>> LoadAssetsAsync(std::string_view label,
                                                     std::function<void(Ref<T>)> perAsset) {
    std::function<void(const Ref<Object>&)> each;
    if (perAsset)
      each = [perAsset = std::move(perAsset)](const Ref<Object>& o) { perAsset(o.template As<T>()); };
    auto op = Start(
        label, /*byLabel=*/true, [](Object* o) { return dynamic_cast<T*>(o) != nullptr; }, std::move(each));
    return CatalogHandle<std::vector<Ref<T>>>(std::move(op));
  }

  // Finishes a pending load now with its outcome (the blocking wait).
  void CompleteNow(const std::shared_ptr<detail::CatalogOperation>& op);

 private:
  struct Entry {
    std::string address;
    std::vector<std::string> labels;
  };
  struct Pending {
    std::shared_ptr<detail::CatalogOperation> op;
    int64_t due = 0;
    CatalogOutcome outcome;
    bool byLabel = false;
    std::function<bool(Object*)> accepts;
    std::function<void(const Ref<Object>&)> perAsset;
  };

  std::shared_ptr<detail::CatalogOperation> Start(std::string_view key, bool byLabel,
                                                  std::function<bool(Object*)> accepts,
                                                  std::function<void(const Ref<Object>&)> perAsset);
  void Finish(Pending p);
  void DeliverDue();

  World& world_;
  std::vector<Entry> entries_;
  std::map<std::string, CatalogOutcome, std::less<>> scripts_;
  std::vector<Pending> pending_;
  std::vector<std::weak_ptr<detail::CatalogOperation>> never_;
  std::vector<std::string> loads_;
  int hook_ = 0;
};

}  // namespace eng
