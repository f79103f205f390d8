/*
 * Two loops meet in wantedIntensity: the Flicker routine keeps picking targets, while Update moves
 * currentIntensity towards the latest one and writes it as the overlays' alpha.
 */
#include "front_end/contests/CampLoadingScreenScript.h"

#include <algorithm>

#include "foundation/Random.h"
#include "platform/engine/Clock.h"
#include "shell/utility/UtilityCoroutine.h"

namespace TambleEngine::GraphicalInterface {

void CampLoadingScreenScript::OnEnable() {
  // Flicker never ends by itself, so an earlier one is stopped before another starts.
  StopAllRoutines();
  currentIntensity = startIntensity;
  wantedIntensity = startIntensity;
  effectCo = Utility::Coroutine::SafeStartCoroutine(*this, Flicker(), false);
}

float CampLoadingScreenScript::Between(Platform::UI::Vector2 range) {
  const float value = random ? random() : ::TambleEngine::Utility::Random::Value();
  return range.x + (range.y - range.x) * value;
}

Platform::Engine::Routine CampLoadingScreenScript::Flicker() {
  for (;;) {
    wantedIntensity = Between(intensity);
    co_await Platform::Engine::RealSeconds(Between(frequency));
  }
}

void CampLoadingScreenScript::Update() {
  // Capped at 1 so a long frame lands on the target, not past it: 0.5 s at lerpSpeed 4 gives 2,
  // cut to 1.
  const float step = std::min(1.0f, static_cast<float>(Platform::Engine::Clock::DeltaTime()) * lerpSpeed);
  currentIntensity += (wantedIntensity - currentIntensity) * step;
  for (CampObject* part : {&background, &left, &right}) {
    if (part->dark) part->dark->SetColor({color.r, color.g, color.b, currentIntensity});
  }
}

}  // namespace TambleEngine::GraphicalInterface
