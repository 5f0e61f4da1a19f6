// Scenes: loads, unloads, the active scene.
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/World.h"
#include "engine/scene/detail/SceneData.h"
#include "engine/scene/detail/WorldInternals.h"

namespace eng {

using detail::LogCurrentException;

// ---------------------------------------------------------------- scenes

detail::SceneData* World::FindScene(int handle) const {
  // Unloaded scenes have left scenes_, so an old handle gives null. The persistent scene is kept
  // apart and checked last.
  for (const auto& s : scenes_) {
    if (s->handle == handle) return s.get();
  }
  if (persistent_ && persistent_->handle == handle) return persistent_.get();
  return nullptr;
}

// A queued unload counts as well, although the scene keeps its loaded state until
// AdvanceSceneRequests reaches the request.
bool World::UnloadPending(const detail::SceneData* scene) const {
  if (scene->unloading) return true;
  for (const auto& r : sceneRequests_) {
    if (r.kind == SceneRequest::Kind::Unload && r.handle == scene->handle) return true;
  }
  return false;
}

detail::SceneData* World::FindSceneBy(const std::function<bool(const detail::SceneData&)>& match) const {
  // The newest copy that is staying: a reload (unload X, load X) finds the new X. With only
  // copies on their way out, the newest of them.
  detail::SceneData* leaving = nullptr;
  // New scenes are appended, so walking backwards meets the newest first. With two copies of X and
  // an unload queued for the newer, the older is returned; with both leaving, the newer.
  for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it) {
    detail::SceneData* s = it->get();
    if (!match(*s)) continue;
    if (!UnloadPending(s)) return s;
    if (!leaving) leaving = s;
  }
  return leaving;
}

detail::SceneData* World::FindLoadedSceneByName(std::string_view name) const {
  return FindSceneBy(
      [name](const detail::SceneData& s) { return s.name == name && s.loaded && !s.unloading; });
}

Scene World::Handle(const detail::SceneData* data) const {
  if (!data) return {};
  // The handle carries the scene's number, not its address. Later calls resolve it through
  // FindScene, so it may outlive the scene.
  return Scene(const_cast<World*>(this), data->handle, data->name, data->buildIndex);
}

Scene World::GetActiveScene() const { return Handle(activeScene_); }

// Makes the switch without the checks of SetActiveScene, because BuildScene and UnloadNow may need
// a scene that is not loaded yet. Null means no active scene. The field is set before the event,
// so handlers already see the new scene.
void World::SetActiveSceneData(detail::SceneData* scene) {
  if (scene == activeScene_) return;
  const Scene before = Handle(activeScene_);
  activeScene_ = scene;
  activeSceneChanged.Raise(before, Handle(scene));
}

bool World::SetActiveScene(const Scene& scene) {
  if (scene.world_ != this) return false;
  detail::SceneData* data = FindScene(scene.handle_);
  // Scenes still being built or already unloading are refused, and so are kinds other than Normal.
  if (!data || !data->loaded || data->unloading || data->kind != detail::SceneData::Kind::Normal)
    return false;
  SetActiveSceneData(data);
  return true;
}

// Counts by the same test that GetSceneAt uses, so the valid indices run from 0 to sceneCount() -
// 1.
int World::sceneCount() const {
  int n = 0;
  for (const auto& s : scenes_) {
    if (s->loaded) ++n;
  }
  return n;
}

Scene World::GetSceneAt(int index) const {
  int n = 0;
  for (const auto& s : scenes_) {
    if (!s->loaded) continue;
    // With A loaded, B being built and C loaded, index 1 gives C and index 2 throws.
    if (n == index) return Handle(s.get());
    ++n;
  }
  throw ArgumentOutOfRange("index");
}

Scene World::GetSceneByName(std::string_view name) const {
  // Also finds scenes being built or unloaded, unlike FindLoadedSceneByName.
  return Handle(FindSceneBy([name](const detail::SceneData& s) { return s.name == name; }));
}

Scene World::GetSceneByBuildIndex(int buildIndex) const {
  if (buildIndex < 0) return {};
  return Handle(FindSceneBy([buildIndex](const detail::SceneData& s) { return s.buildIndex == buildIndex; }));
}

// The scene is live and loaded at once, with no request and no sceneLoaded event. It does not
// become active by itself.
Scene World::CreateScene(std::string name) {
  auto data = std::make_unique<detail::SceneData>();
  data->handle = nextHandle_++;
  data->name = std::move(name);
  data->live = true;
  data->loaded = true;
  detail::SceneData* raw = data.get();
  scenes_.push_back(std::move(data));
  return Handle(raw);
}

void World::SetAsyncLoadFrames(std::string_view sceneName, int frames) {
  lookups_->asyncFramesByScene[std::string(sceneName)] = frames < 1 ? 1 : frames;
}

int World::LoadFramesFor(std::string_view name) const {
  auto it = lookups_->asyncFramesByScene.find(name);
  return it == lookups_->asyncFramesByScene.end() ? asyncLoadFrames_ : it->second;
}

