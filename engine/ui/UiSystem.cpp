/*
 * Collects UI work as it is reported and settles it in one hooked pass. Canvases, graphics and
 * layout groups enter the lists through the add, register, watch and queue calls; Rebuild then
 * drains the two queues, layouts before graphics, so geometry is built from final sizes. Depths
 * and render orders are worked out afresh at the end of each pass. Canvases and groups are held as
 * raw pointers and must be taken out before they die, while the queues hold Refs and skip entries
 * that have gone.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"

namespace eng {

namespace {
const std::vector<Graphic*>& EmptyGraphics() {
  static const std::vector<Graphic*> empty;
  return empty;
}

int AncestorCount(const Transform* t) {
  int n = 0;
  for (t = t->parent(); t; t = t->parent()) ++n;
  return n;
}
}  // namespace

UiSystem::UiSystem(World& world) : world_(world) {
  hook_ = world_.AddHook(Phase::UiLayout, [this] { Rebuild(); });
}

UiSystem::~UiSystem() { world_.RemoveHook(hook_); }

UiSystem& UiSystem::Of(World& world) { return world.Service<UiSystem>(); }
UiSystem* UiSystem::Find(World& world) { return world.FindService<UiSystem>(); }
UiSystem* UiSystem::Current() {
  World* w = World::Current();
  return w ? w->FindService<UiSystem>() : nullptr;
}

// ---------------------------------------------------------------- canvases and graphics

void UiSystem::AddCanvas(Canvas* canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) canvases_.push_back(canvas);
}

void UiSystem::RemoveCanvas(Canvas* canvas) {
  canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), canvas), canvases_.end());
}

void UiSystem::ForgetCanvas(Canvas* canvas) {
  RemoveCanvas(canvas);
  // The registry is keyed by address, so a stale entry could pass its graphics to a later canvas
  // at the same address. RemoveCanvas alone leaves the entry in place.
  registry_.erase(canvas);
}

void UiSystem::Register(Canvas* canvas, Graphic* graphic) {
  if (!canvas || !canvas->IsAlive()) return;
  // There is no duplicate check here, unlike AddCanvas: a graphic registered twice is listed
  // twice, and Unregister takes out one entry per call.
  registry_[canvas].push_back(graphic);
}

void UiSystem::Unregister(Canvas* canvas, Graphic* graphic) {
  auto it = registry_.find(canvas);
  if (it == registry_.end()) return;
  auto& list = it->second;
  auto at = std::find(list.begin(), list.end(), graphic);
  if (at != list.end()) list.erase(at);
}

const std::vector<Graphic*>& UiSystem::GraphicsFor(const Canvas* canvas) const {
  auto it = registry_.find(canvas);
  return it == registry_.end() ? EmptyGraphics() : it->second;
}

// ---------------------------------------------------------------- queues

void UiSystem::QueueGraphic(Graphic* graphic) {
  // The flag stands in for a search of the queue, so it must be true exactly while the graphic
  // waits there.
  if (graphic->queued_) return;
  graphic->queued_ = true;
  graphicQueue_.emplace_back(graphic);
}

void UiSystem::QueueLayoutRoot(RectTransform* root) {
  if (rebuildingLayout_ || !root) return;
  for (const auto& r : layoutQueue_) {
    if (r.get() == root) return;
  }
  layoutQueue_.emplace_back(root);
}

void UiSystem::WatchLayoutGroup(LayoutGroup* group) {
  if (std::find(groups_.begin(), groups_.end(), group) == groups_.end()) groups_.push_back(group);
}

void UiSystem::UnwatchLayoutGroup(LayoutGroup* group) {
  groups_.erase(std::remove(groups_.begin(), groups_.end(), group), groups_.end());
}

// ---------------------------------------------------------------- the pass

void UiSystem::Rebuild() {
  // 1
  for (size_t i = 0; i < canvases_.size(); ++i) canvases_[i]->UpdateRootRect();
  // 2
  for (size_t i = 0; i < groups_.size(); ++i) groups_[i]->CheckChildren();
  // 3
  if (!layoutQueue_.empty()) {
    layoutPass_.swap(layoutQueue_);
    layoutQueue_.clear();
    std::stable_sort(layoutPass_.begin(), layoutPass_.end(),
                     [](const Ref<RectTransform>& a, const Ref<RectTransform>& b) {
                       // Fewer ancestors sort first: a root with one ancestor is laid out before a
                       // root with three. Dead entries count as 0 and are skipped below; equal
                       // depths keep their queue order.
                       const int da = a ? AncestorCount(a.get()) : 0;
                       const int db = b ? AncestorCount(b.get()) : 0;
                       return da < db;
                     });
    rebuildingLayout_ = true;
    for (const auto& root : layoutPass_) {
      if (RectTransform* r = root.get()) {
        LayoutRebuilder::Rebuild(*r);
        ++layoutRebuilds_;
      }
    }
    rebuildingLayout_ = false;
    layoutPass_.clear();
  }
  // 4
  if (!graphicQueue_.empty()) {
    // A graphic queued during this loop goes into the other vector, so the iteration stays valid
    // and that graphic waits for the next pass.
    graphicPass_.swap(graphicQueue_);
    graphicQueue_.clear();
    for (const auto& ref : graphicPass_) {
      Graphic* g = ref.get();
      if (!g) continue;
      // Cleared before the active check, so a graphic dropped here for being inactive can be
      // queued again later.
      g->queued_ = false;
      if (g->isActiveAndEnabled()) g->Rebuild(CanvasUpdate::PreRender);
    }
    graphicPass_.clear();
  }
  // 5, 6
  AssignDepths();
  AssignRenderOrders();
}

void UiSystem::AssignDepths() {
  for (const auto& r : drawn_) {
    if (CanvasRenderer* cr = r.get()) cr->absoluteDepth_ = -1;
  }
  drawn_.clear();
  for (Canvas* canvas : canvases_) {
    int index = 0;
    DepthWalk(canvas->sceneObject(), index);
  }
}

void UiSystem::DepthWalk(SceneObject* object, int& index) {
  object->ForEachComponent([&](Component* c) {
    auto* g = dynamic_cast<Graphic*>(c);
    if (!g || !g->isActiveAndEnabled()) return;
    CanvasRenderer* r = g->canvasRenderer();
    if (!r || r->cull()) return;
    // Numbers are given parent first. With children A (holding A1) and B, the depths are A 0, A1
    // 1, B 2; if A is culled it takes no number but its children are still walked, giving A1 0 and
    // B 1.
    r->absoluteDepth_ = index++;
    drawn_.emplace_back(r);
  });
  const auto& children = object->transform()->children();
  for (size_t i = 0; i < children.size(); ++i) {
    SceneObject* child = children[i]->sceneObject();
    if (!child->activeInHierarchy()) continue;
    bool ownCanvas = false;
    child->ForEachComponent([&](Component* c) {
      auto* canvas = dynamic_cast<Canvas*>(c);
      if (canvas && canvas->isActiveAndEnabled()) ownCanvas = true;
    });
    // A nested canvas numbers its own graphics.
    if (!ownCanvas) DepthWalk(child, index);
  }
}

void UiSystem::AssignRenderOrders() {
  orderScratch_.clear();
  for (Canvas* c : canvases_) {
    if (c->isRootCanvas()) orderScratch_.push_back(c);
  }
  std::stable_sort(orderScratch_.begin(), orderScratch_.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortingLayerID_ != b->sortingLayerID_) return a->sortingLayerID_ < b->sortingLayerID_;
    if (a->sortingOrder_ != b->sortingOrder_) return a->sortingOrder_ < b->sortingOrder_;
    return a->instanceId() < b->instanceId();
  });
  int next = 0;
  for (Canvas* root : orderScratch_) {
    // Nested canvases follow their root directly, in list order and without regard to their own
    // sorting fields. Root X with nested N, then root Y, get 0, 1 and 2.
    root->renderOrder_ = next++;
    for (Canvas* c : canvases_) {
      if (c != root && c->rootCanvas() == root) c->renderOrder_ = next++;
    }
  }
  orderScratch_.clear();
}

}  // namespace eng
