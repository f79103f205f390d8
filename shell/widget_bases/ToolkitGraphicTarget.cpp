/*
 * Adapts a toolkit graphic to the scaling and tinting interface, checking the handle before each
 * use.
 */
#include "shell/widget_bases/ToolkitGraphicTarget.h"

#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace TambleEngine::GraphicalInterface {

ToolkitGraphicTarget::ToolkitGraphicTarget(Platform::UI::Graphic* initialGraphic) : graphic(initialGraphic) {}

// Wrappers call this on each lookup, so a replaced target graphic is picked up; null tells them
// there is nothing to scale or tint.
ScalableGraphic* ToolkitGraphicTarget::Follow(Platform::UI::Graphic* value) {
  graphic = value;
  return graphic ? this : nullptr;
}

void ToolkitGraphicTarget::SetLocalScale(Platform::UI::Vector3 scale) {
  if (graphic) Platform::UI::RectTransform::Of(graphic->GetSceneObject()).SetLocalScale(scale);
}

Platform::UI::Color ToolkitGraphicTarget::GetColor() const {
  // White stands in when the graphic is gone, so callers still get a usable colour.
  return graphic ? graphic->GetColor() : Platform::UI::Color::White();
}

void ToolkitGraphicTarget::SetColor(Platform::UI::Color color) {
  if (graphic) graphic->SetColor(color);
}

}  // namespace TambleEngine::GraphicalInterface
