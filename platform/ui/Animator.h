// A stand-in for an animation state machine: named parameters, a current
// state whose clip time runs at the animator's speed, transitions taken when
// their conditions hold, and clip events. It animates no properties: what a
// state looks like is up to whoever listens to its events and state.
//
// Advanced explicitly with a delta time (Update), so it follows the engine's
// manual clock in tests. Main thread only.
#pragma once

#include "platform/ui/AnimatorController.h"
#include "platform/ui/ListenerList.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Platform::UI {

class Animator {
public:
  // Receives the event's function name, like a method called by the clip.
  using EventListener = std::function<void(const AnimationEvent& event)>;

  explicit Animator(std::shared_ptr<const AnimatorController> controller);

  // Each returns false when the parameter is unknown or of another type.
  bool SetTrigger(std::string_view name);
  bool ResetTrigger(std::string_view name);
  bool SetBool(std::string_view name, bool value);
  bool SetInteger(std::string_view name, int value);
  bool SetFloat(std::string_view name, float value);
  bool GetBool(std::string_view name) const;  // also a trigger's pending state
  int GetInteger(std::string_view name) const;
  float GetFloat(std::string_view name) const;
  bool HasParameter(std::string_view name, AnimatorParameterType type) const;

  // Switches to the state at once; false for an unknown state.
  bool Play(std::string_view state, float normalizedTime = 0.0f);

  float Speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }
  // A disabled animator keeps its state and parameters and does not advance.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }

  // Takes at most one transition, then advances the state's clip and fires
  // the events its time passed.
  void Update(float deltaTime);

  const std::string& CurrentState() const;
  bool IsInState(std::string_view state) const { return CurrentState() == state; }
  float StateTime() const { return static_cast<float>(time_); }
  // The length of the current state's clip; -1 without a state.
  float CurrentClipLength() const { return state_ ? state_->clip.length : -1.0f; }
  // Clip time over clip length; beyond 1 once a clip that does not loop has
  // played through (1 at once for a zero-length clip).
  float NormalizedTime() const;

  int AddEventListener(EventListener listener);
  void RemoveEventListener(int id);

private:
  struct Value {
    AnimatorParameterType type;
    float number = 0.0f;  // floats and ints
    bool flag = false;    // bools and triggers
  };

  Value* FindValue(std::string_view name, AnimatorParameterType type);
  const Value* FindValue(std::string_view name) const;
  const AnimatorState* FindState(std::string_view name) const;
  bool Holds(const AnimatorCondition& condition) const;
  bool TryTransition();
  void Enter(const AnimatorState& state, float normalizedTime);
  void FireEvents(double from, double to);

  std::shared_ptr<const AnimatorController> controller_;
  std::map<std::string, Value, std::less<>> values_;
  const AnimatorState* state_ = nullptr;
  double time_ = 0.0;
  bool entered_ = false;  // the current state has not advanced yet: events at 0 are still due
  int generation_ = 0;    // changes with every state entry, so an event that switches state stops the rest
  float speed_ = 1.0f;
  bool enabled_ = true;
  ListenerList<const AnimationEvent&> listeners_;
};

}  // namespace Platform::UI
