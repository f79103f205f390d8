// The yes/no dialog: a question or information line, a confirm and a cancel
// button, and optionally a plain toolkit confirm button. It is made from a
// named template, hidden until Set fills and shows it; Set pauses page moves
// until the answer. A confirm or cancel counts only once the activation
// cool-down has passed: the matching callback runs, the dialog destroys
// itself and the pause is lifted. The answer comes back only through the
// callbacks. Subclasses replace Set, Confirm, Cancel and DestroyInterface.
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "shell/pages/BaseConfirmScreen.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "shell/utility/Utility.h"
#include "foundation/TypeName.h"

namespace TambleEngine::GraphicalInterface {

class ConfirmScreen : public BaseConfirmScreen {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::ConfirmScreen>();
  using Action = Utility::ActionDelegate;

  std::string ClassName() const override { return className; }

  // The dialog of the template "UIEssentialAssets/" + name, initialised and
  // hidden; none when the template is missing or holds no ConfirmScreen.
  static ConfirmScreen* CreateStandardConfirmScreen(std::string_view templateName,
                                                    std::shared_ptr<UXData> uxData = nullptr);

  // Without a cancel callback the cancel button is hidden.
  virtual void Set(const std::string& info, Action onConfirm, Action onCancel);
  // Cancelling closes without a callback; the native confirm button confirms too.
  virtual void Set(const std::string& info, bool useCancelButton, Action onConfirm);
  // Both only once ready, and once per dialog.
  virtual void Confirm();
  virtual void Cancel();
  // The native confirm button in place of the widget buttons, or back.
  void SetNativeButtons(bool active) override;

  // The attention highlight and pulse of the confirm button.
  void PromptConfirm(bool prompt);
  // The confirm callback and the closing without waiting for readiness:
  // before the cool-down the callback runs and the pause is lifted, and the
  // dialog goes as soon as the cool-down ends. Once per dialog, like every
  // answer.
  void ForceConfirm();

  // --- Authored data ---
  Platform::Engine::Handle<Platform::UI::Label> infoText;
  Platform::Engine::Handle<ButtonInterface> confirmButton;
  Platform::Engine::Handle<Platform::UI::Button> nativeConfirmButton;
  Platform::Engine::Handle<ButtonInterface> cancelButton;

protected:
  // Hides the dialog and binds the buttons to Confirm and Cancel.
  void OnInit() override;
  // Ready, not answered yet and not on its way out.
  bool AcceptsAnswer() const { return isReady && !isDestroying && !AnswerTaken(); }
  void WriteInfo(const std::string& info);

  Action callbackConfirm;
  Action callbackCancel;

private:
  bool nativeConfirmBound = false;
};

}  // namespace TambleEngine::GraphicalInterface
