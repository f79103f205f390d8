// Making a dialog of one class from its template by name: the template is
// looked up under the UI's essential assets, the pop-up made from it, and
// handed back as the class asked for. A template that is missing, carries
// no pop-up or a pop-up of another class gives none; the last two are
// logged and the instance destroyed, so a broken template costs only its
// dialog. Main thread only.
#pragma once

#include <memory>
#include <string_view>

#include "platform/engine/Object.h"
#include "shell/pages/BaseConfirmScreen.h"
#include "shell/pages/UIElement.h"
#include "shell/widget_bases/ButtonInterface.h"

namespace TambleEngine::GraphicalInterface::DialogCreation {

// Logs that the template's pop-up is not a `wantedClass` and destroys it.
void Refuse(BaseConfirmScreen& screen, std::string_view wantedClass, std::string_view templateName);

// The pop-up made from the template when it is none, or a `Dialog`.
BaseConfirmScreen* Instantiate(std::string_view templateName, std::shared_ptr<UIElement::UXData> uxData);

template <class Dialog>
Dialog* Create(std::string_view templateName, std::shared_ptr<UIElement::UXData> uxData) {
  BaseConfirmScreen* screen = Instantiate(templateName, std::move(uxData));
  if (!screen) return nullptr;
  if (auto* dialog = dynamic_cast<Dialog*>(screen)) return dialog;
  Refuse(*screen, Dialog::className, templateName);
  return nullptr;
}

// Makes the dialog's own buttons answer it: the confirm button runs
// `Confirm` and the cancel button `Cancel`, each doing nothing once the
// dialog is gone. Either button may be missing.
template <class Dialog>
void BindAnswerButtons(Dialog& dialog, ButtonInterface* confirm, ButtonInterface* cancel) {
  const Platform::Engine::Handle<Dialog> self(&dialog);
  if (confirm)
    confirm->SetOnClick([self] {
      if (self) self->Confirm();
    });
  if (cancel)
    cancel->SetOnClick([self] {
      if (self) self->Cancel();
    });
}

}  // namespace TambleEngine::GraphicalInterface::DialogCreation
