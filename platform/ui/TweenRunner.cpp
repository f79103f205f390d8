// Tween stepping, loops, punch and shake paths, and safe removal while
// callbacks run.
#include "platform/ui/TweenRunner.h"

#include "platform/engine/Clock.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Platform::UI {
namespace {

TweenComponents Sum(const TweenComponents& a, const TweenComponents& b) {
  return {a[0] + b[0], a[1] + b[1], a[2] + b[2], a[3] + b[3]};
}

// t is not clamped, so an easing curve that rises above 1 overshoots the end: from 0 to 10 with t
// = 1.1 gives 11.
TweenComponents Lerp(const TweenComponents& a, const TweenComponents& b, float t) {
  TweenComponents out;
  for (int i = 0; i < 4; ++i) out[i] = a[i] + (b[i] - a[i]) * t;
  return out;
}

TweenComponents Scaled(const TweenComponents& a, float k) { return {a[0] * k, a[1] * k, a[2] * k, a[3] * k}; }

// At least two swings, because the last waypoint is kept at zero and one more is needed to move at
// all. Vibrato 10 over 0.5 s gives 5; over 0.1 s it would give 1 and is raised to 2.
int SwingCount(int vibrato, float duration) {
  return std::max(2, static_cast<int>(std::lround(std::max(0, vibrato) * duration)));
}

}  // namespace

// The running state of one tween. Each is held by unique_ptr, so references to it stay valid when
// the lists grow or it moves from added_ to tweens_.
struct TweenRunner::Tween {
  TweenId id = 0;
  Params params;
  float delay = 0.0f;
  Ease ease = Easing::kDefault;
  EaseCurve curve;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  float timeScale = 1.0f;
  bool unscaled = false;
  std::function<void()> onComplete;
  std::function<bool()> link;

  bool started = false;
  // A dead tween stays in its list, skipped by lookups and passes, until Sweep erases it.
  bool dead = false;
  double elapsed = 0.0;  // double: sums of many frame steps stay exact enough
  std::vector<TweenComponents> waypoints;  // punch and shake offsets, the last one zero

  // A custom curve takes precedence over the named ease.
  float Eased(float t) const { return curve ? curve(t) : Easing::Evaluate(ease, t); }

  // Offsets along a punch or shake path, the swings evenly spaced in time.
  TweenComponents PathOffset(float progress) const {
    // Needs the waypoints made by Begin. With 5 waypoints, progress 0.5 scales to 2.5: swing 2,
    // halfway from waypoint 1 to waypoint 2.
    const int count = static_cast<int>(waypoints.size());
    const float scaled = std::clamp(progress, 0.0f, 1.0f) * count;
    // At progress 1 the scaled value equals count; the cap keeps it in the last swing with local =
    // 1, which lands on the zero waypoint.
    const int swing = std::min(count - 1, static_cast<int>(scaled));
    const float local = scaled - swing;
    const TweenComponents from = swing == 0 ? TweenComponents{} : waypoints[swing - 1];
    // The first swing leaves fast, like a hit; later ones turn smoothly.
    const float shaped = swing == 0 ? Easing::Evaluate(Ease::OutQuad, local) : Easing::Evaluate(Ease::InOutSine, local);
    return Lerp(from, waypoints[swing], shaped);
  }

  // The chosen ease shapes only To tweens; punch and shake use the fixed shaping in PathOffset.
  TweenComponents ValueAt(float progress) const {
    if (params.kind == Kind::To) return Lerp(params.start, params.end, Eased(progress));
    return Sum(params.start, PathOffset(progress));
  }

  // Punch and shake end where they began, and so does a Yoyo with an even loop count: 2 loops go
  // out and back. An endless Yoyo that is killed with completion lands on the end value.
  TweenComponents FinalValue() const {
    if (params.kind != Kind::To) return params.start;
    const bool backwards = loopType == LoopType::Yoyo && loops > 0 && loops % 2 == 0;
    return backwards ? params.start : params.end;
  }
};

