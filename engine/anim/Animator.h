#pragma once
// eng::Animator: runs an AnimatorController on its object. Advanced at phase 8 of each frame
// on scaled time times `speed` (so time scale 0 and speed 0 hold it); a disabled animator or
// one on an inactive object does not advance.
//
// Changes made by game code (Play, Rebind, parameters) take effect at once for queries; the
// state behaviours' OnAnimStateBegin / OnAnimStateEnd for them are delivered at the next phase
// 8, end of the old state before begin of the new one, in the order the changes were made.
// Animation events call methods by name on the animator's object (SendMessage) when the
// state's time passes them, also within a frame that jumps past them; layers of weight 0 send
// none. Unknown state, layer or parameter names log a warning and change nothing; a read of an
// unknown parameter gives the type's default.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimStateEvent.h"
#include "engine/anim/AnimatorController.h"
#include "engine/content/HandleType.h"
#include "engine/scene/Behaviour.h"

namespace eng {

// The current state of one layer, as a query sees it. The texts stay valid while the
// animator keeps its controller.
struct AnimatorStateInfo {
  std::string_view fullPath;  // "Moving Layer.death_generic"
  std::string_view shortName;
  std::string_view tag;
  float normalizedTime = 0.f;  // state time / length; keeps growing past 1 while the state lasts
  float length = 0.f;          // seconds of the state's clip
  float speed = 1.f;
  bool loop = false;

  [[nodiscard]] bool IsName(std::string_view name) const { return name == fullPath || name == shortName; }
  [[nodiscard]] bool IsTag(std::string_view t) const { return t == tag; }
};

class Animator final : public Behaviour {
 public:
  // A component that receives the begin and end steps of one state (full path or short name).
  struct StateBehaviour {
    std::string state;
    Ref<Component> behaviour;
    void RemapRefs(const RefRemap& remap) { behaviour.Remap(remap); }

    static void DescribeType(meta::Describer<StateBehaviour>& d) {
      d.Name("Animator+StateBehaviour").ENG_FIELD(state).ENG_FIELD(behaviour);
    }
  };

  float speed = 1.f;
  std::vector<StateBehaviour> stateBehaviours;
  ENG_STORED(Animator, Behaviour, speed, stateBehaviours, controller_)

  // Every layer enters its default state, every parameter takes its default.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  [[nodiscard]] const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
  void AddStateBehaviour(std::string state, Ref<Component> behaviour);

  // --- parameters ---
  void SetBool(std::string_view name, bool value);
  void SetFloat(std::string_view name, float value);
  void SetInteger(std::string_view name, int32_t value);
  // Stays set until a transition that tests it fires (or ResetTrigger / Rebind).
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  [[nodiscard]] bool GetBool(std::string_view name) const;
  [[nodiscard]] float GetFloat(std::string_view name) const;
  [[nodiscard]] int32_t GetInteger(std::string_view name) const;
  [[nodiscard]] bool GetTrigger(std::string_view name) const;

  // --- layers ---
  [[nodiscard]] int layerCount() const;
  [[nodiscard]] std::string_view GetLayerName(int layer) const;
  // -1 when unknown.
  [[nodiscard]] int GetLayerIndex(std::string_view name) const;
  [[nodiscard]] float GetLayerWeight(int layer) const;
  void SetLayerWeight(int layer, float weight);

  // --- states ---
  // Enters `state` (full path or short name) on `layer` at `normalizedTime`, at once, also when
  // it is the current state (it starts again). Layer -1: the layer the full path names.
  void Play(std::string_view state, int layer = -1, float normalizedTime = 0.f);
  // Puts each layer back to its default state and every parameter to its default. The layer
  // weights and the speed are kept.
  void Rebind();
  // A layer out of range gives an empty info (and a warning).
  [[nodiscard]] AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;

  // Advances by `deltaTime` seconds (before `speed`); the frame loop calls it at phase 8.
  void Advance(float deltaTime);

 protected:
  void OnActivated() override;
  void OnDeactivated() override;

 private:
  struct LayerRun {
    int state = -1;
    float time = 0.f;  // seconds in the state
    float weight = 1.f;
    bool fresh = true;  // events at time 0 still due
  };
  struct ParameterValue {
    float f = 0.f;
    int32_t i = 0;
    bool b = false;
  };
  struct PendingStep {
    bool begin = false;
    int layer = 0;
    int state = 0;
  };

  void Reset(bool keepWeights);
  void Enter(int layer, int state, float normalizedTime);
  [[nodiscard]] int Parameter(std::string_view name, AnimatorParameterType type, const char* what) const;
  [[nodiscard]] bool ConditionsHold(const AnimatorTransition& t) const;
  void ConsumeTriggers(const AnimatorTransition& t);
  void AdvanceLayer(int layer, float dt);
  void FireEvents(int layer, const AnimatorState& state, float from, float to, bool inclusive);
  void DeliverPending();
  [[nodiscard]] bool ValidLayer(int layer, const char* what) const;

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<LayerRun> layers_;
  std::vector<ParameterValue> values_;
  std::vector<std::vector<std::string>> fullPaths_;
  std::vector<PendingStep> pending_;
  std::vector<PendingStep> delivering_;
  bool registered_ = false;
};

}  // namespace eng
