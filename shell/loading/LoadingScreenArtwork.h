// Pictures of the loading screens made in code: the flip-book of a little
// drawing being drawn, and the thumbnail shown until a level's own arrives.
// Made once and kept; uploaded by whichever graphics context draws them.
#pragma once

#include <memory>
#include <vector>

#include "platform/render/Texture2D.h"
#include "platform/ui/Sprite.h"

namespace TambleEngine::GraphicalInterface {

class LoadingScreenArtwork {
public:
  static constexpr int drawingFrameCount = 12;

  // White strokes on clear: a house under a sun, more of it each frame.
  static const std::vector<std::shared_ptr<const Platform::UI::Sprite>>& DrawingFrames();
  static std::shared_ptr<Platform::Render::Texture2D> DefaultThumbnail();
};

}  // namespace TambleEngine::GraphicalInterface
