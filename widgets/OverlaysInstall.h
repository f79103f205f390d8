// Puts the guidance overlays in place: registers their templates and lets
// the page machinery reach them, so that every page move clears the mask
// manager and removes the hand hints, spotlights and tooltips. Call once at
// start-up, on the main thread. The persistent host's template gets the
// managers through OverlayTemplates::AddManagers.
#pragma once

#include <memory>

#include "shell/services/UIServices.h"

namespace TambleEngine::GraphicalInterface::Overlays {

// The page machinery's services with the overlays behind the mask and
// hint-overlay calls; the input and dispatch stay the shell's.
class OverlayUIServices : public UIServices {
public:
  void ClearMasks() override;
  void DestroyAllHelperObjects() override;
};

void Install();

}  // namespace TambleEngine::GraphicalInterface::Overlays
