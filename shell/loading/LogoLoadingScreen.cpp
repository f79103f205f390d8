/*
 * Fades the logo screen in, and at the end lifts the logo while everything else fades out. Init
 * records the look the template gave it, and BeginLoading restores that look, since the exit
 * leaves the backdrop clear and the logo moved. Both animation routines only start tweens; Update
 * advances them frame by frame.
 */
#include "shell/loading/LogoLoadingScreen.h"

#include "platform/engine/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TweenRunner.h"
#include "shell/loading/LoadingScreenManagerBehaviour.h"

namespace TambleEngine::GraphicalInterface {

namespace UI = Platform::UI;
using Platform::Engine::Routine;

// Constructor and destructor are defined here because TweenRunner is a complete type here, which
// unique_ptr needs to delete it.
LogoLoadingScreen::LogoLoadingScreen() : tweens(std::make_unique<UI::TweenRunner>()) {}
LogoLoadingScreen::~LogoLoadingScreen() = default;

void LogoLoadingScreen::Init() {
  LoadingScreenBase::Init();
  if (fadeBackground) backgroundStartColor = fadeBackground->GetColor();
  if (logoRectTransform) logoStartPosition = logoRectTransform->AnchoredPosition();
}

void LogoLoadingScreen::BeginLoading(float minimumLoadingTime, Utility::ActionDelegate began,
                                     Utility::ActionDelegate finished, std::optional<std::string> key) {
  // Tweens left from an earlier exit go first, or they would overwrite the colour and position
  // restored next.
  tweens->KillAll();
  if (fadeBackground) fadeBackground->SetColor(backgroundStartColor);
  if (logoRectTransform) logoRectTransform->SetAnchoredPosition(logoStartPosition);
  LoadingScreenBase::BeginLoading(minimumLoadingTime, std::move(began), std::move(finished), std::move(key));
}

void LogoLoadingScreen::Update() {
  LoadingScreenBase::Update();
  tweens->Update();
}

UI::Graphic* LogoLoadingScreen::LogoImage() const {
  return logoRectTransform ? logoRectTransform->GetSceneObject().GetComponentInChildren<UI::Image>(true) : nullptr;
}

// Sets the starting alpha at once, so the old one is not shown before the first tween step. A null
// graphic is skipped, which lets AnimateEnable pass its fields unchecked.
void LogoLoadingScreen::Fade(UI::Graphic* graphic, float from, float to, float duration) {
  if (!graphic) return;
  graphic->SetColor(graphic->GetColor().WithAlpha(from));
  tweens->Fade(
      graphic, [graphic] { return graphic->GetColor(); }, [graphic](const UI::Color& color) { graphic->SetColor(color); },
      to, duration);
}

Routine LogoLoadingScreen::AnimateEnable() {
  GetSceneObject().SetActive(true);
  Fade(LogoImage(), 0, 1, logoFadeInTime);
  Fade(loadingScreenCustomText, 0, 1, textFadeInTime);
  Fade(progressText, 0, 1, textFadeInTime);
  Fade(progressBar, 0, 1, textFadeInTime);
  co_return;
}

Routine LogoLoadingScreen::AnimateDisable() {
  co_await Platform::Engine::Seconds(exitDelay);
  // Touches go through to the pages behind as soon as the exit starts, not only when the screen is
  // gone.
  if (auto* group = GetSceneObject().GetComponent<UI::CanvasGroup>()) group->SetBlocksRaycasts(false);
  if (fadeBackground) Fade(fadeBackground, fadeBackground->GetColor().a, 0, exitTime);
  if (UI::RectTransform* logo = logoRectTransform) {
    const UI::Vector2 start = logo->AnchoredPosition();
    // The logo rises by its own height: the template's 150-high panel at y 60 ends at 210.
    const UI::Vector2 end{start.x, start.y + logo->GetRect().height};
    tweens->FromTo<UI::Vector2>(
        logo, [logo](const UI::Vector2& position) { logo->SetAnchoredPosition(position); }, start, end, exitTime);
  }
  if (loadingScreenCustomText) Fade(loadingScreenCustomText, loadingScreenCustomText->GetColor().a, 0, 1.0f);
  if (progressText) Fade(progressText, progressText->GetColor().a, 0, 0.4f);
  if (progressBar) Fade(progressBar, progressBar->GetColor().a, 0, 0.4f);
  // Tweens do not hold up the routine, so it waits out the lift and the backdrop's fade itself
  // before hiding the screen.
  co_await Platform::Engine::Seconds(exitTime);
  LoadingScreenManagerBehaviour::DeactivateLoadingScreen();
}

}  // namespace TambleEngine::GraphicalInterface
