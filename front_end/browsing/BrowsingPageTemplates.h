// The browsing pages of the main menu in the game's own look, drawn in
// code: the level viewer (picture, name, creator, counts, stars, play,
// like, share, report, unpublish and close). Main thread only.
#pragma once

#include "platform/engine/SceneObject.h"

namespace TambleEngine::GraphicalInterface {
class ProjectViewerTab;
}

namespace TambleEngine::GraphicalInterface::BrowsingPageTemplates {

// The viewer page under `pageParent`, its canvas page under `canvasRoot`.
ProjectViewerTab& BuildLevelViewer(Platform::Engine::SceneObject& pageParent,
                                   Platform::Engine::SceneObject& canvasRoot);

}  // namespace TambleEngine::GraphicalInterface::BrowsingPageTemplates
