// The enter and exit animations of a loading screen with an exit: an
// animator with the bools "Load" and "Stop" whose enter and exit clips end
// with the events "FinishLoadAnimation" and "FinishStopAnimation", passed on
// to the screen on the same object. While they play the screen fades in and
// out through its canvas group. Advanced with the engine's frame time.
#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace Platform::UI {
class Animator;
struct AnimatorController;
}  // namespace Platform::UI

namespace TambleEngine::GraphicalInterface {

class LoadingScreenWithExit;

class LoadingScreenAnimation final : public Platform::Engine::Component {
public:
  static constexpr float clipLength = 0.35f;

  // The states "Hidden", "Enter", "Shown" and "Exit".
  static std::shared_ptr<const Platform::UI::AnimatorController> Controller();

  LoadingScreenAnimation();
  ~LoadingScreenAnimation() override;

  // Becomes the animator of the screen.
  void Attach(LoadingScreenWithExit& screen);
  Platform::UI::Animator& GetAnimator() { return *animator; }

protected:
  void Update() override;

private:
  // The screen's opacity for the animator's state.
  float Opacity() const;

  std::unique_ptr<Platform::UI::Animator> animator;
  Platform::Engine::Handle<LoadingScreenWithExit> screen;
};

}  // namespace TambleEngine::GraphicalInterface
