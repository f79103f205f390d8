// The browsing pages of the main menu in the game's own look, drawn in
// code: the level browser (order tabs, search field, page arrows, quick
// play and the snapping shelf of card rows) and the level viewer (picture,
// name, creator, counts, stars, play, like, share, report, unpublish and
// close). Main thread only.
#pragma once

#include "platform/engine/SceneObject.h"

namespace TambleEngine::GraphicalInterface {
class LevelBrowser;
class ProjectViewerTab;
}  // namespace TambleEngine::GraphicalInterface

namespace TambleEngine::GraphicalInterface::BrowsingPageTemplates {

// The template name of the browser's card rows.
inline constexpr const char* levelChunkTemplate = "LevelChunk";

// The browser page under `pageParent`, its canvas page under `canvasRoot`;
// registers the card and row templates once.
LevelBrowser& BuildLevelBrowser(Platform::Engine::SceneObject& pageParent, Platform::Engine::SceneObject& canvasRoot);
// The viewer page under `pageParent`, its canvas page under `canvasRoot`.
ProjectViewerTab& BuildLevelViewer(Platform::Engine::SceneObject& pageParent,
                                   Platform::Engine::SceneObject& canvasRoot);

}  // namespace TambleEngine::GraphicalInterface::BrowsingPageTemplates
