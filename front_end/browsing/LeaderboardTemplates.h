// The leaderboard panel in the game's own look, drawn in code: the "You"
// box, four row places with their badges (gold, silver and bronze discs
// and a plain one for any other place), the busy ring, the failure note
// and the dock tab at the screen edge. Main thread only.
#pragma once

#include "platform/engine/SceneObject.h"

namespace TambleEngine::GraphicalInterface::Highscore {
class HighscoreEntryBox;
class LeaderboardHolder;
}  // namespace TambleEngine::GraphicalInterface::Highscore

namespace TambleEngine::GraphicalInterface::Highscore::LeaderboardTemplates {

inline constexpr const char* failureMessage = "Couldn't load the scores.";

// One row: badge, avatar, name and score, 300 x 56 under the parent.
HighscoreEntryBox& BuildEntryBox(Platform::Engine::SceneObject& parent);
// The panel on its own canvas under `parent`, sliding in from the right.
LeaderboardHolder& BuildLeaderboard(Platform::Engine::SceneObject& parent);

}  // namespace TambleEngine::GraphicalInterface::Highscore::LeaderboardTemplates
