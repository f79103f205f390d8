// The record of a finished or abandoned run, the kinds of run, the score
// and star rules, and Set, which applies a record to the player's progress
// (beaten levels, coins and level rewards, experience, achievements, the
// play-and-win queue and the daily group) through FinishLevelServices.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "play_screen/FinishLevelServices.h"
#include "shell/pages/BaseMetaData.h"

namespace TambleEngine::Play {
class Project;
namespace Player {
class GameSession;
}
}  // namespace TambleEngine::Play

namespace Platform::UI {
struct Sprite;
}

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
  // RewardManager::Play: the coins of a level's first win and of each new star.
  static constexpr int levelCoinWorth = 5;
  static constexpr int starCoinWorth = 5;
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
    using RankState = FinishLevelServices::RankState;
    using LevelCompletion = FinishLevelServices::LevelCompletion;
    using SpritePtr = std::shared_ptr<const Platform::UI::Sprite>;
    using AvatarReader = std::function<void(SpritePtr)>;

    struct Star {
      bool isCompletedThisRun = false;
      CompletionState completionState = CompletionState::NOTCOMPLETED;
      // Only a star done in an earlier run: a newly completed one is not.
      bool IsCompleted() const { return completionState == CompletionState::COMPLETED; }
    };

    // What the game session tells of a run.
    struct Run {
      bool isBeaten = false;
      int nrCollectables = 0;
      int maxNrCollectables = 0;
      float playTime = 0;
      static Run Of(const Play::Player::GameSession& session);
    };

    FinishData(const Play::Player::GameSession& session, SessionType initialSessionType,
               std::shared_ptr<BaseMetaData> initialMetaData, std::shared_ptr<LevelReward> initialLevelReward,
               std::string initialLevelName, bool didMovePlayerToGoal, int nrFailedRuns);
    FinishData(const Run& run, SessionType initialSessionType, std::shared_ptr<BaseMetaData> initialMetaData,
               std::shared_ptr<LevelReward> initialLevelReward, std::string initialLevelName, bool didMovePlayerToGoal,
               int nrFailedRuns);

    // The event's properties: "stage", "level_name_backend", "level_name",
    // "end_type", "progress", "failure_num", "duration", "stars_num",
    // "fixed_update", "update".
    nlohmann::ordered_json AnalyticsProperties(const Play::Project* currentLevel) const;
    // Logs the performance report and sends the event through the analytics service.
    void SendAnalytics(const std::string& eventName, const Play::Project* currentLevel) const;
    int GetNrStarsThisRun() const;
    int GetNrNewStars() const { return nrNewStars; }
    // metaData's uuid; "" without metadata.
    std::string LevelUUID() const;
    // A run with a uuid outside the editor.
    bool IsOnline() const;
    // The reader runs with the avatar once it is there (at once when it is).
    void GetCreatorAvatarThumbnail(AvatarReader reader);
    void SetCreatorAvatarThumbnail(SpritePtr sprite);
    const SpritePtr& CreatorAvatarThumbnail() const { return creatorAvatarThumbnail; }

    std::string levelName;
    int score = 0;
    int totalCoinsGained = 0;
    int levelOnlyCoinsGained = 0;
    // The coins the cloud paid for the run: nothing until it answered (and
    // when it refused, 0). The screen shows these, not the client's estimate.
    std::optional<int> creditedCoins;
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
    CompletionState levelCompletion = CompletionState::NOTCOMPLETED;
    SessionType sessionType = SessionType::USERLEVEL;
    LevelCompletion finishedLevel;
    // The level's reward as the play screen holds it; after Set, its items
    // without the coin entry that the run's coins took in.
    std::shared_ptr<LevelReward> levelReward;
    std::shared_ptr<BaseMetaData> metaData;
    int nrNewStars = 0;
    bool allStarsCompleted = false;
    bool canBePublished = false;
    std::string creatorName;
    RankState rankStateBeforePlay;
    RankState rankStateAfterPlay;
    bool isDailyLevel = false;
    int prevCompletedDailyLevels = -1;
    int completedDailyLevels = -1;

  private:
    SpritePtr creatorAvatarThumbnail;
    bool hasCreatorAvatar = false;
    std::vector<AvatarReader> fetchedAvatarThumbnailCallback;
  };

  // Applies a record to the player's progress in nine steps and keeps it as
  // the last applied record.
  static void Set(const std::shared_ptr<FinishData>& record);
  // The claim id of a run's level reward: "<uuid>#<stars won this run>".
  static std::string ClaimId(const FinishData& record);
  // Step 7's list: the coin entries of `items` merged into one of `coins`
  // plus theirs, where the last one stood (appended when it stood first or
  // there was none).
  static std::vector<LevelReward::Reward> RewardsToShow(std::vector<LevelReward::Reward> items, int coins,
                                                        const std::string& coinItem);

  static std::shared_ptr<FinishData> finishData;
};

}  // namespace TambleEngine::GraphicalInterface
