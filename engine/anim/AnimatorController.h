#pragma once
// eng::AnimatorController: the authored state machine an animator runs (content, shared by
// every animator that names it): parameters with defaults, layers with a default weight and a
// default state, states with a tag, a length and the animation events of their clip, and the
// transitions out of each state.
//
// A transition with an exit time waits until the state's normalised time reaches it (1 = the
// state's length); one without an exit time fires as soon as its conditions hold. Every
// condition must hold; trigger parameters used by a transition that fires are consumed.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/meta/Describer.h"

namespace eng {

enum class AnimatorParameterType : int32_t { Float = 1, Int = 3, Bool = 4, Trigger = 9 };
ENG_ENUM(AnimatorParameterType, "AnimatorControllerParameterType", Float, Int, Bool, Trigger)

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0.f;
  int32_t defaultInt = 0;
  bool defaultBool = false;

  static void DescribeType(meta::Describer<AnimatorParameter>& d) {
    d.Name("AnimatorParameter")
        .ENG_FIELD(name)
        .ENG_FIELD(type)
        .ENG_FIELD(defaultFloat)
        .ENG_FIELD(defaultInt)
        .ENG_FIELD(defaultBool);
  }
};

enum class AnimatorConditionMode : int32_t {
  If = 1,
  IfNot = 2,
  Greater = 3,
  Less = 4,
  Equals = 6,
  NotEqual = 7
};
ENG_ENUM(AnimatorConditionMode, "AnimatorConditionMode", If, IfNot, Greater, Less, Equals, NotEqual)

struct AnimatorCondition {
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  std::string parameter;
  float threshold = 0.f;

  static void DescribeType(meta::Describer<AnimatorCondition>& d) {
    d.Name("AnimatorCondition").ENG_FIELD(mode).ENG_FIELD(parameter).ENG_FIELD(threshold);
  }
};

struct AnimatorTransition {
  std::string destination;  // a state of the same layer, by its short name
  bool hasExitTime = true;
  float exitTime = 1.f;  // normalised
  std::vector<AnimatorCondition> conditions;

  static void DescribeType(meta::Describer<AnimatorTransition>& d) {
    d.Name("AnimatorTransition")
        .ENG_FIELD(destination)
        .ENG_FIELD(hasExitTime)
        .ENG_FIELD(exitTime)
        .ENG_FIELD(conditions);
  }
};

// A call of a method by name (through the invoke tables of the animator's object) when the
// state's time passes `time` seconds; repeated every cycle of a looping state.
struct AnimationEvent {
  float time = 0.f;
  std::string functionName;

  static void DescribeType(meta::Describer<AnimationEvent>& d) {
    d.Name("AnimationEvent").ENG_FIELD(time).ENG_FIELD(functionName);
  }
};

struct AnimatorState {
  std::string name;  // short name; the full path is "<layer>.<name>"
  std::string tag;
  float length = 1.f;  // seconds of the state's clip
  float speed = 1.f;
  bool loop = false;
  std::vector<AnimationEvent> events;
  std::vector<AnimatorTransition> transitions;

  static void DescribeType(meta::Describer<AnimatorState>& d) {
    d.Name("AnimatorState")
        .ENG_FIELD(name)
        .ENG_FIELD(tag)
        .ENG_FIELD(length)
        .ENG_FIELD(speed)
        .ENG_FIELD(loop)
        .ENG_FIELD(events)
        .ENG_FIELD(transitions);
  }
};

struct AnimatorLayer {
  std::string name;
  float defaultWeight = 1.f;
  std::string defaultState;  // short name; empty: the first state
  std::vector<AnimatorState> states;

  static void DescribeType(meta::Describer<AnimatorLayer>& d) {
    d.Name("AnimatorLayer")
        .ENG_FIELD(name)
        .ENG_FIELD(defaultWeight)
        .ENG_FIELD(defaultState)
        .ENG_FIELD(states);
  }
};

class AnimatorController {
 public:
  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayer> layers;

  // -1 when unknown.
  [[nodiscard]] int FindParameter(std::string_view parameter) const;
  // A state of `layer` by its short name or its full path; -1 when unknown.
  [[nodiscard]] int FindState(int layer, std::string_view state) const;
  [[nodiscard]] int DefaultState(int layer) const;
  // "<layer>.<state>"
  [[nodiscard]] std::string FullPath(int layer, int state) const;

  static void DescribeType(meta::Describer<AnimatorController>& d) {
    d.Name("AnimatorController").ENG_FIELD(name).ENG_FIELD(parameters).ENG_FIELD(layers);
  }
};

}  // namespace eng
