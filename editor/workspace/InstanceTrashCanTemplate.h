// The instance trash can as the editor shows it: its own canvas over the
// editing pages, the drop zone at the bottom right, the can drawn in code
// (closed, and open with its lid up), the picture of the dragged instance
// above it and the burst that plays on a deletion.
#pragma once

#include <memory>

#include "platform/engine/SceneObject.h"
#include "platform/ui/Sprite.h"

namespace TambleEngine::GraphicalInterface::Editor {

class InstanceTrashCan;

namespace InstanceTrashCanTemplate {

InstanceTrashCan& Build(Platform::Engine::SceneObject& parent);
// The can's two looks, white on clear so that the image's colour tints them.
std::shared_ptr<const Platform::UI::Sprite> ClosedSprite();
std::shared_ptr<const Platform::UI::Sprite> OpenSprite();

}  // namespace InstanceTrashCanTemplate

}  // namespace TambleEngine::GraphicalInterface::Editor
