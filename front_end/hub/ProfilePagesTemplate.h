// The profile's pages in the game's own look, drawn in code: the profile
// with the avatar, name, rank, the character's frame, the statistics with
// their icons, the most popular and the recently played levels; the
// hand-made achievement pages; the rank preview and the regular
// achievements with their shelves; and the play hub. Main thread only.
#pragma once

#include "platform/engine/SceneObject.h"

namespace TambleEngine::GraphicalInterface::MainMenu {
class MenuSelectionTab;
}

namespace TambleEngine::GraphicalInterface::ProfilePagesTemplate {

// Which achievements sit on which hand-made page, by id.
inline constexpr int achievementsPerPage = 5;
inline constexpr int achievementPages[][achievementsPerPage] = {{2001, 2002, 2003, 2004, 2110},
                                                                {2111, 2112, 2115, 2120, 2121},
                                                                {2122, 2211, 2212, 2213, 2214},
                                                                {2220, 2221, 2222, 2223, 2224},
                                                                {2230, 2231, 2232, 2233, 2234}};
inline constexpr int recentlyPlayedCards = 4;

// The pages under the tab bar, their canvases under the canvas root.
void BuildPages(MainMenu::MenuSelectionTab& tabBar, Platform::Engine::SceneObject& canvasRoot);

}  // namespace TambleEngine::GraphicalInterface::ProfilePagesTemplate
