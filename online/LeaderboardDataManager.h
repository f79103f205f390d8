// The boards of published levels as "HandleScore_JS" keeps them: submitting
// a finished run, a level's top list and the player's own entry. One board
// per level is cached for a quarter of an hour, and requests for a level
// whose top list is on its way wait for that one answer. Main thread only.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "online/AWSLambda.h"
#include "online/CloudFailures.h"
#include "online/MultiTypeDictionary.h"
#include "online/MultiTypeList.h"

namespace TambleEngine::Network {

class LeaderboardDataManager {
public:
  using HighscoreDataTypes = Network::HighscoreDataTypes;
  using Clock = std::chrono::system_clock;

  // One row of a board.
  struct ScoreEntry {
    ScoreEntry() = default;
    explicit ScoreEntry(const MultiTypeDictionary& row);

    std::string UserID;
    std::string UserName;
    std::optional<Clock::time_point> Date;  // not filled
    std::int32_t Score = 0;
    std::int32_t Placement = 0;
    std::int32_t Deaths = 0;
    std::int32_t Stars = 0;
    float Time = 0;
    float CollectiblesPercentage = 0;
    std::string AvatarID;
  };

  // One level's cached board: the other players' rows in reply order and
  // the player's own row apart.
  struct LeaderboardData {
    static constexpr int cacheExpireMinutes = 15;

    LeaderboardData(std::string levelKey, const MultiTypeList& rows);

    bool IsExpired() const;
    bool HasPlayerScore() const { return playerScore.has_value(); }

    std::vector<ScoreEntry> scores;
    std::optional<ScoreEntry> playerScore;
    std::string level;
    Clock::time_point cacheTime;
  };

  // What the board reads of a finished run (FinishLevelManager::FinishData).
  struct FinishRecord {
    std::string levelUUID;
    int score = 0;
    int nrDeaths = 0;
    int nrCollectables = 0;
    int maxNrCollectables = 0;
    float playTime = 0;
    bool didMovePlayerToGoal = false;
    int starsThisRun = 0;
    // False for a level shipped with the game (campaign and introduction
    // levels): the cloud keeps no board for it, so a refused score is no
    // fault to show, and the board is empty.
    bool hasBoard = true;
  };

  using BoardCallback = std::function<void(std::shared_ptr<LeaderboardData>)>;
  using EntryCallback = std::function<void(std::optional<ScoreEntry>)>;

  static constexpr const char* noRecordText = "Tried adding a score without data!";
  static constexpr const char* failedScoreText = "Failed setting player score.";
  static constexpr int moveToGoalScore = 1337;

  // Submits the run unless it is worse than the cached own entry, and gives
  // the level's board (none without a record or after a failure with no
  // cached board).
  static void SetPlayerScore(const FinishRecord* record, BoardCallback callback);
  // The board from the cache while fresh, else fetched; a failed fetch
  // answers an empty board that is not kept. The failure callback is never
  // called.
  static void GetLeaderboard(const std::string& levelKey, BoardCallback callback, FailureCallback failureCallback = {},
                             bool forceRefresh = false);
  static void GetUserScore(const std::string& levelKey, EntryCallback callback);

  // "BaseReferenceName" → "B" everywhere in the key.
  static std::string BoardKey(const std::string& levelKey);
  static std::shared_ptr<LeaderboardData> Cached(const std::string& levelKey);
  // The clock of cacheTime and IsExpired; tests set it.
  static std::function<Clock::time_point()> now;
  static void Reset();

private:
  static void Release(const std::string& levelKey, const std::shared_ptr<LeaderboardData>& board);
  static std::shared_ptr<LeaderboardData> Store(const std::string& levelKey, const MultiTypeList& rows);

  static std::map<std::string, std::shared_ptr<LeaderboardData>> leaderboards;
  static std::map<std::string, std::vector<BoardCallback>> callbackDictionary;
};

}  // namespace TambleEngine::Network
