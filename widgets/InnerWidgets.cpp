/*
 * Starts the show effect on the widgets below a dialog, leaving out the dialog itself so that its
 * own effect is not started.
 */
#include "widgets/InnerWidgets.h"

namespace TambleEngine::GraphicalInterface::InnerWidgets {

void ShowWithEffect(BaseInterface& dialog, float time) {
  for (BaseInterface* widget : dialog.GetSceneObject().GetComponentsInChildren<BaseInterface>(true)) {
    if (widget == &dialog || !widget->GetSceneObject().ActiveSelf()) continue;
    widget->ToggleVisibilityWithEffect(true, time, {}, true);
  }
}

}  // namespace TambleEngine::GraphicalInterface::InnerWidgets
