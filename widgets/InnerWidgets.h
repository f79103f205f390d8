// The entry of the value dialogs' inner widgets: every widget below the
// dialog appears with its visibility effect, except those hidden through
// their own object (a confirm button waiting for an acceptable value).
#pragma once

#include "shell/widget_bases/BaseInterface.h"

namespace TambleEngine::GraphicalInterface::InnerWidgets {

void ShowWithEffect(BaseInterface& dialog, float time);

}  // namespace TambleEngine::GraphicalInterface::InnerWidgets
