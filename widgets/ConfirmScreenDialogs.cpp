#include "widgets/ConfirmScreenDialogs.h"

#include <utility>

#include "widgets/ConfirmScreen.h"

namespace TambleEngine::GraphicalInterface {

void ConfirmScreenDialogs::Show(const std::string& templateName, const std::string& text,
                                Utility::ActionDelegate onConfirm, Utility::ActionDelegate onCancel) {
  ConfirmScreen* screen = ConfirmScreen::CreateStandardConfirmScreen(templateName);
  if (!screen) {
    onCancel();
    return;
  }
  screen->Set(text, std::move(onConfirm), std::move(onCancel));
}

}  // namespace TambleEngine::GraphicalInterface
