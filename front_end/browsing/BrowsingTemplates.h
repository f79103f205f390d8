// The browsing cards in the game's own look, drawn in code: the level card
// (picture, name, creator, stars, the contest ribbon, vote marks and score
// panel, the old-version mark), the daily-level card in the same frame, the
// project card with its empty and buy slot looks, the daily-login card with
// its three backgrounds, and the persistent managers of the daily-level
// cards and the daily-login calendar. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/SceneObject.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Vector.h"
#include "shell/pages/UIManager.h"
#include "widgets/DailyLevelInterface.h"
#include "widgets/DailyLoginInterface.h"
#include "widgets/LevelMetaDataInterface.h"
#include "widgets/ProjectMetaDataInterface.h"

namespace TambleEngine::GraphicalInterface::BrowsingTemplates {

// 150 x 200 under the parent; a spot stretches it.
LevelMetaDataInterface& BuildLevelCard(Platform::Engine::SceneObject& parent);
DailyLevelInterface& BuildDailyLevelCard(Platform::Engine::SceneObject& parent);
ProjectMetaDataInterface& BuildProjectCard(Platform::Engine::SceneObject& parent);
DailyLoginInterface& BuildDailyLoginCard(Platform::Engine::SceneObject& parent);
// The same cards on an object of their own (a template's root).
LevelMetaDataInterface& BuildLevelCardOn(Platform::Engine::SceneObject& node);
DailyLevelInterface& BuildDailyLevelCardOn(Platform::Engine::SceneObject& node);
ProjectMetaDataInterface& BuildProjectCardOn(Platform::Engine::SceneObject& node);
DailyLoginInterface& BuildDailyLoginCardOn(Platform::Engine::SceneObject& node);
// Registers these four cards as the templates of their kinds in the card
// pool, so every shelf's level, daily-level, project and daily-login items
// build them; a kind that has a template already keeps it.
void RegisterCardTemplates(UIManager& manager);
// The card pool's template path of the kind's card.
std::string CardTemplatePath(UIManager::InterfaceObjectType kind);
// A rectangle of `size` from `min` (pixels from the parent's bottom-left corner).
Platform::UI::RectTransform& Box(Platform::Engine::SceneObject& parent, const std::string& name,
                                 Platform::UI::Vector2 min, Platform::UI::Vector2 size);
// A hill under a sky in the given ground colour, 48 x 36.
std::shared_ptr<Platform::Render::Texture2D> HillPicture(Platform::Render::Color ground);
// The daily-login card's background of a background index (0 the first
// day, 1 the days after, 2 the last), 60 x 80.
std::shared_ptr<Platform::Render::Texture2D> DayBackgroundPicture(int index);
// The picture shown in place of a reward while it is hidden.
std::shared_ptr<Platform::Render::Texture2D> HiddenRewardPicture();
// The daily-level graphics manager with these cards and the reward tile, and the daily-login manager;
// registers the card templates with the host's card pool.
void AddManagers(Platform::Engine::SceneObject& host);

}  // namespace TambleEngine::GraphicalInterface::BrowsingTemplates
