// Puts the guidance overlays in place: registers their templates (the
// speech bubbles' too) and lets the page machinery reach the UI helper, so
// that every page move clears the mask manager and removes every hint
// overlay, and a page starting its tutorial drops the claimed releases.
// Call once at start-up, on the main thread. The persistent host's template
// gets the managers through OverlayTemplates::AddManagers.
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
  void UnregisterOnNextClickList() override;
};

void Install();

}  // namespace TambleEngine::GraphicalInterface::Overlays
