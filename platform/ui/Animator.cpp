// State machine stepping and clip events.
#include "platform/ui/Animator.h"

#include <algorithm>
#include <cmath>

namespace Platform::UI {
namespace {

// Clips shorter than this are treated as having no length, which keeps the divisions by length in
// NormalizedTime and FireEvents away from zero.
constexpr double kShortestClip = 1e-6;
// A long frame over a short looping clip fires the events of its last few
// loops only, so one slow frame cannot flood the listeners.
constexpr double kMostLoopsPerUpdate = 16;

}  // namespace

// A null controller is replaced by an empty one, so the other methods can use controller_ without
// a check. With no states at all state_ stays null and Update does nothing.
Animator::Animator(std::shared_ptr<const AnimatorController> controller) : controller_(std::move(controller)) {
  if (!controller_) controller_ = std::make_shared<AnimatorController>();
  for (const AnimatorParameter& parameter : controller_->parameters) {
    Value value{parameter.type};
    // Int parameters share the float field, so a fractional default is rounded here: 2.5 is stored
    // as 3.
    value.number = parameter.type == AnimatorParameterType::Int ? std::round(parameter.defaultValue)
                                                                : parameter.defaultValue;
    // A trigger starts unset even when its default is non-zero.
    value.flag = parameter.type == AnimatorParameterType::Bool && parameter.defaultValue != 0.0f;
    // emplace does not overwrite, so of two parameters with the same name the first one counts.
    values_.emplace(parameter.name, value);
  }
  const AnimatorState* start = FindState(controller_->defaultState);
  // An unknown default name falls back to the first state just as an empty one does.
  if (!start && !controller_->states.empty()) start = &controller_->states.front();
  if (start) Enter(*start, 0.0f);
}

Animator::Value* Animator::FindValue(std::string_view name, AnimatorParameterType type) {
  const auto found = values_.find(name);
  // A parameter of another type is reported as missing, which is how the setters come to return
  // false without touching it.
  return found != values_.end() && found->second.type == type ? &found->second : nullptr;
}

const Animator::Value* Animator::FindValue(std::string_view name) const {
  const auto found = values_.find(name);
  return found == values_.end() ? nullptr : &found->second;
}

bool Animator::SetTrigger(std::string_view name) {
  Value* value = FindValue(name, AnimatorParameterType::Trigger);
  if (value) value->flag = true;
  return value != nullptr;
}

bool Animator::ResetTrigger(std::string_view name) {
  Value* value = FindValue(name, AnimatorParameterType::Trigger);
  if (value) value->flag = false;
  return value != nullptr;
}

bool Animator::SetBool(std::string_view name, bool flag) {
  Value* value = FindValue(name, AnimatorParameterType::Bool);
  if (value) value->flag = flag;
  return value != nullptr;
}

bool Animator::SetInteger(std::string_view name, int number) {
  Value* value = FindValue(name, AnimatorParameterType::Int);
  if (value) value->number = static_cast<float>(number);
  return value != nullptr;
}

bool Animator::SetFloat(std::string_view name, float number) {
  Value* value = FindValue(name, AnimatorParameterType::Float);
  if (value) value->number = number;
  return value != nullptr;
}

bool Animator::GetBool(std::string_view name) const {
  const Value* value = FindValue(name);
  return value && value->flag;
}

int Animator::GetInteger(std::string_view name) const {
  const Value* value = FindValue(name);
  // Reading a float parameter this way cuts off the fraction: 2.9 gives 2.
  return value ? static_cast<int>(value->number) : 0;
}

float Animator::GetFloat(std::string_view name) const {
  const Value* value = FindValue(name);
  return value ? value->number : 0.0f;
}

bool Animator::HasParameter(std::string_view name, AnimatorParameterType type) const {
  const Value* value = FindValue(name);
  return value && value->type == type;
}

const AnimatorState* Animator::FindState(std::string_view name) const {
  const auto& states = controller_->states;
  const auto found = std::find_if(states.begin(), states.end(), [&](const AnimatorState& s) { return s.name == name; });
  // The pointer goes into the controller's own vector, and state_ keeps it, so controller_ must
  // stay held for as long as the animator lives. With duplicate names the first state is found.
  return found == states.end() ? nullptr : &*found;
}

bool Animator::Play(std::string_view state, float normalizedTime) {
  const AnimatorState* target = FindState(state);
  if (!target) return false;
  Enter(*target, normalizedTime);
  return true;
}

void Animator::Enter(const AnimatorState& state, float normalizedTime) {
  state_ = &state;
  // The start is given as a share of the clip: 0.5 in a 2 second clip begins at 1 second. Negative
  // values begin at 0.
  time_ = std::max(0.0f, normalizedTime) * static_cast<double>(state.clip.length);
  entered_ = true;
  ++generation_;
}

const std::string& Animator::CurrentState() const {
  // The function returns a reference, so the empty answer needs a string that outlives the call.
  static const std::string none;
  return state_ ? state_->name : none;
}

float Animator::NormalizedTime() const {
  if (!state_) return 0.0f;
  const double length = state_->clip.length;
  // Time is not wrapped for looping clips, so 2.5 means halfway through the third pass. An exit
  // time of 1 therefore stays satisfied after the first pass.
  return length < kShortestClip ? 1.0f : static_cast<float>(time_ / length);
}

bool Animator::Holds(const AnimatorCondition& condition) const {
  const Value* value = FindValue(condition.parameter);
  // An unknown parameter fails every mode, including IfNot and NotEqual.
  if (!value) return false;
  // The mode has to suit the parameter's type: If and IfNot fail on numbers, and the comparisons
  // fail on bools and triggers.
  const bool flagged = value->type == AnimatorParameterType::Bool || value->type == AnimatorParameterType::Trigger;
  switch (condition.mode) {
    case AnimatorCondition::Mode::If: return flagged && value->flag;
    case AnimatorCondition::Mode::IfNot: return flagged && !value->flag;
    case AnimatorCondition::Mode::Greater: return !flagged && value->number > condition.threshold;
    case AnimatorCondition::Mode::Less: return !flagged && value->number < condition.threshold;
    case AnimatorCondition::Mode::Equals: return !flagged && value->number == condition.threshold;
    case AnimatorCondition::Mode::NotEqual: return !flagged && value->number != condition.threshold;
  }
  return false;
}

bool Animator::TryTransition() {
  // Two passes over the same list give any-state transitions priority wherever they stand in it.
  // Within a pass the first transition that fits wins. state_ must be set here; Update checks that
  // before calling.
  for (const bool anyState : {true, false}) {
    for (const AnimatorTransition& transition : controller_->transitions) {
      if (anyState != transition.from.empty()) continue;
      if (!anyState && transition.from != state_->name) continue;
      if (anyState && transition.to == state_->name) continue;  // no restart of itself from any state
      if (transition.exitTime && NormalizedTime() < *transition.exitTime) continue;
      if (!std::all_of(transition.conditions.begin(), transition.conditions.end(),
                       [this](const AnimatorCondition& c) { return Holds(c); })) {
        continue;
      }
      const AnimatorState* target = FindState(transition.to);
      // The target is looked up before any trigger is cleared, so a transition to an unknown state
      // leaves its triggers pending for the others.
      if (!target) continue;
      for (const AnimatorCondition& condition : transition.conditions) {
        if (Value* trigger = FindValue(condition.parameter, AnimatorParameterType::Trigger)) trigger->flag = false;
      }
      Enter(*target, 0.0f);
      return true;
    }
  }
  return false;
}

void Animator::Update(float deltaTime) {
  if (!enabled_ || !state_) return;
  // Transitions come first, so exit times are compared with the time reached by the previous
  // update, and a newly entered state is advanced by the whole of this frame.
  TryTransition();
  double rate = static_cast<double>(speed_) * state_->speed;
  if (!state_->speedParameter.empty()) rate *= GetFloat(state_->speedParameter);
  const double from = time_;
  // A negative speed or parameter holds the clip still instead of running it backwards, so
  // FireEvents can rely on from <= to.
  time_ += std::max(0.0, deltaTime * rate);
  FireEvents(from, time_);
  entered_ = false;
}

void Animator::FireEvents(double from, double to) {
  // Listeners may switch states during the calls below, so the state and its clip are taken once
  // here and the generation tells when they are out of date.
  const AnimatorState* state = state_;
  const AnimationClip& clip = state->clip;
  const int generation = generation_;
  const double length = clip.length;
  // The first advance of a state also fires events at its exact start time.
  auto due = [&](float eventTime, double lower, double upper, bool inclusive) {
    // Event times are forced into the clip: an event at 5 seconds in a 2 second clip fires at 2.
    const double t = std::clamp(static_cast<double>(eventTime), 0.0, std::max(length, 0.0));
    // The lower end is normally left out because the previous update's window already included it;
    // otherwise an event exactly on the boundary would fire twice.
    return (inclusive ? t >= lower : t > lower) && t <= upper;
  };
  auto fireWindow = [&](double lower, double upper, bool inclusive) {
    for (const AnimationEvent& event : clip.events) {
      if (!due(event.time, lower, upper, inclusive)) continue;
      listeners_.Notify(event);
      if (generation_ != generation) return false;  // a listener switched state
    }
    return true;
  };
  if (length < kShortestClip) {
    // With length 0 every event time is clamped to 0, so this window fires them all on the state's
    // first advance and not again on later ones.
    if (entered_) fireWindow(0.0, 0.0, true);
    return;
  }
  if (!clip.loop) {
    fireWindow(from, to, entered_);
    return;
  }
  // Each loop gets the same window, shifted into its own clip time. With length 2, from 1.5 and to
  // 4.5, loops 0 to 2 see (1.5, 4.5], (-0.5, 2.5] and (-2.5, 0.5]. An event at 0 fires in loops 1
  // and 2, and one at 2 fires in loops 0 and 1.
  double first = std::floor(from / length);
  const double last = std::floor(to / length);
  bool inclusive = entered_;
  if (last - first > kMostLoopsPerUpdate) {
    // Moving from loop 0 to loop 100 starts again at loop 84. The new start was not covered by an
    // earlier window, so events exactly on it are included.
    first = last - kMostLoopsPerUpdate;
    from = first * length;
    inclusive = true;
  }
  for (double loop = first; loop <= last; ++loop) {
    const double offset = loop * length;
    // Only the first loop can include its lower end. A false result means a listener entered a
    // state, so the remaining loops no longer apply.
    if (!fireWindow(from - offset, to - offset, inclusive && loop == first)) return;
  }
}

int Animator::AddEventListener(EventListener listener) { return listeners_.Add(std::move(listener)); }

void Animator::RemoveEventListener(int id) { listeners_.Remove(id); }

}  // namespace Platform::UI
