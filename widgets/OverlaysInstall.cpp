#include "widgets/OverlaysInstall.h"

#include "widgets/MaskIndicationInterface.h"
#include "widgets/MaskManager.h"
#include "widgets/OverlayTemplates.h"
#include "widgets/TooltipInterface.h"
#include "widgets/TouchIndicationInterface.h"

namespace TambleEngine::GraphicalInterface::Overlays {

void OverlayUIServices::ClearMasks() { MaskManager::Clear(false); }

void OverlayUIServices::DestroyAllHelperObjects() {
  TouchIndicationInterface::DestroyAll();
  TooltipInterface::DestroyAll();
  MaskIndicationInterface::DestroyAll();
}

void Install() {
  OverlayTemplates::Register();
  UIServices::Install(std::make_unique<OverlayUIServices>());
}

}  // namespace TambleEngine::GraphicalInterface::Overlays
