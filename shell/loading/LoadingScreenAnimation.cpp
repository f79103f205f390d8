/*
 * Fades a loading screen in and out by running a four-state animator and copying its progress to
 * the canvas group's alpha. Attach hands the animator to the screen, whose "Load" and "Stop" bools
 * steer the states, and routes the clip-end events back to that screen. Update advances the
 * animator first and reads Opacity afterwards, so the alpha belongs to the state just reached. The
 * controller is built once and shared by the instances, while each instance owns its animator.
 */
#include "shell/loading/LoadingScreenAnimation.h"

#include <algorithm>

#include "platform/engine/Clock.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Animator.h"
#include "platform/ui/CanvasGroup.h"
#include "shell/loading/LoadingScreenWithExit.h"

namespace TambleEngine::GraphicalInterface {

namespace UI = Platform::UI;

namespace {

constexpr const char* finishLoad = "FinishLoadAnimation";
constexpr const char* finishStop = "FinishStopAnimation";

UI::AnimatorCondition If(const char* parameter) { return {parameter, UI::AnimatorCondition::Mode::If, 0}; }
UI::AnimatorCondition IfNot(const char* parameter) { return {parameter, UI::AnimatorCondition::Mode::IfNot, 0}; }

}  // namespace

std::shared_ptr<const UI::AnimatorController> LoadingScreenAnimation::Controller() {
  static const std::shared_ptr<const UI::AnimatorController> controller = [] {
    auto made = std::make_shared<UI::AnimatorController>();
    const char* load = LoadingScreenBase::loadAnimState;
    const char* stop = LoadingScreenBase::stopAnimState;
    made->parameters = {{load, UI::AnimatorParameterType::Bool, 0}, {stop, UI::AnimatorParameterType::Bool, 0}};
    // Each finish event sits at clipLength, the very end of its clip, so the screen is told only
    // when the fade is complete, 0.35 seconds in.
    made->states = {
        {"Hidden", {"Hidden", 0, true, {}}, 1, ""},
        {"Enter", {"Enter", clipLength, false, {{clipLength, finishLoad}}}, 1, ""},
        {"Shown", {"Shown", 0, true, {}}, 1, ""},
        {"Exit", {"Exit", clipLength, false, {{clipLength, finishStop}}}, 1, ""},
    };
    // Entering needs load set and stop clear, so with both bools set the animator stays in Hidden.
    // The two moves without conditions carry 1.0 instead, the end of the clip.
    made->transitions = {
        {"Hidden", "Enter", {If(load), IfNot(stop)}, std::nullopt},
        {"Enter", "Shown", {}, 1.0f},
        {"Shown", "Exit", {If(stop)}, std::nullopt},
        {"Exit", "Enter", {If(load), IfNot(stop)}, std::nullopt},
        {"Exit", "Hidden", {}, 1.0f},
    };
    made->defaultState = "Hidden";
    return made;
  }();
  return controller;
}

LoadingScreenAnimation::LoadingScreenAnimation() : animator(std::make_unique<UI::Animator>(Controller())) {}
LoadingScreenAnimation::~LoadingScreenAnimation() = default;

void LoadingScreenAnimation::Attach(LoadingScreenWithExit& target) {
  screen = &target;
  // The screen gets a plain pointer to an animator owned here, so it must not use it after this
  // component is destroyed.
  target.animHandler = animator.get();
  animator->AddEventListener([this](const UI::AnimationEvent& event) {
    LoadingScreenWithExit* shown = screen.Get();
    if (!shown) return;
    if (event.function == finishLoad) shown->FinishLoadAnimation();
    if (event.function == finishStop) shown->FinishStopAnimation();
  });
}

float LoadingScreenAnimation::Opacity() const {
  // The clamp keeps the alpha in range when the time runs past the clip. A quarter of the way
  // through, Enter gives 0.25 and Exit gives 0.75.
  const float t = std::clamp(animator->NormalizedTime(), 0.0f, 1.0f);
  if (animator->IsInState("Enter")) return t;
  if (animator->IsInState("Exit")) return 1 - t;
  return animator->IsInState("Shown") ? 1.0f : 0.0f;
}

void LoadingScreenAnimation::Update() {
  LoadingScreenWithExit* shown = screen.Get();
  // Begun again while up: the enter animation plays again to report its end.
  if (shown && !shown->HasFinishedLoadAnimation() && animator->IsInState("Shown") &&
      animator->GetBool(LoadingScreenBase::loadAnimState) && !animator->GetBool(LoadingScreenBase::stopAnimState)) {
    animator->Play("Enter");
  }
  animator->Update(static_cast<float>(Platform::Engine::Clock::DeltaTime()));
  if (auto* group = GetSceneObject().GetComponent<UI::CanvasGroup>()) group->SetAlpha(Opacity());
}

}  // namespace TambleEngine::GraphicalInterface
