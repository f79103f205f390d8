// The base of every modal pop-up (yes/no and input dialogs, reward and
// purchase screens). A pop-up is made on demand from a named template, sits
// on its own canvas above the pages (the pop-up sort order), accepts no
// confirmation during a short activation cool-down, enters with its
// transition while its inner widgets play their page-enter animations from
// the point that opened it, and destroys itself once when confirmed. It can
// also be closed by tapping its force-close areas a number of times, each
// tap before that speeding its animations up. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "shell/widget_bases/BaseInterface.h"
#include "foundation/TypeName.h"

namespace TambleEngine::GraphicalInterface {

class ButtonInterface;

class BaseConfirmScreen : public BaseInterface {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::BaseConfirmScreen>();
  static constexpr float destroyTransitionTime = 0.25f;

  std::string ClassName() const override { return className; }

  // A new pop-up from the template under the UI utility's host, or none: for
  // a template that does not exist (the loader has logged it), and for one
  // whose root carries no pop-up, which is logged and destroyed again.
  static BaseConfirmScreen* Create(std::string_view templatePath, std::shared_ptr<UXData> uxData);

  Platform::UI::Canvas* GetCanvas() const;
  bool ForceCloseActive() const { return forceCloseActive; }
  void SetForceCloseActive(bool active) { forceCloseActive = active; }
  bool IsReady() const { return isReady; }
  bool IsDestroying() const { return isDestroying; }
  int ForceClicksPerformed() const { return forceClicksPerformed; }

  // A pop-up stays under the utility host, outside every page, so that page
  // moves and scene changes leave it alone, although it carries a canvas.
  bool IsIndependentUIElement() const override { return false; }

  // Dialogs with both framework and plain toolkit buttons switch between them.
  virtual void SetNativeButtons(bool /*active*/) {}

  // Only once ready (after the cool-down) and while it exists.
  bool CanDestroy() const override;
  // Switches off pointer hits and hides every widget inside at once, then
  // destroys the pop-up and lifts the pause it took, if any.
  bool DestroyInterface() override;
  // Activating enters with the transition and lets the inner widgets enter.
  void SetActive(bool active) override;

  // --- Authored data ---
  std::vector<Platform::Engine::Handle<ButtonInterface>> confirmButtons;
  std::vector<Platform::Engine::Handle<Platform::UI::Button>> confirmNativeButtons;
  std::optional<std::vector<Platform::Engine::Handle<Platform::UI::Button>>> forceCloseGraphics;
  // Taps needed before the next one closes; below 1 forced closing is off.
  int forceCloseClicksNeeded = -1;
  float activationCooldown = 0.12f;
  std::optional<std::vector<Platform::Engine::Handle<BaseInterface>>> animateEnterInterfaces;

protected:
  void OnInit() override;
  // Pauses page moves until the pop-up is destroyed.
  void PauseUntilClosed();
  // Takes the player's (or the code's) answer: false when one was taken
  // already or the pop-up is on its way out, so that every answer of a
  // dialog runs at most one callback.
  bool TakeAnswer();
  bool AnswerTaken() const { return answerTaken; }
  // Destroys now when allowed, else as soon as the cool-down ends.
  void DestroyWhenReady();
  // A pop-up hidden for reuse takes a new answer.
  void ResetAnswer() { answerTaken = false; }
  // Hides and destroys the pop-up without waiting for the cool-down and
  // without any callback, lifting its pause.
  void CloseAtOnce();
  // Ends an answered pop-up without fade, pooling or cool-down: the
  // engine's plain destroy after the destroy actions, or only hiding it for
  // reuse; then lifts the pause.
  void EndWithoutFade(bool destroy);

  bool isReady = false;
  bool isDestroying = false;

private:
  void OnForceClick();

  int forceClicksPerformed = 0;
  std::shared_ptr<UXData> animateEnterUXData;
  bool forceCloseActive = false;
  bool pausedPageMoves = false;
  bool answerTaken = false;
  bool destroyWhenReady = false;
  bool closingAtOnce = false;
};

}  // namespace TambleEngine::GraphicalInterface