// Additions and removals during callbacks are held back until the outermost
// pass over the list ends, so no pass ever sees the list change under it.
class TweenRunner::IterationScope {
public:
  // The counter lets passes nest, as when a setter called from Update kills another tween; only
  // the scope that brings it back to 0 sweeps.
  explicit IterationScope(TweenRunner& runner) : runner_(runner) { ++runner_.iterating_; }
  ~IterationScope() {
    if (--runner_.iterating_ == 0) runner_.Sweep();
  }
  IterationScope(const IterationScope&) = delete;
  IterationScope& operator=(const IterationScope&) = delete;

private:
  TweenRunner& runner_;
};

TweenRunner::TweenRunner() : random_(std::random_device{}()) {}
// Defined here, where Tween is complete, because destroying the unique_ptr lists needs the full
// type.
TweenRunner::~TweenRunner() = default;

TweenHandle TweenRunner::Fade(TweenTarget target, std::function<Color()> getter,
                              std::function<void(const Color&)> setter, float endAlpha, float duration) {
  std::function<float()> alpha = [getter] { return getter().a; };
  std::function<void(const float&)> apply = [getter, setter](const float& value) {
    setter(getter().WithAlpha(value));
  };
  return To<float>(target, std::move(alpha), std::move(apply), endAlpha, duration);
}

// Ids count up from 1, so the id 0 of a default handle matches no tween. A tween added during
// Update waits in added_ and takes its first step in a later pass.
TweenHandle TweenRunner::Add(Params params) {
  auto tween = std::make_unique<Tween>();
  tween->id = nextId_++;
  tween->params = std::move(params);
  const TweenHandle handle(this, tween->id);
  (iterating_ > 0 ? added_ : tweens_).push_back(std::move(tween));
  return handle;
}

TweenRunner::Tween* TweenRunner::Find(TweenId id) const {
  for (const auto* list : {&tweens_, &added_}) {
    for (const auto& tween : *list) {
      if (tween->id == id && !tween->dead) return tween.get();
    }
  }
  return nullptr;
}

void TweenRunner::Update(float deltaTime, float unscaledDeltaTime) {
  IterationScope scope(*this);
  // The count holds for the whole pass, since tweens started meanwhile go to added_ and erasing
  // waits for the scope to close.
  const std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Tween& tween = *tweens_[i];
    if (tween.dead) continue;
    // Asked before the getter or setter can run in this step, and during the delay too, so a
    // vanished target is not touched.
    if (tween.link && !tween.link()) {
      tween.dead = true;
      continue;
    }
    const float step = (tween.unscaled ? unscaledDeltaTime : deltaTime) * tween.timeScale;
    Advance(tween, std::max(0.0f, step));
  }
}

void TweenRunner::Update() {
  Update(static_cast<float>(Engine::Clock::DeltaTime()), static_cast<float>(Engine::Clock::UnscaledDeltaTime()));
}

void TweenRunner::Advance(Tween& tween, float step) {
  if (tween.delay > 0.0f) {
    if (step < tween.delay) {
      tween.delay -= step;
      return;
    }
    step -= tween.delay;
    tween.delay = 0.0f;
  }
  if (!tween.started) Begin(tween);
  tween.elapsed += step;
  const double duration = tween.params.duration;
  // A zero duration finishes at the first step after the delay, even with endless loops, which
  // also keeps the divisions below from dividing by zero.
  if (duration <= 0.0 || (tween.loops > 0 && tween.elapsed >= duration * tween.loops)) {
    Finish(tween);
    return;
  }
  // With a duration of 0.5 and 1.2 s elapsed, loop is 2 and progress 0.4. Under Yoyo, 0.7 s falls
  // in loop 1, so its progress of 0.4 is mirrored to 0.6. The mirroring comes before the easing,
  // so the way back retraces the same curve.
  const double loop = std::floor(tween.elapsed / duration);
  float progress = static_cast<float>((tween.elapsed - loop * duration) / duration);
  if (tween.loopType == LoopType::Yoyo && static_cast<long long>(loop) % 2 == 1) progress = 1.0f - progress;
  tween.params.setter(tween.ValueAt(progress));
}

