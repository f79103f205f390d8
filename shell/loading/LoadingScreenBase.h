// A loading screen: the request's text, an optional progress line and bar,
// a minimum showing time and the began/finished callbacks. The manager
// (LoadingScreenManagerBehaviour) drives it only through the virtual
// operations, so screen kinds animate in and out by overriding them.
// Main thread only.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "shell/utility/Delegate.h"
#include "shell/loading/LoadingScreenManager.h"
#include "shell/utility/Utility.h"
#include "foundation/TypeName.h"

namespace Platform::UI {
class Animator;
class Image;
class Label;
class RectTransform;
}  // namespace Platform::UI

namespace TambleEngine::GraphicalInterface {

class LoadingScreenBase : public Platform::Engine::Component {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::LoadingScreenBase>();
  static constexpr const char* loadAnimState = "Load";
  static constexpr const char* stopAnimState = "Stop";

  // Every initialised screen.
  static std::vector<Platform::Engine::Handle<LoadingScreenBase>>& AllLoadingScreenList();

  virtual void Init();
  virtual void SetProgress(float progress, const std::string& subText);
  virtual void ShowProgress(bool show);
  virtual void BeginLoading(float minimumLoadingTime, Utility::ActionDelegate callbackBeganLoading,
                            Utility::ActionDelegate callbackFinished, std::optional<std::string> handleKey);
  virtual void UpdateExistingLoading(float minimumLoadingTime, Utility::ActionDelegate callbackBeganLoading,
                                     Utility::ActionDelegate callbackFinished, std::optional<std::string> handleKey);
  virtual void EndLoading(bool instant);

  // Hiding stops the screen's routines first; pointer hits on the whole
  // screen follow, so a shown screen blocks touches to the pages behind.
  void SetActive(bool active);
  void SetCustomText(const std::string& text);
  void DisableAllOtherLoadingScreens();
  void OnFinishedLoading();

  // The progress line as shown: sub-text, a space, percent rounded half away from zero, "%".
  static std::string FormatProgress(float progress, const std::string& subText);

  // Set by the template.
  Platform::UI::Animator* animHandler = nullptr;
  Platform::UI::Label* loadingScreenCustomText = nullptr;
  Platform::UI::Label* progressText = nullptr;
  Platform::UI::Image* progressBar = nullptr;

  bool showProgress = false;
  float minLoadingTime = 0.0f;
  float beginLoadingTime = 0.0f;
  bool canBeOverriden = true;
  std::optional<std::string> handleKey;
  std::pair<float, std::string> newProgressTuple{0.0f, ""};
  LoadingScreenManager::LoadingType loadingType = LoadingScreenManager::LoadingType::FULLSCREEN;

protected:
  void Update() override;

  virtual Platform::Engine::Routine AnimateEnable();
  virtual Platform::Engine::Routine AnimateDisable();
  virtual void OnBeganLoading();

  void StartScreenRoutine(Platform::Engine::Routine routine);
  // Shown now: the minimum time, the callbacks (replacing earlier ones) and the key.
  void StoreRequest(float minimumLoadingTime, Utility::ActionDelegate callbackBeganLoading,
                    Utility::ActionDelegate callbackFinished, std::optional<std::string> handleKey);
  // Runs the waiting callbacks, taken out first so that they may add more.
  static void TakeAndRun(CombinedAction<>& callbacks);
  // Seconds of game time since the screen was shown.
  float ShownFor() const;

  Platform::UI::RectTransform* loadingScreenGraphics = nullptr;
  CombinedAction<> callbackBeganLoading_;
  CombinedAction<> callbackFinishedLoading_;
};

}  // namespace TambleEngine::GraphicalInterface
