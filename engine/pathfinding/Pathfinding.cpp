/*
 * Queues path requests and answers them from a world hook, so callbacks run in the frame loop and
 * not inside StartPath. Answer takes the whole queue and sends each request through FindPath,
 * which callers may also use directly for an immediate result.
 */
#include "engine/pathfinding/Pathfinding.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace eng {

namespace {
// After the routines of phase 7, so a routine that asks waits one frame like any other caller.
constexpr int kHookOrder = 10;
}  // namespace

Pathfinding::Pathfinding(World& world) : world_(world) {
  hook_ = world_.AddHook(
      Phase::Continuations, [this] { Answer(); }, kHookOrder);
}

// The hook's closure holds this, so it must not outlive the instance.
Pathfinding::~Pathfinding() { world_.RemoveHook(hook_); }

Pathfinding& Pathfinding::active() { return World::Require().Service<Pathfinding>(); }

GridGraph& Pathfinding::AddGridGraph() {
  graphs_.push_back(std::make_unique<GridGraph>());
  return *graphs_.back();
}

GridGraph* Pathfinding::graph(int index) const {
  if (index < 0 || index >= graphCount()) return nullptr;
  return graphs_[static_cast<size_t>(index)].get();
}

void Pathfinding::Scan() {
  for (auto& g : graphs_) g->Scan();
}

void Pathfinding::StartPath(Vector3 start, Vector3 end, Callback callback) {
  requests_.push_back({start, end, std::move(callback)});
}

Path Pathfinding::FindPath(Vector3 start, Vector3 end) {
  // Having no graph is reported in the path, as a failed search is, and does not throw.
  if (graphs_.empty()) {
    Path path;
    path.startPoint = start;
    path.endPoint = end;
    path.error = true;
    path.errorLog = "There is no graph to search.";
    return path;
  }
  return graphs_.front()->FindPath(start, end);
}

void Pathfinding::Answer() {
  if (requests_.empty()) return;
  // Requests made by the callbacks wait for the next frame.
  std::vector<Request> due = std::exchange(requests_, {});
  for (Request& r : due) {
    const Path path = FindPath(r.start, r.end);
    if (!r.callback) continue;
    // Caught per request, so a callback that throws a standard exception does not keep the
    // remaining requests from their answers.
    try {
      r.callback(path);
    } catch (const std::exception& e) {
      Log::Exception(e);
    }
  }
}

}  // namespace eng