// Runs once per tween, so further loops replay the same start value and the same punch or shake
// path.
void TweenRunner::Begin(Tween& tween) {
  tween.started = true;
  Params& params = tween.params;
  // FromTo supplies its own start; with neither that nor a getter, the start stays at zero.
  if (!params.hasStart && params.getter) params.start = params.getter();
  if (params.kind == Kind::To) return;

  const int count = SwingCount(params.vibrato, params.duration);
  tween.waypoints.assign(count, TweenComponents{});
  if (params.kind == Kind::Punch) {
    const float elasticity = std::clamp(params.elasticity, 0.0f, 1.0f);
    // Stops one short so that the last waypoint stays zero. With count 4 and elasticity 0.5 the
    // factors are 1, -0.375, 0.5 and 0.
    for (int k = 0; k + 1 < count; ++k) {
      const float strength = static_cast<float>(count - k) / count;
      tween.waypoints[k] = Scaled(params.end, k % 2 == 0 ? strength : -elasticity * strength);
    }
    return;
  }
  // Shake: a unit direction per move, turned from straight back by a random angle.
  const float maxTurn = std::clamp(params.randomness, 0.0f, 180.0f) * std::numbers::pi_v<float> / 180.0f;
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  std::uniform_real_distribution<float> turnBy(-maxTurn, maxTurn);
  // Measures only the components in use. A vector too short to divide by its length becomes the x
  // axis.
  auto normalise = [&](TweenComponents v) {
    float length = 0.0f;
    for (int i = 0; i < params.size; ++i) length += v[i] * v[i];
    length = std::sqrt(length);
    if (length < 1e-6f) return TweenComponents{1, 0, 0, 0};
    return Scaled(v, 1.0f / length);
  };
  TweenComponents direction{};
  for (int k = 0; k + 1 < count; ++k) {
    // One component has no angle to turn through, so its direction simply alternates between 1 and
    // -1.
    if (k == 0 || params.size == 1) {
      for (int i = 0; i < params.size; ++i) direction[i] = unit(random_);
      if (params.size == 1) direction[0] = k % 2 == 0 ? 1.0f : -1.0f;
    } else {
      // Each move heads back against the last one, then turns by at most maxTurn; randomness 0
      // gives a straight back-and-forth.
      const TweenComponents back = Scaled(direction, -1.0f);
      const float turn = turnBy(random_);
      // Rotate `back` by `turn` about an axis at right angles to it (a plane in 2D).
      TweenComponents side{};
      if (params.size == 2) {
        side = {-back[1], back[0], 0, 0};
      } else {
        const TweenComponents r = normalise({unit(random_), unit(random_), unit(random_), 0});
        // The cross product of a random direction with `back` gives a turning direction at right
        // angles to it.
        side = normalise({r[1] * back[2] - r[2] * back[1], r[2] * back[0] - r[0] * back[2],
                          r[0] * back[1] - r[1] * back[0], 0});
      }
      direction = Sum(Scaled(back, std::cos(turn)), Scaled(side, std::sin(turn)));
    }
    direction = normalise(direction);
    // With count 4 the fading strengths are 1, 0.75 and 0.5. Without fadeOut they stay at 1, yet
    // the untouched last waypoint still brings the value home.
    const float strength = params.fadeOut ? static_cast<float>(count - k) / count : 1.0f;
    for (int i = 0; i < params.size; ++i) tween.waypoints[k][i] = params.end[i] * direction[i] * strength;
  }
}

void TweenRunner::Finish(Tween& tween) {
  // A tween completed during its delay has not read its start yet, and FinalValue may need it.
  if (!tween.started) Begin(tween);
  // Marked dead before any callback, so a Kill made from the setter or the action passes over this
  // tween and cannot complete it twice.
  tween.dead = true;
  tween.params.setter(tween.FinalValue());
  if (tween.onComplete) {
    auto action = std::move(tween.onComplete);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly.
    tween.onComplete = nullptr;
    action();
  }
}

// Callers hold an IterationScope, which keeps the tween alive until its callbacks have returned.
void TweenRunner::End(Tween& tween, bool complete) {
  if (complete) {
    Finish(tween);
  } else {
    tween.dead = true;
  }
}

int TweenRunner::Kill(TweenTarget target, bool complete) {
  IterationScope scope(*this);
  int ended = 0;
  for (const auto* list : {&tweens_, &added_}) {
    // Indexed, with the size read afresh each time, because a completion action may append to
    // added_. A tween it starts on the same target is therefore reached and ended as well.
    for (std::size_t i = 0; i < list->size(); ++i) {
      Tween& tween = *(*list)[i];
      if (tween.dead || tween.params.target != target) continue;
      End(tween, complete);
      ++ended;
    }
  }
  return ended;
}

