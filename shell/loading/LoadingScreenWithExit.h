// A loading screen with an enter and an exit animation whose ends are
// reported by animation events (FinishLoadAnimation, FinishStopAnimation):
// the began callbacks wait for the enter animation, the hiding for the exit
// one. An animation that never reports is given 5 s, logged and passed.
#pragma once

#include "platform/engine/Routine.h"
#include "shell/loading/LoadingScreenBase.h"
#include "foundation/TypeName.h"

namespace TambleEngine::GraphicalInterface {

class LoadingScreenWithExit : public LoadingScreenBase {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::LoadingScreenWithExit>();
  static constexpr double animationTimeout = 5.0;

  void Init() override;
  void ShowProgress(bool show) override;
  void BeginLoading(float minimumLoadingTime, Utility::ActionDelegate callbackBeganLoading,
                    Utility::ActionDelegate callbackFinished, std::optional<std::string> handleKey) override;
  void UpdateExistingLoading(float minimumLoadingTime, Utility::ActionDelegate callbackBeganLoading,
                             Utility::ActionDelegate callbackFinished, std::optional<std::string> handleKey) override;
  void EndLoading(bool instant) override;

  void FinishLoadAnimation();
  void FinishStopAnimation();

  bool IsExiting() const { return exiting_; }
  bool HasFinishedLoadAnimation() const { return finishedLoadAnim; }

protected:
  Platform::Engine::Routine AnimateEnable() override;
  Platform::Engine::Routine AnimateDisable() override;
  void OnBeganLoading() override;

  bool instantEndLoading = false;
  bool finishedLoadAnim = false;
  bool finishedStopAnim = false;
  bool showProgressOnBeginLoading = false;

private:
  // Until the animation reports `finished`, or 5 s (game time) pass: then logged and taken as ended.
  Platform::Engine::Routine WaitForAnimation(bool& finished);
  bool exiting_ = false;  // the exit routine runs
};

}  // namespace TambleEngine::GraphicalInterface
