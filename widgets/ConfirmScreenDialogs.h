// The shell's confirm-dialog service answered by real yes/no dialogs: the
// template's ConfirmScreen, set with the text and both answers. A template
// that gives no dialog answers cancel at once. Main thread only.
#pragma once

#include <string>

#include "shell/services/ConfirmDialogService.h"

namespace TambleEngine::GraphicalInterface {

class ConfirmScreenDialogs final : public ConfirmDialogService {
public:
  void Show(const std::string& templateName, const std::string& text, Utility::ActionDelegate onConfirm,
            Utility::ActionDelegate onCancel) override;
};

}  // namespace TambleEngine::GraphicalInterface
