// The record of a finished or abandoned run and the kinds of run. The
// progression layer does the bookkeeping of a record (Set, through the play
// page's services); until it lands the record is filled here from the game
// session alone: won gives star 1, half the collectables or more star 2,
// all of them star 3 (both always with no collectables), the score, no
// coins, and the "Gameplay" stopwatch as the play time.
#pragma once

#include <array>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "shell/pages/BaseMetaData.h"

namespace TambleEngine::Play {
class Project;
namespace Player {
class GameSession;
}
}  // namespace TambleEngine::Play

namespace TambleEngine::GraphicalInterface {

class FinishLevelManager {
public:
  enum class CompletionState { NOTCOMPLETED = 0, COMPLETED = 1, NEWLYCOMPLETED = 2 };
  enum class SessionType { EDITOR = 0, USERLEVEL = 1, CAMPAIGN = 2 };

  static constexpr const char* gameplayStopwatch = "Gameplay";
  static constexpr int DEATHBONUS = 2500;
  static constexpr int DEATHPENALTY = 125;
  static constexpr int TIMEFACTOR = 7500;
  static constexpr int COLLECTABLEBONUS = 5000;
  static constexpr std::array<float, 3> perStarIncreaseFactor = {1.0F, 0.5F, 1.5F};
  // The shortest play time the score counts, so that 0 s scores finitely.
  static constexpr float minScoredPlayTime = 0.02F;

  // (3 × stars) × (death term + 5000 × collectable value + 7500 / √time),
  // in single precision as the leaderboards store it.
  static int CalculateScore(int nrStars, int nrDeaths, int collectableValue, float playTime);
  // Whether the run meets the conditions of stars 1, 2 and 3: the win, at
  // least half the collectable value, all of it; no collectables meet both.
  static std::array<bool, 3> StarConditions(bool isBeaten, int nrCollectables, int maxNrCollectables);

  class FinishData {
  public:
    // RankManager::RankState: the player's rank and experience.
    struct RankState {
      int rank = 1;
      int XP = 0;
    };

    struct Star {
      bool isCompletedThisRun = false;
      CompletionState completionState = CompletionState::NOTCOMPLETED;
    };

    FinishData(const Play::Player::GameSession& session, SessionType initialSessionType,
               std::shared_ptr<BaseMetaData> initialMetaData, std::shared_ptr<LevelReward> initialLevelReward,
               std::string initialLevelName, bool didMovePlayerToGoal, int nrFailedRuns);

    // The event's properties: "stage", "level_name", "level_name_backend",
    // "end_type", "progress", "failure_num", "duration", "stars_num".
    nlohmann::ordered_json AnalyticsProperties(const Play::Project* currentLevel) const;
    // Logs the run's report and sends the event through the analytics service.
    void SendAnalytics(const std::string& eventName, const Play::Project* currentLevel) const;
    int StarCount() const;

    std::string levelName;
    int score = 0;
    int totalCoinsGained = 0;
    int levelOnlyCoinsGained = 0;
    int nrDeaths = 0;
    int nrCollectables = 0;
    int maxNrCollectables = 0;
    int nrFailedRuns = 0;
    float playTime = 0;
    bool isBeatenPreviously = false;
    bool isBeaten = false;
    bool isOwnLevel = false;
    bool didMovePlayerToGoal = false;
    std::array<Star, 3> stars{};
    SessionType sessionType = SessionType::USERLEVEL;
    std::shared_ptr<LevelReward> levelReward;
    std::shared_ptr<BaseMetaData> metaData;
    int nrNewStars = 0;
    bool allStarsCompleted = false;
    bool canBePublished = false;
    std::string creatorName;
    RankState rankStateBeforePlay;
    RankState rankStateAfterPlay;
    bool isDailyLevel = false;
    int prevCompletedDailyLevels = 0;
    int completedDailyLevels = 0;
  };
};

}  // namespace TambleEngine::GraphicalInterface
