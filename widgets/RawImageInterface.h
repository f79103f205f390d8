// A texture display that keeps the texture's aspect ratio through its
// fitter, when it has one. Main thread only.
#pragma once

#include <memory>

#include "platform/render/Texture.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/RawImage.h"
#include "shell/pages/UIElement.h"

namespace TambleEngine::GraphicalInterface {

class RawImageInterface : public UIElement {
public:
  Platform::UI::RawImage* rawImage = nullptr;
  Platform::UI::AspectRatioFitter* aspectRatioFitter = nullptr;

  // None clears the picture and leaves the ratio.
  void Set(std::shared_ptr<Platform::Render::Texture> texture);
};

}  // namespace TambleEngine::GraphicalInterface
