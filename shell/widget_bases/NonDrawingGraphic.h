// An image that draws nothing and still receives pointer hits: the hit
// area on the root of every button.
#pragma once

#include "platform/ui/Image.h"

namespace TambleEngine::GraphicalInterface {

class NonDrawingGraphic final : public Platform::UI::Image {
public:
  void PopulateMesh(Platform::UI::MeshBuilder& /*mesh*/, const Platform::UI::PopulateContext& /*context*/) const override {}
};

}  // namespace TambleEngine::GraphicalInterface
