// The contest screens in the game's own look, drawn in code: the vote
// dialog ("EventLevelVoteScreen"), the score panel, the contest card and
// the contest tab with its level-creation and skin-creation pages.
// Main thread only.
#pragma once

#include "front_end/contests/EventLevelViewer.h"
#include "front_end/contests/EventLevelbrowser.h"
#include "front_end/contests/EventProjectSelection.h"
#include "front_end/contests/EventTab.h"
#include "platform/engine/SceneObject.h"
#include "widgets/EventLevelScoreInterface.h"

namespace TambleEngine::GraphicalInterface::Events::ContestTemplates {

// The template path of the contest card.
inline constexpr const char* eventCardPath = "UIEssentialAssets/Events/EventCard";

// The vote dialog's and the contest card's templates.
void Register();
void Unregister();
// 300 x 150 under the parent: three score rows and the total.
EventLevelScoreInterface& BuildScorePanel(Platform::Engine::SceneObject& parent);
// The tab page under `pageParent` with its canvas under `canvasRoot`.
EventTab& BuildEventTab(Platform::Engine::SceneObject& pageParent, Platform::Engine::SceneObject& canvasRoot);

// The project selection page under `pageParent` with its canvas under `canvasRoot`.
EventProjectSelection& BuildProjectSelection(Platform::Engine::SceneObject& pageParent,
                                             Platform::Engine::SceneObject& canvasRoot);

// The contest level browser and viewer, each a page under `pageParent` with
// its canvas under `canvasRoot`.
EventLevelbrowser& BuildEventLevelBrowser(Platform::Engine::SceneObject& pageParent,
                                          Platform::Engine::SceneObject& canvasRoot);
EventLevelViewer& BuildEventLevelViewer(Platform::Engine::SceneObject& pageParent,
                                        Platform::Engine::SceneObject& canvasRoot);

}  // namespace TambleEngine::GraphicalInterface::Events::ContestTemplates
