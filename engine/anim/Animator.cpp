/*
 * Runs a controller's state machine: each layer has a current state and its time, and one table of
 * parameter values, shared by the layers, decides which transitions may be taken. Play,
 * transitions and resets switch state through Enter, which acts at once but only queues the end
 * and begin notices. Advance delivers queued notices, moves each layer on by firing timed events
 * and then testing transitions, and delivers again. Callbacks may change or destroy the animator
 * on the way, so its condition is tested again between steps.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/routine/Invokable.h"
#include "engine/scene/World.h"

namespace eng {

namespace {
// A looping state that a frame jumps far past still sends each event at most this often.
constexpr int kMaxEventCycles = 64;
constexpr int kMaxDeliveryRounds = 16;

std::string Quote(std::string_view s) { return "\"" + std::string(s) + "\""; }
}  // namespace

// Drops the old controller's layer runs, weights and undelivered notices, because their indices
// mean nothing in the new one. A null controller leaves no layers.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  Reset(false);
}

void Animator::AddStateBehaviour(std::string state, Ref<Component> behaviour) {
  stateBehaviours.push_back({std::move(state), std::move(behaviour)});
}

// An animator whose layers already match its controller keeps its states, times and queued notices
// through a deactivation.
void Animator::OnActivated() {
  // A copy or a loaded animator has its controller but no run yet.
  if (controller_ && layers_.size() != controller_->layers.size()) Reset(false);
  if (!registered_) {
    world().Service<AnimationSystem>().Add(this);
    registered_ = true;
  }
}

void Animator::OnDeactivated() {
  if (!registered_) return;
  registered_ = false;
  if (auto* system = world().FindService<AnimationSystem>()) system->Remove(this);
}

// Puts parameters back to their defaults and enters each layer's default state. If weights are
// kept and the layer count is unchanged, the runs survive, so Enter also queues an end notice for
// the state that was playing. Otherwise the runs are rebuilt and no such notice is sent.
void Animator::Reset(bool keepWeights) {
  const AnimatorController* c = controller_.get();
  const size_t layerCount = c ? c->layers.size() : 0;
  if (!keepWeights || layers_.size() != layerCount) {
    layers_.assign(layerCount, LayerRun{});
    for (size_t i = 0; i < layerCount; ++i) layers_[i].weight = c->layers[i].defaultWeight;
    // An AnimStateEvent's state text is a view into this table, so it lasts only until the next
    // rebuild.
    fullPaths_.assign(layerCount, {});
    for (size_t l = 0; l < layerCount; ++l)
      for (size_t s = 0; s < c->layers[l].states.size(); ++s)
        fullPaths_[l].push_back(c->FullPath(static_cast<int>(l), static_cast<int>(s)));
    pending_.clear();
  }
  values_.assign(c ? c->parameters.size() : 0, ParameterValue{});
  for (size_t i = 0; i < values_.size(); ++i) {
    const AnimatorParameter& p = c->parameters[i];
    values_[i] = {p.defaultFloat, p.defaultInt, p.defaultBool};
  }
  for (size_t l = 0; l < layerCount; ++l) {
    const int s = c->DefaultState(static_cast<int>(l));
    if (s >= 0) Enter(static_cast<int>(l), s, 0.f);
  }
}

void Animator::Rebind() {
  if (!controller_) return;
  Reset(true);
}

void Animator::Enter(int layer, int state, float normalizedTime) {
  LayerRun& run = layers_[static_cast<size_t>(layer)];
  // Must come before the new state is stored, so that listeners hear the end of the old state
  // first. Entering the same state again sends both notices too.
  if (run.state >= 0) pending_.push_back({false, layer, run.state});
  run.state = state;
  const float length =
      controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)].length;
  // Run time is in seconds: 0.5 of a 2 s state starts at 1 s. The fresh flag lets an event lying
  // exactly on that start time fire.
  run.time = normalizedTime * length;
  run.fresh = true;
  pending_.push_back({true, layer, state});
}

bool Animator::ValidLayer(int layer, const char* what) const {
  if (layer >= 0 && layer < static_cast<int>(layers_.size())) return true;
  Log::Warning(
      std::string("Animator.") + what + ": layer index " + std::to_string(layer) + " is out of range.", this);
  return false;
}

// A wrong type is treated like an unknown name: it warns and gives -1. Setters then change
// nothing, and getters return false or 0.
int Animator::Parameter(std::string_view name, AnimatorParameterType type, const char* what) const {
  const int i = controller_ ? controller_->FindParameter(name) : -1;
  if (i >= 0 && controller_->parameters[static_cast<size_t>(i)].type == type) return i;
  Log::Warning(std::string("Animator.") + what + ": parameter " + Quote(name) + " does not exist.", this);
  return -1;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (int i = Parameter(name, AnimatorParameterType::Bool, "SetBool"); i >= 0)
    values_[static_cast<size_t>(i)].b = value;
}
void Animator::SetFloat(std::string_view name, float value) {
  if (int i = Parameter(name, AnimatorParameterType::Float, "SetFloat"); i >= 0)
    values_[static_cast<size_t>(i)].f = value;
}
void Animator::SetInteger(std::string_view name, int32_t value) {
  if (int i = Parameter(name, AnimatorParameterType::Int, "SetInteger"); i >= 0)
    values_[static_cast<size_t>(i)].i = value;
}
// Stays set until a transition that tests it is taken, ResetTrigger clears it or the parameters
// are reset.
void Animator::SetTrigger(std::string_view name) {
  if (int i = Parameter(name, AnimatorParameterType::Trigger, "SetTrigger"); i >= 0)
    values_[static_cast<size_t>(i)].b = true;
}
void Animator::ResetTrigger(std::string_view name) {
  if (int i = Parameter(name, AnimatorParameterType::Trigger, "ResetTrigger"); i >= 0)
    values_[static_cast<size_t>(i)].b = false;
}
bool Animator::GetBool(std::string_view name) const {
  const int i = Parameter(name, AnimatorParameterType::Bool, "GetBool");
  return i >= 0 && values_[static_cast<size_t>(i)].b;
}
float Animator::GetFloat(std::string_view name) const {
  const int i = Parameter(name, AnimatorParameterType::Float, "GetFloat");
  return i >= 0 ? values_[static_cast<size_t>(i)].f : 0.f;
}
int32_t Animator::GetInteger(std::string_view name) const {
  const int i = Parameter(name, AnimatorParameterType::Int, "GetInteger");
  return i >= 0 ? values_[static_cast<size_t>(i)].i : 0;
}
bool Animator::GetTrigger(std::string_view name) const {
  const int i = Parameter(name, AnimatorParameterType::Trigger, "GetTrigger");
  return i >= 0 && values_[static_cast<size_t>(i)].b;
}

int Animator::layerCount() const { return static_cast<int>(layers_.size()); }

std::string_view Animator::GetLayerName(int layer) const {
  if (!ValidLayer(layer, "GetLayerName")) return {};
  return controller_->layers[static_cast<size_t>(layer)].name;
}

int Animator::GetLayerIndex(std::string_view name) const {
  for (int i = 0; i < layerCount(); ++i)
    if (controller_->layers[static_cast<size_t>(i)].name == name) return i;
  return -1;
}

float Animator::GetLayerWeight(int layer) const {
  if (!ValidLayer(layer, "GetLayerWeight")) return 0.f;
  return layers_[static_cast<size_t>(layer)].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (!ValidLayer(layer, "SetLayerWeight")) return;
  layers_[static_cast<size_t>(layer)].weight = weight;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
  int foundLayer = -1;
  int found = -1;
  // A negative layer means the layer is read from the path: "Moving Layer.death_generic" searches
  // the layer named "Moving Layer". A name without such a prefix finds nothing and ends in the
  // warning.
  if (layer < 0) {
    for (int l = 0; l < layerCount() && found < 0; ++l) {
      const std::string& n = controller_->layers[static_cast<size_t>(l)].name;
      if (state.size() > n.size() && state.substr(0, n.size()) == n && state[n.size()] == '.') {
        found = controller_->FindState(l, state);
        foundLayer = l;
      }
    }
  } else if (layer < layerCount()) {
    found = controller_->FindState(layer, state);
    foundLayer = layer;
  }
  if (found < 0) {
    Log::Warning("Animator.Play: state " + Quote(state) + " could not be found on layer " +
                     std::to_string(layer) + ".",
                 this);
    return;
  }
  Enter(foundLayer, found, std::isfinite(normalizedTime) ? normalizedTime : 0.f);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  AnimatorStateInfo info;
  if (!ValidLayer(layer, "GetCurrentAnimatorStateInfo")) return info;
  const LayerRun& run = layers_[static_cast<size_t>(layer)];
  if (run.state < 0) return info;
  const AnimatorState& s =
      controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(run.state)];
  info.fullPath = fullPaths_[static_cast<size_t>(layer)][static_cast<size_t>(run.state)];
  info.shortName = s.name;
  info.tag = s.tag;
  info.length = s.length;
  info.speed = s.speed;
  info.loop = s.loop;
  // Run time is not wrapped, so a looping 2 s state played for 5 s gives 2.5.
  info.normalizedTime = s.length > 0.f ? run.time / s.length : 0.f;
  return info;
}

// All conditions must hold, so an empty list passes, while an unknown parameter fails the
// transition. If and IfNot read the flag; the other modes compare the number, with integers
// converted to float.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  for (const AnimatorCondition& c : t.conditions) {
    const int i = controller_->FindParameter(c.parameter);
    if (i < 0) return false;
    const ParameterValue& v = values_[static_cast<size_t>(i)];
    const AnimatorParameterType type = controller_->parameters[static_cast<size_t>(i)].type;
    const float number = type == AnimatorParameterType::Float ? v.f : static_cast<float>(v.i);
    bool holds = false;
    switch (c.mode) {
      case AnimatorConditionMode::If:
        holds = v.b;
        break;
      case AnimatorConditionMode::IfNot:
        holds = !v.b;
        break;
      case AnimatorConditionMode::Greater:
        holds = number > c.threshold;
        break;
      case AnimatorConditionMode::Less:
        holds = number < c.threshold;
        break;
      case AnimatorConditionMode::Equals:
        holds = number == c.threshold;
        break;
      case AnimatorConditionMode::NotEqual:
        holds = number != c.threshold;
        break;
    }
    if (!holds) return false;
  }
  return true;
}

// Runs only for the transition being taken, so triggers tested by transitions passed over stay
// set.
void Animator::ConsumeTriggers(const AnimatorTransition& t) {
  for (const AnimatorCondition& c : t.conditions) {
    const int i = controller_->FindParameter(c.parameter);
    if (i >= 0 && controller_->parameters[static_cast<size_t>(i)].type == AnimatorParameterType::Trigger)
      values_[static_cast<size_t>(i)].b = false;
  }
}

void Animator::Advance(float deltaTime) {
  // Hands out notices queued since the last pass, such as those from Play, before time moves. The
  // call at the end delivers those of this pass's own transitions in the same frame.
  DeliverPending();
  if (!controller_ || !IsAlive() || !isActiveAndEnabled()) return;
  const float dt = deltaTime * speed;
  // A negative or non-finite step leaves the layers still, but a zero step still tests
  // transitions.
  if (std::isfinite(dt) && dt >= 0.f) {
    for (int l = 0; l < layerCount(); ++l) AdvanceLayer(l, dt);
  }
  DeliverPending();
}

void Animator::AdvanceLayer(int layer, float dt) {
  LayerRun& run = layers_[static_cast<size_t>(layer)];
  if (run.state < 0) return;
  const AnimatorLayer& l = controller_->layers[static_cast<size_t>(layer)];
  const AnimatorState& s = l.states[static_cast<size_t>(run.state)];
  const float from = run.time;
  run.time += dt * s.speed;
  // A layer of zero weight keeps its time and transitions running but fires no events.
  if (run.weight > 0.f && !s.events.empty()) FireEvents(layer, s, from, run.time, run.fresh);
  run.fresh = false;
  // An event may have changed this layer's state: that change wins over the transitions.
  if (!IsAlive() || run.state < 0 || &l.states[static_cast<size_t>(run.state)] != &s) return;
  // A state without length counts as finished, so an exit time up to 1 passes at once.
  const float normalized = s.length > 0.f ? run.time / s.length : 1.f;
  for (const AnimatorTransition& t : s.transitions) {
    // Because the time is not wrapped, a looping state that has passed its exit time stays
    // eligible in later cycles.
    if (t.hasExitTime && normalized < t.exitTime) continue;
    if (!t.hasExitTime && t.conditions.empty()) continue;
    if (!ConditionsHold(t)) continue;
    const int to = controller_->FindState(layer, t.destination);
    // Checked before the triggers are consumed, so a missing destination does not use them up.
    if (to < 0) continue;
    ConsumeTriggers(t);
    // The first transition that passes wins, at most one per layer and pass. Time past the exit is
    // not carried over: leaving a 1 s state at 1.1 s starts the next at 0.
    Enter(layer, to, 0.f);
    return;
  }
}

// Sends the events lying after from and up to to, once for each cycle crossed. In a looping 1 s
// state with an event at 0.2, moving from 0.9 to 2.3 covers cycles 0 to 2 and fires at 1.2 and
// 2.2. A state that does not loop has cycle 0 only.
void Animator::FireEvents(int layer, const AnimatorState& state, float from, float to, bool inclusive) {
  const float length = state.length;
  const bool cycles = state.loop && length > 0.f;
  // Cycle numbers in double: a short looping state played for long counts past int range.
  const double firstCycle = cycles ? std::floor(static_cast<double>(from) / length) : 0.0;
  const double lastCycle = cycles ? std::floor(static_cast<double>(to) / length) : 0.0;
  const double endCycle = std::min(lastCycle, firstCycle + kMaxEventCycles);
  const int playing = layers_[static_cast<size_t>(layer)].state;
  for (double k = firstCycle; k <= endCycle; k += 1.0) {
    const auto base = static_cast<float>(k * length);
    for (const AnimationEvent& e : state.events) {
      const float at = base + e.time;
      // The open lower bound keeps an event on a frame boundary from firing in both frames;
      // inclusive admits it for a state just entered. Running backwards fires nothing.
      if (at > to || at < from || (at == from && !inclusive)) continue;
      eng::SendMessage(*sceneObject(), e.functionName);
      // A receiver that destroyed the animator or changed the layer's state ends the pass.
      if (!IsAlive() || layers_[static_cast<size_t>(layer)].state != playing) return;
    }
  }
}

void Animator::DeliverPending() {
  // Behaviours that keep playing states from their steps are cut off after a few rounds.
  for (int round = 0; !pending_.empty(); ++round) {
    if (round == kMaxDeliveryRounds) {
      Log::Warning("Animator: state behaviours keep changing states; the rest waits for the next frame.",
                   this);
      return;
    }
    // Callbacks that switch states add to pending_, so the list being walked stays unchanged and
    // their notices go out in the next round.
    delivering_.swap(pending_);
    pending_.clear();
    for (const PendingStep& p : delivering_) {
      // An earlier callback may have destroyed the animator or set a smaller controller, so the
      // stored indices are tested again.
      if (!IsAlive() || !controller_ || p.layer >= layerCount()) break;
      const AnimatorLayer& l = controller_->layers[static_cast<size_t>(p.layer)];
      if (p.state >= static_cast<int>(l.states.size())) continue;
      const AnimatorState& s = l.states[static_cast<size_t>(p.state)];
      AnimStateEvent ev;
      ev.animator = Ref<Animator>(this);
      ev.layer = p.layer;
      ev.state = fullPaths_[static_cast<size_t>(p.layer)][static_cast<size_t>(p.state)];
      ev.tag = s.tag;
      ev.length = s.length;
      // Goes by index because a callback may add behaviours and move the list; b is not read after
      // the call.
      for (size_t i = 0; i < stateBehaviours.size(); ++i) {
        const StateBehaviour& b = stateBehaviours[i];
        // A behaviour registered under a short name hears states of that name on every layer; a
        // full path picks one layer.
        if (b.state != ev.state && b.state != s.name) continue;
        Component* c = b.behaviour.get();
        if (c == nullptr) continue;
        try {
          if (p.begin)
            c->OnAnimStateBegin(ev);
          else
            c->OnAnimStateEnd(ev);
        } catch (const std::exception& e) {
          Log::Exception(e, c);
        }
      }
    }
    delivering_.clear();
  }
}

}  // namespace eng
