// A sprite of a whole item picture, pivot in the middle, 100 pixels per
// unit, as the reward indicators show them.
#pragma once

#include <memory>

#include "platform/render/Texture2D.h"
#include "platform/ui/Sprite.h"

namespace TambleEngine::GraphicalInterface::RewardSprites {

inline std::shared_ptr<Platform::UI::Sprite> WholeTexture(const std::shared_ptr<Platform::Render::Texture2D>& texture) {
  auto sprite = Platform::UI::Sprite::Create("RewardPicture", texture);
  sprite->pivot = {0.5f, 0.5f};
  sprite->pixelsPerUnit = 100.0f;
  return sprite;
}

}  // namespace TambleEngine::GraphicalInterface::RewardSprites
