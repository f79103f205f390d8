// The data of an animation state machine: parameters, states with their
// clips, and transitions with conditions. Templates build one of these and
// share it among the animators that play it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Platform::UI {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name{};
  AnimatorParameterType type = AnimatorParameterType::Bool;
  float defaultValue = 0.0f;  // floats and ints; bools: non-zero is true
};

// Fired when the clip's time passes `time` (seconds from the clip's start);
// an event at the clip's length fires when the clip has played through.
struct AnimationEvent {
  float time = 0.0f;
  std::string function{};
};

struct AnimationClip {
  std::string name{};
  float length = 0.0f;  // seconds
  bool loop = false;
  std::vector<AnimationEvent> events{};
};

struct AnimatorCondition {
  enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
  std::string parameter{};
  Mode mode = Mode::If;  // If / IfNot: a bool or a set trigger; the others compare with threshold
  float threshold = 0.0f;
};

struct AnimatorTransition {
  std::string from{};  // empty: from any state
  std::string to{};
  std::vector<AnimatorCondition> conditions{};  // all must hold; triggers used are consumed
  // Normalised time of the source state before which the transition waits
  // (1 = when its clip has played through once).
  std::optional<float> exitTime{};
};

struct AnimatorState {
  std::string name{};
  AnimationClip clip{};
  float speed = 1.0f;
  std::string speedParameter{};  // a float parameter multiplying the speed, or empty
};

struct AnimatorController {
  std::vector<AnimatorParameter> parameters{};
  std::vector<AnimatorState> states{};
  std::vector<AnimatorTransition> transitions{};  // any-state ones are tried first
  std::string defaultState{};                     // empty: the first state
};

}  // namespace Platform::UI
