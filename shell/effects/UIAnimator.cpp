/*
 * Feeds the clock's frame time to the owned animator on each Update; while the animator is
 * disabled, that step is skipped.
 */
#include "shell/effects/UIAnimator.h"

#include <utility>

#include "platform/engine/Clock.h"

namespace TambleEngine::GraphicalInterface {

UIAnimator::UIAnimator(std::shared_ptr<const Platform::UI::AnimatorController> controller)
    : animator(std::move(controller)) {}

void UIAnimator::Update() {
  if (animator.Enabled()) animator.Update(static_cast<float>(Platform::Engine::Clock::DeltaTime()));
}

}  // namespace TambleEngine::GraphicalInterface
