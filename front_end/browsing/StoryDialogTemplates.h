// The daily-level and story pop-ups in the game's own look, drawn in code
// and registered under the UI's essential assets: "DailyLevelRewardInfoScreen"
// and "DailyLevelRewardScreen" (three daily cards over the reward tile),
// and "StoryModeChapterFinishScreen" (a banner with the chapter's name over
// its reward). Each carries the "STATE" animator. Main thread only.
#pragma once

namespace TambleEngine::GraphicalInterface::StoryDialogTemplates {

void Register();
void Unregister();

}  // namespace TambleEngine::GraphicalInterface::StoryDialogTemplates
