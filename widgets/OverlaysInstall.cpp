/*
 * Connects the page machinery's service calls to the overlay classes, each forwarded to a static
 * function.
 */
#include "widgets/OverlaysInstall.h"

#include "widgets/MaskManager.h"
#include "widgets/OverlayTemplates.h"
#include "widgets/ShelfServices.h"
#include "widgets/TextBubbleTemplates.h"
#include "widgets/UIHelper.h"

namespace TambleEngine::GraphicalInterface::Overlays {

void OverlayUIServices::ClearMasks() { MaskManager::Clear(false); }

void OverlayUIServices::DestroyAllHelperObjects() { UIHelper::DestroyAllHelperObjects(); }

void OverlayUIServices::UnregisterOnNextClickList() { UIHelper::UnregisterOnNextClickList(); }

void Install() {
  // Both sets of templates go in first, so they are registered before the new services can be
  // called.
  OverlayTemplates::Register();
  TextBubbleTemplates::Register();
  UIServices::Install(std::make_unique<OverlayUIServices>());
}

}  // namespace TambleEngine::GraphicalInterface::Overlays
