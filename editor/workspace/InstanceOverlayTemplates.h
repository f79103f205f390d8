// The overlays the editor draws around the edited level: the info bar of
// the selected instance (frame, pivot, dial, lock signs, labels and the
// front, back and variables buttons), the selection follower's action
// graphics and trail, and the markers of the player and the goal. Each
// stands on its own screen canvas over the editing pages and under the
// trash can, the toolbar and the pop-ups; only the info bar's buttons take
// the pointer, so pieces under the overlays stay pressable.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/SceneObject.h"
#include "platform/ui/Sprite.h"

namespace TambleEngine::GraphicalInterface::Editor::InstanceOverlayTemplates {

// A white shape on clear, drawn in code so that the image's colour tints
// it: `inside` takes sprite shares (0..1, y up); four by four samples a
// pixel give the edges their softness.
std::shared_ptr<const Platform::UI::Sprite> DrawnSprite(const std::string& name, int size,
                                                        const std::function<bool(float, float)>& inside);

void BuildInfoBar(Platform::Engine::SceneObject& root);
void BuildSelectionFollower(Platform::Engine::SceneObject& root);
void BuildImportantInstanceTracker(Platform::Engine::SceneObject& root);

}  // namespace TambleEngine::GraphicalInterface::Editor::InstanceOverlayTemplates
