// What the shell needs of the dialogs layer: the standard confirm dialog,
// loaded from its named template, with a text and an answer. The dialogs
// layer installs its own; until then no dialog shows and every question is
// answered with cancel. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "shell/utility/Utility.h"

namespace TambleEngine::GraphicalInterface {

class ConfirmDialogService {
public:
  static constexpr const char* basicConfirmScreen = "BasicConfirmScreen";

  virtual ~ConfirmDialogService() = default;

  // Shows the dialog of the template; exactly one of the two actions runs
  // once the player answers.
  virtual void Show(const std::string& templateName, const std::string& text, Utility::ActionDelegate onConfirm,
                    Utility::ActionDelegate onCancel) = 0;

  static ConfirmDialogService& Current();
  // None puts the default (no dialogs) back.
  static void Install(std::unique_ptr<ConfirmDialogService> service);
};

}  // namespace TambleEngine::GraphicalInterface
