// The animator of a UI object as a component, so that widgets find every
// animator in their hierarchy and switch them off while they animate
// themselves. It advances its state machine once per frame with the scaled
// frame time, while it is enabled and its object is active.
#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/ui/Animator.h"

namespace TambleEngine::GraphicalInterface {

class UIAnimator : public Platform::Engine::Component {
public:
  explicit UIAnimator(std::shared_ptr<const Platform::UI::AnimatorController> controller);

  Platform::UI::Animator& Get() { return animator; }
  const Platform::UI::Animator& Get() const { return animator; }

protected:
  void Update() override;

private:
  Platform::UI::Animator animator;
};

}  // namespace TambleEngine::GraphicalInterface
