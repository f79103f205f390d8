// A caller's view of one tween, used to set it up after starting it
// (runner.To(...).SetDelay(0.2f).SetEase(Ease::OutBack)). Every call on a
// handle whose tween has ended, or that never had one, does nothing. A handle
// must not outlive its runner.
#pragma once

#include "platform/ui/Easing.h"

#include <cstdint>
#include <functional>

namespace Platform::UI {

class TweenRunner;

using TweenId = std::uint64_t;

enum class LoopType { Restart, Yoyo };

class TweenHandle {
public:
  TweenHandle() = default;

  // Waiting time before the tween takes its start value and moves.
  TweenHandle& SetDelay(float seconds);
  TweenHandle& SetEase(Ease ease);
  TweenHandle& SetEase(EaseCurve curve);
  // Count −1 loops for ever; Yoyo plays every second loop backwards.
  TweenHandle& SetLoops(int count, LoopType type = LoopType::Restart);
  // Speed factor of this tween alone.
  TweenHandle& SetTimeScale(float scale);
  // True: advanced by unscaled time, so it runs on while the game is slowed or paused.
  TweenHandle& SetUnscaledTime(bool unscaled);
  // Runs once when the tween ends by itself or is killed with completion.
  TweenHandle& OnComplete(std::function<void()> action);
  // Checked before each step; once it answers false the tween is killed
  // without completing (for targets that may be destroyed).
  TweenHandle& SetLink(std::function<bool()> isAlive);

  bool IsActive() const;
  void Kill(bool complete = false);
  TweenId Id() const { return id_; }

private:
  friend class TweenRunner;
  TweenHandle(TweenRunner* runner, TweenId id) : runner_(runner), id_(id) {}

  TweenRunner* runner_ = nullptr;
  TweenId id_ = 0;
};

}  // namespace Platform::UI
