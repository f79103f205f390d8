// A dialog of choices: one action per choice button, shown from its
// creation, and an optional cancel. Set pauses page moves until a choice or
// the cancel closes it; both count only once the activation cool-down has
// passed. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/ui/Label.h"
#include "shell/pages/BaseConfirmScreen.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "shell/utility/Utility.h"
#include "foundation/TypeName.h"

namespace TambleEngine::GraphicalInterface {

class MultiSelectionScreen : public BaseConfirmScreen {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::MultiSelectionScreen>();
  static constexpr float choiceAppearTime = 0.2f;
  using Action = Utility::ActionDelegate;

  std::string ClassName() const override { return className; }

  static MultiSelectionScreen* CreateStandardScreen(std::string_view templateName,
                                                    std::shared_ptr<UXData> uxData = nullptr);

  // Button i runs action i; buttons without an action are hidden. More
  // actions than buttons is refused: logged, and the dialog closed at once
  // without a callback or a pause.
  void Set(const std::string& info, const std::vector<Action>& actions, bool useCancelButton, Action onCancel);
  void Cancel();

  // --- Authored data ---
  std::vector<Platform::Engine::Handle<ButtonInterface>> buttons;
  Platform::Engine::Handle<ButtonInterface> cancelButton;
  Platform::Engine::Handle<Platform::UI::Label> infoText;

private:
  void Choose(const Action& action);

  Action callbackCancel;
};

}  // namespace TambleEngine::GraphicalInterface
