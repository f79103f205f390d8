// The logo screen: a logo on a coloured background that fades in, and on
// its end lifts away while the background fades out. It hides 2.5 s after
// its end request, whatever its minimum showing time.
#pragma once

#include <memory>

#include "platform/ui/Color.h"
#include "platform/ui/Vector.h"
#include "shell/loading/LoadingScreenBase.h"

namespace Platform::UI {
class Graphic;
class TweenRunner;
}  // namespace Platform::UI

namespace TambleEngine::GraphicalInterface {

class LogoLoadingScreen : public LoadingScreenBase {
public:
  static constexpr float logoFadeInTime = 4.0f;
  static constexpr float textFadeInTime = 0.8f;
  static constexpr float exitDelay = 0.5f;
  static constexpr float exitTime = 2.0f;

  LogoLoadingScreen();
  ~LogoLoadingScreen() override;

  void Init() override;
  void BeginLoading(float minimumLoadingTime, Utility::ActionDelegate callbackBeganLoading,
                    Utility::ActionDelegate callbackFinished, std::optional<std::string> handleKey) override;

  // Set by the template.
  Platform::UI::Image* fadeBackground = nullptr;
  Platform::UI::RectTransform* logoRectTransform = nullptr;

protected:
  void Update() override;
  Platform::Engine::Routine AnimateEnable() override;
  Platform::Engine::Routine AnimateDisable() override;

private:
  // Fades the graphic's alpha from `from` to `to` over the duration.
  void Fade(Platform::UI::Graphic* graphic, float from, float to, float duration);
  Platform::UI::Graphic* LogoImage() const;

  Platform::UI::Color backgroundStartColor;
  Platform::UI::Vector2 logoStartPosition;
  std::unique_ptr<Platform::UI::TweenRunner> tweens;
};

}  // namespace TambleEngine::GraphicalInterface