// Only queues the load; the scene is built in a later AdvanceSceneRequests. Returns null when the
// name is not registered or its check fails.
std::shared_ptr<AsyncOperation> World::QueueLoad(std::string_view name, LoadSceneMode mode, bool async) {
  if (!sceneRegistry_->Contains(name)) {
    Log::Error("Scene '" + std::string(name) + "' couldn't be loaded because it is not in the build list.");
    return nullptr;
  }
  if (!sceneRegistry_->Check(name)) return nullptr;  // a refused scene file, already logged
  // A single load replaces every scene: refused unloads of the last scene made before it in
  // this frame are taken over by it.
  if (mode == LoadSceneMode::Single) lastSceneUnloads_.clear();
  SceneRequest r;
  r.kind = SceneRequest::Kind::Load;
  r.name = std::string(name);
  r.mode = mode;
  // Counts scene passes. With 3, progress reads 1/3 after the first pass and 2/3 after the second,
  // and the third builds the scene. With 1 it is built in the next pass.
  r.framesTotal = async ? LoadFramesFor(name) : 1;
  r.framesLeft = r.framesTotal;
  r.op = std::make_shared<AsyncOperation>();
  auto op = r.op;
  sceneRequests_.push_back(std::move(r));
  return op;
}

void World::LoadScene(std::string_view name, LoadSceneMode mode) { QueueLoad(name, mode, false); }

void World::LoadScene(int buildIndex, LoadSceneMode mode) {
  const std::string& name = sceneRegistry_->NameAt(buildIndex);
  if (name.empty()) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) +
               " couldn't be loaded: no such index.");
    return;
  }
  QueueLoad(name, mode, false);
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
  return QueueLoad(name, mode, true);
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
  const std::string& name = sceneRegistry_->NameAt(buildIndex);
  if (name.empty()) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) +
               " couldn't be loaded: no such index.");
    return nullptr;
  }
  return QueueLoad(name, mode, true);
}

// Queues an unload, provided that another loaded scene will remain. Asking again for a scene
// already queued returns the operation of the first request.
std::shared_ptr<AsyncOperation> World::UnloadSceneAsync(const Scene& scene) {
  detail::SceneData* data = scene.world_ == this ? FindScene(scene.handle_) : nullptr;
  if (!data || !data->loaded || data->unloading || data->kind != detail::SceneData::Kind::Normal) {
    Log::Warning("Scene '" + scene.name() + "' cannot be unloaded: it is not loaded.");
    return nullptr;
  }
  // Counts the other loaded scenes less those with a queued unload. With A and B loaded, unloading
  // A leaves 1 and is queued; unloading B afterwards gives 1 - 1 = 0 and is refused.
  int others = 0;
  for (const auto& s : scenes_) {
    if (s.get() != data && s->loaded && !s->unloading) ++others;
  }
  for (const auto& r : sceneRequests_) {
    if (r.kind == SceneRequest::Kind::Unload && r.handle == data->handle) return r.op;
    if (r.kind == SceneRequest::Kind::Unload) --others;
  }
  if (others <= 0) {
    // Refused; the warning waits for the scene pass, since a single load may still follow.
    lastSceneUnloads_.push_back(data->name);
    return nullptr;
  }
  SceneRequest r;
  r.kind = SceneRequest::Kind::Unload;
  r.name = data->name;
  r.handle = data->handle;
  r.op = std::make_shared<AsyncOperation>();
  auto op = r.op;
  sceneRequests_.push_back(std::move(r));
  return op;
}

std::shared_ptr<AsyncOperation> World::UnloadSceneAsync(std::string_view name) {
  detail::SceneData* data = FindLoadedSceneByName(name);
  if (!data) {
    Log::Warning("Scene '" + std::string(name) + "' cannot be unloaded: it is not loaded.");
    return nullptr;
  }
  return UnloadSceneAsync(Handle(data));
}

// Frame calls this once, after the clocks advance and before pending starts, so components made by
// a load do not wait for the next frame's scene pass. Requests run in the order they were made.
void World::AdvanceSceneRequests() {
  for (const std::string& name : lastSceneUnloads_)
    Log::Warning("Unloading the last loaded scene '" + name + "' is not supported.");
  lastSceneUnloads_.clear();
  if (sceneRequests_.empty()) return;
  // Requests made while this runs (in scene-loaded handlers, in steps) wait for the next frame.
  auto requests = std::move(sceneRequests_);
  sceneRequests_.clear();
  std::vector<SceneRequest> waiting;
  for (auto& r : requests) {
    r.framesLeft -= 1;
    if (r.framesLeft > 0) {
      r.op->progress_ = static_cast<float>(r.framesTotal - r.framesLeft) / static_cast<float>(r.framesTotal);
      waiting.push_back(std::move(r));
      continue;
    }
    if (r.kind == SceneRequest::Kind::Load) {
      BuildScene(r.name, r.mode);
    } else if (detail::SceneData* data = FindScene(r.handle)) {
      UnloadNow(data);
    }
    // Set before the event, so a handler that reads the operation finds it finished.
    r.op->progress_ = 1.f;
    r.op->done_ = true;
    r.op->completed.Raise(*r.op);
  }
  // Older requests still waiting go ahead of those made during this pass, which keeps the order of
  // requests.
  for (auto& r : sceneRequests_) waiting.push_back(std::move(r));
  sceneRequests_ = std::move(waiting);
}

