// A toolkit graphic as the control wrappers scale and tint it: the scale of
// its rectangle and the colour of the graphic. A graphic that is gone is
// left alone.
#pragma once

#include "platform/engine/Object.h"
#include "shell/widget_bases/NativeControlFeel.h"

namespace Platform::UI {
class Graphic;
}

namespace TambleEngine::GraphicalInterface {

class ToolkitGraphicTarget final : public ScalableGraphic {
public:
  ToolkitGraphicTarget() = default;
  explicit ToolkitGraphicTarget(Platform::UI::Graphic* graphic);

  // Targets this graphic from now on; this target, or none without a graphic.
  ScalableGraphic* Follow(Platform::UI::Graphic* graphic);

  void SetLocalScale(Platform::UI::Vector3 scale) override;
  Platform::UI::Color GetColor() const override;
  void SetColor(Platform::UI::Color color) override;

private:
  Platform::Engine::Handle<Platform::UI::Graphic> graphic;
};

}  // namespace TambleEngine::GraphicalInterface
