// The run's performance on a finish screen: the statistics block (play
// time, deaths, collectables), the three stars and the score counted up.
// HandlePerformance gives the start state, HandleStarWithCurrency and
// ShowScoreCo are the steps the screen's showing sequence runs, and
// FinishAnimationInstantly the final state. Neither the count-up nor a
// score-show object ever shows more than the run's score. Main thread only.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Label.h"
#include "play_screen/FinishLevelManager.h"
#include "widgets/ShowObject.h"

namespace TambleEngine::GraphicalInterface {

class FinishLevelPerformanceDisplay final : public Platform::Engine::Component {
public:
  using FinishData = FinishLevelManager::FinishData;

  static constexpr float scoreStepTime = 0.005f;
  static constexpr int scoreTickDivisor = 50;
  static constexpr int firstPopThreshold = 200;

  struct StarDisplayer {
    Platform::Engine::Handle<ShowObject> showObject;
    // This star's coin burst has played in this showing.
    bool hasShown = false;
  };

  // "mm:ss" of a play time: rounded to whole seconds first, so that 59.7 s
  // reads "01:00", never "00:60".
  static std::string FormatPlayTime(float seconds);
  // The values the count-up shows for a score, one per step, ending on it.
  static std::vector<int> ScoreSteps(int score);

  void HandlePerformance(const FinishData& record, bool showScore);
  // True for a newly completed star (also when no coins were gained).
  bool HandleStarWithCurrency(const FinishData& record, int starIndex, int& currency);
  Platform::Engine::Routine ShowScoreCo(int score);
  void FinishAnimationInstantly(const FinishData& record);
  void Clear();

  bool DisplayScore() const { return displayScore; }

  // --- Authored data ---
  Platform::Engine::Handle<ShowObject> sessionStatsShow;
  Platform::Engine::Handle<ShowObject> scoreShow;
  std::vector<Platform::Engine::Handle<ShowObject>> scoreShowObjectList;
  Platform::Engine::Handle<Platform::UI::Label> timeText;
  Platform::Engine::Handle<Platform::UI::Label> nrDeathText;
  Platform::Engine::Handle<Platform::UI::Label> nrCollectableText;
  Platform::Engine::Handle<Platform::UI::Label> textScore;
  std::array<StarDisplayer, 3> starObjects{};

private:
  void SetStarStartState(const FinishData& record);
  // Switches on the score-show objects whose threshold the shown score has reached.
  void ShowReachedScoreObjects(int shown);
  void SetScoreText(int shown);

  bool displayScore = false;
};

}  // namespace TambleEngine::GraphicalInterface