int TweenRunner::KillAll(bool complete) {
  IterationScope scope(*this);
  int ended = 0;
  for (const auto* list : {&tweens_, &added_}) {
    for (std::size_t i = 0; i < list->size(); ++i) {
      Tween& tween = *(*list)[i];
      if (tween.dead) continue;
      End(tween, complete);
      ++ended;
    }
  }
  return ended;
}

// Looks in both lists, so a tween started earlier in the current pass already counts.
bool TweenRunner::IsTweening(TweenTarget target) const {
  for (const auto* list : {&tweens_, &added_}) {
    for (const auto& tween : *list) {
      if (!tween->dead && tween->params.target == target) return true;
    }
  }
  return false;
}

int TweenRunner::ActiveCount() const {
  int count = 0;
  for (const auto* list : {&tweens_, &added_}) {
    count += static_cast<int>(std::count_if(list->begin(), list->end(), [](const auto& t) { return !t->dead; }));
  }
  return count;
}

// Only shakes draw from the generator, and they do so when they begin moving, so repeatable
// results also need the same starting order.
void TweenRunner::SetRandomSeed(std::uint32_t seed) { random_.seed(seed); }

// Runs only when no pass is active. Tweens that died while waiting in added_ are dropped without
// ever joining the main list.
void TweenRunner::Sweep() {
  std::erase_if(tweens_, [](const auto& tween) { return tween->dead; });
  for (auto& tween : added_) {
    if (!tween->dead) tweens_.push_back(std::move(tween));
  }
  added_.clear();
}

// Handle operations: each finds its tween by id, so an ended tween is ignored.

TweenHandle& TweenHandle::SetDelay(float seconds) {
  // Ignored once the tween has begun, since Advance would otherwise halt it midway; the other
  // settings still take effect while it runs.
  if (auto* tween = runner_ ? runner_->Find(id_) : nullptr; tween && !tween->started) {
    tween->delay = std::max(0.0f, seconds);
  }
  return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
  if (auto* tween = runner_ ? runner_->Find(id_) : nullptr) {
    tween->ease = ease;
    // Cleared because a remaining curve would override the named ease.
    tween->curve = nullptr;
  }
  return *this;
}

TweenHandle& TweenHandle::SetEase(EaseCurve curve) {
  if (auto* tween = runner_ ? runner_->Find(id_) : nullptr) tween->curve = std::move(curve);
  return *this;
}

TweenHandle& TweenHandle::SetLoops(int count, LoopType type) {
  if (auto* tween = runner_ ? runner_->Find(id_) : nullptr) {
    // 0 is raised to 1, and any negative count becomes -1, which Advance treats as endless.
    tween->loops = count < 0 ? -1 : std::max(1, count);
    tween->loopType = type;
  }
  return *this;
}

TweenHandle& TweenHandle::SetTimeScale(float scale) {
  // Scale 0 holds the tween in place, or in its delay, while it stays active; negative scales are
  // raised to 0.
  if (auto* tween = runner_ ? runner_->Find(id_) : nullptr) tween->timeScale = std::max(0.0f, scale);
  return *this;
}

TweenHandle& TweenHandle::SetUnscaledTime(bool unscaled) {
  if (auto* tween = runner_ ? runner_->Find(id_) : nullptr) tween->unscaled = unscaled;
  return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> action) {
  if (auto* tween = runner_ ? runner_->Find(id_) : nullptr) tween->onComplete = std::move(action);
  return *this;
}

TweenHandle& TweenHandle::SetLink(std::function<bool()> isAlive) {
  if (auto* tween = runner_ ? runner_->Find(id_) : nullptr) tween->link = std::move(isAlive);
  return *this;
}

bool TweenHandle::IsActive() const { return runner_ && runner_->Find(id_); }

void TweenHandle::Kill(bool complete) {
  if (!runner_) return;
  TweenRunner::Tween* tween = runner_->Find(id_);
  if (!tween) return;
  // Opened before End so that tweens started by the completion action go to added_, and the sweep
  // comes after that action returns.
  TweenRunner::IterationScope scope(*runner_);
  runner_->End(*tween, complete);
}

}  // namespace Platform::UI
