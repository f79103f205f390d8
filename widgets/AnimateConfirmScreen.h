// A yes/no dialog that plays an enter sound and animation when set, and an
// exit sound and animation before it goes: destruction starts the exit at
// once (page moves resume at once too) and destroys the dialog after the
// exit's length. Further destroy requests meanwhile are refused, and a
// confirm or cancel during the exit is ignored. Main thread only.
#pragma once

#include <string>

#include "platform/engine/Object.h"
#include "shell/effects/UIAnimator.h"
#include "widgets/ConfirmScreen.h"
#include "foundation/TypeName.h"

namespace TambleEngine::GraphicalInterface {

class AnimateConfirmScreen : public ConfirmScreen {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::AnimateConfirmScreen>();
  // The animator's integer parameter while shown and while leaving.
  static constexpr int shownState = 1;
  static constexpr int leavingState = 0;

  std::string ClassName() const override { return className; }

  void Set(const std::string& info, Action onConfirm, Action onCancel) override;
  void Set(const std::string& info, bool useCancelButton, Action onConfirm) override;
  bool DestroyInterface() override;

  void PlayAudioEnter() const;
  void PlayAudioExit() const;

  // --- Authored data ---
  Platform::Engine::Handle<UIAnimator> animHandler;
  // The destroy actions run after the exit animation (true) or as it starts.
  bool invokeOnDestroyCallbackAfterAnimation = true;
  float destroyDelayTime = 0.45f;
  // Menu sounds by their clip list's name; empty for none.
  std::string audioKeyOnEnter = "UI_RankUp_Confetti_FANFARE";
  std::string audioKeyOnExit = "Gameplay_Cannon_Explosion";
  std::string animStateKey = "STATE";

private:
  void SetAnimState(int state);
  void OnEntered();
};

}  // namespace TambleEngine::GraphicalInterface
