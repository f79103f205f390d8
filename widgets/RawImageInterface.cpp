/*
 * Hands a texture to the image and, when its size allows, sets the fitter's ratio from it.
 */
#include "widgets/RawImageInterface.h"

namespace TambleEngine::GraphicalInterface {

void RawImageInterface::Set(std::shared_ptr<Platform::Render::Texture> texture) {
  if (rawImage) rawImage->SetTexture(texture);
  // A zero height would divide by zero, so the old ratio stays.
  if (aspectRatioFitter && texture && texture->Height() > 0) {
    aspectRatioFitter->SetAspectRatio(static_cast<float>(texture->Width()) / static_cast<float>(texture->Height()));
  }
}

}  // namespace TambleEngine::GraphicalInterface
