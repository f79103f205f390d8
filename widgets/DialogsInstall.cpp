/*
 * Registers both sets of templates before installing the confirm service, so the dialogs that
 * service opens find their templates already in place.
 */
#include "widgets/DialogsInstall.h"

#include <memory>

#include "widgets/ConfirmScreenDialogs.h"
#include "widgets/ContentScreenTemplates.h"
#include "widgets/DialogTemplates.h"

namespace TambleEngine::GraphicalInterface::Dialogs {

void Install() {
  DialogTemplates::Register();
  ContentScreenTemplates::Register();
  ConfirmDialogService::Install(std::make_unique<ConfirmScreenDialogs>());
}

}  // namespace TambleEngine::GraphicalInterface::Dialogs
