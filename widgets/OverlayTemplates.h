// The guidance overlays' templates in the game's own look, drawn in code
// and registered under the UI's essential assets: the hand hint, the
// spotlight, the tooltip and the screen blocker, each on a canvas of its
// own at the UI helper's sort order less its rank; and the mask manager and
// the screen-poke manager (one poke per kind) for the persistent host.
// Main thread only.
#pragma once

#include <string>
#include <string_view>

#include <memory>

#include "platform/engine/SceneObject.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Vector.h"

namespace TambleEngine::GraphicalInterface {
class ScreenPokeGraphic;
}  // namespace TambleEngine::GraphicalInterface

namespace TambleEngine::GraphicalInterface::OverlayTemplates {

inline constexpr const char* touchIndication = "TouchIndication";
inline constexpr const char* maskIndication = "MaskIndication";
inline constexpr const char* standardToolTip = "StandardToolTip";
inline constexpr const char* screenBlocker = "ScreenBlocker";

// "UIEssentialAssets/" + name.
std::string PathOf(std::string_view name);
// A piece of an overlay's drawing: an image that takes no hits, centred at
// `position` from its parent's centre, turned by `rotation` degrees.
Platform::UI::Image& Shape(Platform::Engine::SceneObject& parent, std::string name,
                           std::shared_ptr<const Platform::UI::Sprite> sprite, Platform::UI::Color color,
                           Platform::UI::Vector2 position, Platform::UI::Vector2 size, float rotation = 0.0f);
// A screen poke with its own line, as the poke manager's are drawn (a card
// that slides in at the lower right), for a page that shows its own hint.
ScreenPokeGraphic& BuildHintPoke(Platform::Engine::SceneObject& parent, const std::string& name,
                                 const std::string& line);
void Register();
void Unregister();
// Puts the mask manager, the screen-poke manager and the UI helper (with
// every overlay template) under the persistent host.
void AddManagers(Platform::Engine::SceneObject& host);

}  // namespace TambleEngine::GraphicalInterface::OverlayTemplates
