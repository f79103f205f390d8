// The browsing cards in the game's own look, drawn in code: the level card
// (picture, name, creator, stars, the contest ribbon and vote marks, the
// old-version mark), the daily-level card in the same frame, the project
// card, and the persistent managers of the daily-level cards and the
// daily-login calendar. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/SceneObject.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Vector.h"
#include "widgets/DailyLevelInterface.h"
#include "widgets/LevelMetaDataInterface.h"
#include "widgets/ProjectMetaDataInterface.h"

namespace TambleEngine::GraphicalInterface::BrowsingTemplates {

// 150 x 200 under the parent; a spot stretches it.
LevelMetaDataInterface& BuildLevelCard(Platform::Engine::SceneObject& parent);
DailyLevelInterface& BuildDailyLevelCard(Platform::Engine::SceneObject& parent);
ProjectMetaDataInterface& BuildProjectCard(Platform::Engine::SceneObject& parent);
// The same cards on an object of their own (a template's root).
LevelMetaDataInterface& BuildLevelCardOn(Platform::Engine::SceneObject& node);
DailyLevelInterface& BuildDailyLevelCardOn(Platform::Engine::SceneObject& node);
// A rectangle of `size` from `min` (pixels from the parent's bottom-left corner).
Platform::UI::RectTransform& Box(Platform::Engine::SceneObject& parent, const std::string& name,
                                 Platform::UI::Vector2 min, Platform::UI::Vector2 size);
// A hill under a sky in the given ground colour, 48 x 36.
std::shared_ptr<Platform::Render::Texture2D> HillPicture(Platform::Render::Color ground);
// The picture shown in place of a reward while it is hidden.
std::shared_ptr<Platform::Render::Texture2D> HiddenRewardPicture();
// The daily-level graphics manager with these cards and the reward tile, and the daily-login manager.
void AddManagers(Platform::Engine::SceneObject& host);

}  // namespace TambleEngine::GraphicalInterface::BrowsingTemplates
