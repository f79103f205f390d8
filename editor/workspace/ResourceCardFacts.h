// What the shelf cards of the editor show of a resource besides its name:
// its picture (an edit-time drawing's own, or a blueprint's drawing's) and,
// for an edit-time blueprint, the points its scene object costs.
#pragma once

#include <memory>
#include <optional>

#include "platform/render/Texture.h"

namespace TambleEngine::Play {
class Resource;
}  // namespace TambleEngine::Play

namespace TambleEngine::GraphicalInterface::Editor::ResourceCardFacts {

// The engine texture behind the colour texture of the drawing; none for
// other resources and for a blueprint without a drawing.
std::shared_ptr<Platform::Render::Texture> Picture(const Play::Resource* resource);

// The asset value of an edit-time blueprint's scene object; none otherwise.
std::optional<float> PointsCost(const Play::Resource* resource);

}  // namespace TambleEngine::GraphicalInterface::Editor::ResourceCardFacts
