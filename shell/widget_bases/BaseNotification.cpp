/*
 * Stores the toast and its slot before UpdateGraphics, so overrides can reach them through the
 * getters, and starts the animation only once filled.
 */
#include "shell/widget_bases/BaseNotification.h"

#include <utility>

namespace TambleEngine::GraphicalInterface {

void BaseNotification::Display(Graphic& shown, GraphicSpot& spot, Anchors goAnchors, Anchors closeAnchors,
                               Utility::ActionDelegate onFinished) {
  graphic = &shown;
  graphicSpot = &spot;
  UpdateGraphics();
  shown.PlayAnimation(std::move(onFinished), goAnchors, closeAnchors);
}

}  // namespace TambleEngine::GraphicalInterface
