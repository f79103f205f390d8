// The story page in the game's own look, drawn in code: the chapter map
// with one artwork per shipped chapter (the Meadow and the Caves), three
// level nodes, the path, the walking avatar and the page animator with its
// state behaviours; the chapter arrows, the coming-soon sign, the loading
// look and the beat-chapter confetti. Main thread only.
#pragma once

#include <memory>

#include "front_end/browsing/StoryModeChapterDisplay.h"
#include "front_end/browsing/DailyLevelViewer.h"
#include "front_end/browsing/StoryModeLevelBrowser.h"
#include "front_end/browsing/StoryModeLevelViewer.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Texture2D.h"

namespace TambleEngine::GraphicalInterface::StoryPageTemplate {

// The shipped chapters with artwork, and the level nodes on the map.
inline constexpr int shippedChapterCount = 2;
inline constexpr int nodeCount = 3;

// The map under the parent, filling it.
StoryModeChapterDisplay& BuildChapterDisplay(Platform::Engine::SceneObject& parent);
// The page under `pageParent`, its canvas page under `canvasRoot`.
StoryModeLevelBrowser& Build(Platform::Engine::SceneObject& pageParent, Platform::Engine::SceneObject& canvasRoot,
                             Platform::Engine::SceneObject& canvas);
// The viewers of a story level (with its reward and description) and of a
// daily level, each a page under `pageParent` on its own canvas page.
StoryModeLevelViewer& BuildStoryViewer(Platform::Engine::SceneObject& pageParent,
                                       Platform::Engine::SceneObject& canvas);
// The card of a level viewer (name, creator, counts, thumbnail, stars and
// buttons) on the canvas, in the accent colour; other viewers build on it.
Platform::Engine::SceneObject& BuildViewerCard(ProjectViewerTab& viewer, Platform::Engine::SceneObject& canvas,
                                               Platform::UI::Color accent);
DailyLevelViewer& BuildDailyViewer(Platform::Engine::SceneObject& pageParent, Platform::Engine::SceneObject& canvas);
// The avatar drawn in code, shown until the avatar preview renders it.
std::shared_ptr<Platform::Render::Texture2D> AvatarPicture();

}  // namespace TambleEngine::GraphicalInterface::StoryPageTemplate
