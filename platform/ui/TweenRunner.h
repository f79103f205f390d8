// The tween runner: animates values through setter callbacks, advanced
// explicitly by its owner once per frame, so it follows the engine clock
// (manual in tests). Targets are plain identities (usually the animated
// object's address) used to kill tweens and ask whether any run.
//
// Start values are read through the getter when a tween starts moving,
// after its delay. Punch and shake move around that start value and end on
// it exactly. Main thread only; callbacks may start and kill tweens.
#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/TweenHandle.h"
#include "platform/ui/TweenValue.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace Platform::UI {

using TweenTarget = const void*;

class TweenRunner {
public:
  TweenRunner();
  ~TweenRunner();
  TweenRunner(const TweenRunner&) = delete;
  TweenRunner& operator=(const TweenRunner&) = delete;

  template <Tweenable T>
  TweenHandle To(TweenTarget target, std::function<T()> getter, std::function<void(const T&)> setter, const T& end,
                 float duration) {
    Params params = MakeParams<T>(Kind::To, target, std::move(getter), std::move(setter), duration);
    params.end = TweenValue<T>::Pack(end);
    return Add(std::move(params));
  }

  template <Tweenable T>
  TweenHandle FromTo(TweenTarget target, std::function<void(const T&)> setter, const T& start, const T& end,
                     float duration) {
    Params params = MakeParams<T>(Kind::To, target, {}, std::move(setter), duration);
    params.start = TweenValue<T>::Pack(start);
    params.hasStart = true;
    params.end = TweenValue<T>::Pack(end);
    return Add(std::move(params));
  }

  // Swings out to start + punch and back, `vibrato` swings per second with
  // falling strength; elasticity 0 never swings past the start, 1 swings
  // back as far as out.
  template <Tweenable T>
  TweenHandle Punch(TweenTarget target, std::function<T()> getter, std::function<void(const T&)> setter,
                    const T& punch, float duration, int vibrato = 10, float elasticity = 1.0f) {
    Params params = MakeParams<T>(Kind::Punch, target, std::move(getter), std::move(setter), duration);
    params.end = TweenValue<T>::Pack(punch);
    params.vibrato = vibrato;
    params.elasticity = elasticity;
    return Add(std::move(params));
  }

  // Jitters around the start by up to `strength` per component, `vibrato`
  // moves per second; each move turns away from the last by up to
  // `randomness` degrees (0 to 180) from straight back; fadeOut lets the
  // strength fall to nothing.
  template <Tweenable T>
    requires(TweenValue<T>::kSize <= 3)
  TweenHandle Shake(TweenTarget target, std::function<T()> getter, std::function<void(const T&)> setter,
                    float duration, const T& strength, int vibrato = 10, float randomness = 90.0f,
                    bool fadeOut = true) {
    Params params = MakeParams<T>(Kind::Shake, target, std::move(getter), std::move(setter), duration);
    params.end = TweenValue<T>::Pack(strength);
    params.vibrato = vibrato;
    params.randomness = randomness;
    params.fadeOut = fadeOut;
    return Add(std::move(params));
  }

  // Tweens only the alpha of a colour; red, green and blue are read afresh
  // at each step, so other changes to them are kept.
  TweenHandle Fade(TweenTarget target, std::function<Color()> getter, std::function<void(const Color&)> setter,
                   float endAlpha, float duration);

  // One frame: scaled tweens move by deltaTime, unscaled ones by unscaledDeltaTime.
  void Update(float deltaTime, float unscaledDeltaTime);
  // One frame with the engine clock's current deltas.
  void Update();

  // Ends every tween of the target: with `complete` each jumps to its end
  // value and runs its completion action, otherwise it stops where it is.
  // Returns how many were ended.
  int Kill(TweenTarget target, bool complete = false);
  int KillAll(bool complete = false);
  // True while a tween of the target exists, waiting out its delay included.
  bool IsTweening(TweenTarget target) const;
  int ActiveCount() const;

  void SetRandomSeed(std::uint32_t seed);

private:
  friend class TweenHandle;
  enum class Kind { To, Punch, Shake };

  // A tween before it runs, reduced to packed components.
  struct Params {
    Kind kind = Kind::To;
    TweenTarget target = nullptr;
    int size = 1;
    std::function<TweenComponents()> getter;
    std::function<void(const TweenComponents&)> setter;
    TweenComponents start{};
    bool hasStart = false;
    TweenComponents end{};  // the end value, the punch or the strength
    float duration = 0.0f;
    int vibrato = 10;
    float elasticity = 1.0f;
    float randomness = 90.0f;
    bool fadeOut = true;
  };
  struct Tween;
  class IterationScope;

  template <Tweenable T>
  static Params MakeParams(Kind kind, TweenTarget target, std::function<T()> getter,
                       std::function<void(const T&)> setter, float duration) {
    Params params;
    params.kind = kind;
    params.target = target;
    params.size = TweenValue<T>::kSize;
    if (getter) params.getter = [get = std::move(getter)] { return TweenValue<T>::Pack(get()); };
    params.setter = [set = std::move(setter)](const TweenComponents& c) {
      if (set) set(TweenValue<T>::Unpack(c));
    };
    params.duration = duration;
    return params;
  }

  TweenHandle Add(Params params);
  Tween* Find(TweenId id) const;
  void Advance(Tween& tween, float step);
  void Begin(Tween& tween);
  void Finish(Tween& tween);
  void End(Tween& tween, bool complete);
  void Sweep();

  std::vector<std::unique_ptr<Tween>> tweens_;
  std::vector<std::unique_ptr<Tween>> added_;  // started while iterating
  int iterating_ = 0;
  TweenId nextId_ = 1;
  std::mt19937 random_;
};

}  // namespace Platform::UI