// Destroys the scene's objects, retires its storage, picks a new active scene if needed and then
// raises sceneUnloaded.
void World::UnloadNow(detail::SceneData* scene) {
  if (scene->unloading) return;
  // Both flags change before any step runs, so steps can neither make this scene active nor ask
  // for its unload again.
  scene->unloading = true;
  scene->loaded = false;
  const Scene handle = Handle(scene);
  // Objects that OnDestroyed steps make inside this scene never come alive (SceneAwake), so
  // they go in the next pass without steps of their own. The bound only guards that argument.
  const size_t maxPasses = LiveObjectBound();
  // With a bound of 10, passes 0 to 9 run normally. Pass 10 sets quietDestroy_, which makes
  // RunDestroySteps leave out OnDestroyed, and the loop ends before pass 20 at the latest.
  for (size_t pass = 0; !scene->roots.empty() && pass < 2 * maxPasses; ++pass) {
    if (pass == maxPasses) {
      Log::Error("Unloading scene '" + scene->name + "' went on for " + std::to_string(pass) +
                 " passes; what is left goes without its steps.");
      quietDestroy_ = true;
    }
    // DestroyObjectNow removes each root from scene->roots, so the loop walks a copy.
    auto roots = scene->roots;
    for (SceneObject* root : roots) DestroyObjectNow(root);
  }
  quietDestroy_ = false;
  scene->live = false;
  for (auto it = scenes_.begin(); it != scenes_.end(); ++it) {
    if (it->get() == scene) {
      // Kept rather than freed, because dead objects still point to it through scene_. Compact
      // releases retired scenes after the objects.
      retiredScenes_.push_back(std::move(*it));
      scenes_.erase(it);
      break;
    }
  }
  needsCompaction_ = true;
  if (activeScene_ == scene) {
    // The first loaded scene in list order takes over. With no scene left at all, the active scene
    // becomes null.
    detail::SceneData* next = nullptr;
    for (const auto& s : scenes_) {
      if (s->loaded && !s->unloading) {
        next = s.get();
        break;
      }
    }
    // Only a scene being built is left: it becomes active early.
    if (!next && !scenes_.empty()) next = scenes_.front().get();
    SetActiveSceneData(next);
  }
  sceneUnloaded.Raise(handle);
}

// Builds a scene in one call: register it, unload the old ones for a single load, run the builder,
// make it active if needed, activate its objects, then announce it. Returns null if no builder is
// registered.
detail::SceneData* World::BuildScene(const std::string& name, LoadSceneMode mode, bool announce) {
  const SceneRegistry::Builder* builder = sceneRegistry_->Find(name);
  if (!builder) {
    Log::Error("Scene '" + name + "' couldn't be loaded because it is not in the build list.");
    return nullptr;
  }
  // Gathered before the new scene joins scenes_, so a single load does not unload the scene it is
  // building.
  std::vector<detail::SceneData*> old;
  if (mode == LoadSceneMode::Single) {
    for (const auto& s : scenes_) old.push_back(s.get());
  }
  auto data = std::make_unique<detail::SceneData>();
  data->handle = nextHandle_++;
  data->name = name;
  data->buildIndex = sceneRegistry_->BuildIndexOf(name);
  detail::SceneData* scene = data.get();
  scenes_.push_back(std::move(data));
  // The new scene exists before the old ones go, so objects made by their OnDestroyed steps
  // have a scene to land in (they come to life with the new scene).
  for (detail::SceneData* s : old) UnloadNow(s);
  {
    SceneBuilder builderApi(*this, *scene);
    try {
      (*builder)(builderApi);
    } catch (...) {
      // A failed builder does not cancel the load: the scene goes on with the objects made so far,
      // whereas LoadTemplate discards a template that throws.
      LogCurrentException(nullptr);
    }
  }
  // Bring the scene to life: OnCreated / OnActivated in hierarchy order.
  scene->live = true;
  std::vector<SceneObject*> changed;
  auto roots = scene->roots;
  for (SceneObject* root : roots) CollectFlagChanges(root, true, changed);
  // Done before activation, so objects that the steps create land in this scene. If unloading the
  // old scenes already made it active, the call returns without a second event.
  if (mode == LoadSceneMode::Single || !activeScene_) SetActiveSceneData(scene);
  RunActivation(changed);
  // Set only after the activation steps, so while they run sceneCount leaves this scene out and
  // SetActiveScene refuses it.
  scene->loaded = true;
  if (announce) sceneLoaded.Raise(Handle(scene), mode);
  return scene;
}

}  // namespace eng
