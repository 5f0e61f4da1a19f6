#pragma once
// eng::Pathfinding: the active path-finding instance of a world (a world service): its graphs,
// their scans and path requests. A request is answered at phase 7 of the next frame (never
// inside the request), on the first graph; a closure that reaches an object must be wrapped
// with eng::IfAlive. Requests pending when the world ends are dropped.
#include <functional>
#include <memory>
#include <vector>

#include "engine/pathfinding/GridGraph.h"
#include "engine/pathfinding/Path.h"

namespace eng {

class World;

class Pathfinding {
 public:
  using Callback = std::function<void(const Path&)>;

  explicit Pathfinding(World& world);
  ~Pathfinding();
  Pathfinding(const Pathfinding&) = delete;
  Pathfinding& operator=(const Pathfinding&) = delete;

  // The current world's instance (World::Require).
  [[nodiscard]] static Pathfinding& active();

  // A new graph, owned by this instance; stays valid until the world ends.
  GridGraph& AddGridGraph();
  [[nodiscard]] int graphCount() const { return static_cast<int>(graphs_.size()); }
  [[nodiscard]] GridGraph* graph(int index) const;
  // Scans every graph again.
  void Scan();

  void StartPath(Vector3 start, Vector3 end, Callback callback);
  // The same search, answered at once.
  [[nodiscard]] Path FindPath(Vector3 start, Vector3 end);
  [[nodiscard]] int pendingRequests() const { return static_cast<int>(requests_.size()); }

 private:
  struct Request {
    Vector3 start;
    Vector3 end;
    Callback callback;
  };
  void Answer();

  World& world_;
  int hook_ = 0;
  std::vector<std::unique_ptr<GridGraph>> graphs_;
  std::vector<Request> requests_;
};

}  // namespace eng
