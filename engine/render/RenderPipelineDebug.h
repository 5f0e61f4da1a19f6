#pragma once
// eng::RenderPipelineDebug: the render pipeline's run-time debug UI of one world. Headless, the
// switch has no effect: its state and every change are recorded for tests.
#include <vector>

namespace eng {

class World;

class RenderPipelineDebug {
 public:
  [[nodiscard]] static RenderPipelineDebug& Of(World& world);
  // The one of World::Require().
  [[nodiscard]] static RenderPipelineDebug& Current();

  // On by default, as in a development build.
  [[nodiscard]] bool enableRuntimeUI() const { return enabled_; }
  void SetEnableRuntimeUI(bool on) {
    enabled_ = on;
    changes_.push_back(on);
  }
  // Every value set, in order.
  [[nodiscard]] const std::vector<bool>& changes() const { return changes_; }

 private:
  bool enabled_ = true;
  std::vector<bool> changes_;
};

}  // namespace eng
