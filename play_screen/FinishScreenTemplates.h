// The five finish screens as the play pages hold them, built by code in the
// game's look: a paper panel over the dimmed level with the level's name
// and creator, three stars, the score with its marks, the run's statistics,
// the coins and rewards, the rank bar and the buttons; the leaderboard
// beside it, the daily levels and their reward tile on the daily screen,
// and the publish choice in the editor.
#pragma once

namespace Platform::Engine {
class SceneObject;
}

namespace TambleEngine::GraphicalInterface {

class FinishScreenTemplates {
public:
  static constexpr const char* standardName = "FinishLevelScreen";
  static constexpr const char* editorName = "FinishLevelScreen_Editor";
  static constexpr const char* publishName = "FinishLevelPublishScreen";
  static constexpr const char* dailyName = "FinishDailyLevelScreen";
  static constexpr const char* storyName = "FinishLevelScreenStory";
  // The score marks light up at these scores.
  static constexpr int scoreMarks[3] = {1000, 5000, 10000};

  // All five under the play page's root, hidden.
  static void AddTo(Platform::Engine::SceneObject& root);
};

}  // namespace TambleEngine::GraphicalInterface
