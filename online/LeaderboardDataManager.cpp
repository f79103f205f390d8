/*
 * Answers board requests from a cache kept per level and sends the rest to NetworkManager: the
 * first caller starts the fetch, and later ones only add their callback to that level's list. A
 * successful reply is stored before the callbacks run, and when it lacks the player's row for a
 * beaten level, a second request looks for that row first. For a finished run the score is sent,
 * and a successful reply replaces the cached board. Boards are shared pointers, so a caller still
 * holding a replaced board keeps the old rows.
 */
#include "online/LeaderboardDataManager.h"

#include <stdexcept>
#include <string>

#include "foundation/Debug.h"
#include "foundation/ErrorExceptionInterface.h"
#include "online/NetworkManager.h"
#include "online/User.h"
#include "online/UserManager.h"

namespace TambleEngine::Network {

std::map<std::string, std::shared_ptr<LeaderboardDataManager::LeaderboardData>> LeaderboardDataManager::leaderboards;
// A non-empty list means that a fetch for the level is out. Release removes the entry, which lets
// the next request start a new fetch.
std::map<std::string, std::vector<LeaderboardDataManager::BoardCallback>> LeaderboardDataManager::callbackDictionary;
std::function<LeaderboardDataManager::Clock::time_point()> LeaderboardDataManager::now = [] { return Clock::now(); };

namespace {

void Report(const char* text, bool quit) {
  ErrorHandler::ErrorExceptionInterface::DoException(std::runtime_error(text), quit);
}

}  // namespace

LeaderboardDataManager::ScoreEntry::ScoreEntry(const MultiTypeDictionary& row)
    : UserID(row.GetString("userID")),
      UserName(row.GetString("username")),
      Score(row.GetInt("score")),
      Placement(row.GetInt("placement")),
      Deaths(row.GetInt("deaths")),
      Stars(row.GetInt("stars")),
      Time(row.GetFloat("time")),
      CollectiblesPercentage(row.GetFloat("collectiblesPercentage")),
      AvatarID(row.GetString("avatarID")) {}

LeaderboardDataManager::LeaderboardData::LeaderboardData(std::string levelKey, const MultiTypeList& rows)
    : level(std::move(levelKey)), cacheTime(now()) {
  const std::string self = NetworkManager::CognitoID();
  for (int i = 0; i < rows.Count(); ++i) {
    ScoreEntry entry(rows.GetDictionary(i));
    // Without an identity no row is taken as the player's, not even one whose user ID is empty
    // too. If several rows match, the last one stays.
    if (!self.empty() && entry.UserID == self) {
      playerScore = std::move(entry);
    } else {
      scores.push_back(std::move(entry));
    }
  }
}

bool LeaderboardDataManager::LeaderboardData::IsExpired() const {
  // Strictly greater, so a board aged exactly 15 minutes still counts as fresh.
  return now() - cacheTime > std::chrono::minutes(cacheExpireMinutes);
}

// Copies the text between the matches and puts one B for each match: in "aBaseReferenceNameb" the
// match is at 1, the search goes on at 1 + 17 = 18, and the result is "aBb".
std::string LeaderboardDataManager::BoardKey(const std::string& levelKey) {
  static constexpr std::string_view base = "BaseReferenceName";
  std::string key;
  std::size_t from = 0;
  for (auto at = levelKey.find(base); at != std::string::npos; at = levelKey.find(base, from)) {
    key.append(levelKey, from, at - from).push_back('B');
    from = at + base.size();
  }
  return key.append(levelKey, from, std::string::npos);
}

std::shared_ptr<LeaderboardDataManager::LeaderboardData> LeaderboardDataManager::Cached(const std::string& levelKey) {
  const auto found = leaderboards.find(levelKey);
  return found == leaderboards.end() ? nullptr : found->second;
}

std::shared_ptr<LeaderboardDataManager::LeaderboardData> LeaderboardDataManager::Store(const std::string& levelKey,
                                                                                       const MultiTypeList& rows) {
  auto board = std::make_shared<LeaderboardData>(levelKey, rows);
  leaderboards[levelKey] = board;
  return board;
}

void LeaderboardDataManager::Release(const std::string& levelKey, const std::shared_ptr<LeaderboardData>& board) {
  // Taken out first: a callback asking for the same level starts a new wait.
  auto waiting = std::move(callbackDictionary[levelKey]);
  callbackDictionary.erase(levelKey);
  // The list can hold empty callbacks, because GetLeaderboard queues those as well to mark the
  // fetch as running.
  for (const auto& callback : waiting)
    if (callback) callback(board);
}

void LeaderboardDataManager::GetLeaderboard(const std::string& levelKey, BoardCallback callback,
                                            FailureCallback /*failureCallback*/, bool forceRefresh) {
  // A forced refresh only skips the cache; if a fetch for the level is already out, the call still
  // joins it below.
  if (const auto board = Cached(levelKey); board && !forceRefresh && !board->IsExpired()) {
    if (callback) callback(board);
    return;
  }
  auto& waiting = callbackDictionary[levelKey];
  // Must be read before the push, which makes the list non-empty in every case.
  const bool fetching = !waiting.empty();
  waiting.push_back(std::move(callback));
  if (fetching) return;
  NetworkManager::GetHighscores(
      levelKey, HighscoreDataTypes::FETCHTOP,
      [levelKey](const std::optional<MultiTypeList>& rows) {
        // A failed fetch answers an empty board that is not cached, so the
        // next request fetches again and nobody waits for ever.
        if (!rows) {
          Release(levelKey, std::make_shared<LeaderboardData>(levelKey, MultiTypeList()));
          return;
        }
        const auto board = Store(levelKey, *rows);
        // The player may have an entry outside the fetched rows, so for a beaten level the waiting
        // callbacks are held back until it has been asked for.
        if (board->HasPlayerScore() || !User::PlayInformation::IsLevelBeaten(levelKey)) {
          Release(levelKey, board);
          return;
        }
        // The board stored above is fresh, so GetUserScore sends its own request instead of going
        // back through GetLeaderboard. It writes the entry into the cached board itself, which is
        // why the argument is not needed here.
        GetUserScore(levelKey, [levelKey](const std::optional<ScoreEntry>&) { Release(levelKey, Cached(levelKey)); });
      },
      {});
}

void LeaderboardDataManager::GetUserScore(const std::string& levelKey, EntryCallback callback) {
  const auto board = Cached(levelKey);
  if (!board || board->IsExpired()) {
    GetLeaderboard(levelKey, [callback](const std::shared_ptr<LeaderboardData>& fetched) {
      if (callback) callback(fetched ? fetched->playerScore : std::nullopt);
    });
    return;
  }
  NetworkManager::GetHighscores(levelKey, HighscoreDataTypes::FETCHUSER,
                                [levelKey, callback](const std::optional<MultiTypeList>& rows) {
                                  std::optional<ScoreEntry> entry;
                                  if (rows && rows->Count() > 0) {
                                    entry.emplace(rows->GetDictionary(0));
                                    // Looked up again, as the cached board may have been replaced
                                    // or cleared while the request was out.
                                    if (const auto cached = Cached(levelKey)) cached->playerScore = entry;
                                  }
                                  if (callback) callback(entry);
                                },
                                {});
}

void LeaderboardDataManager::SetPlayerScore(const FinishRecord* record, BoardCallback callback) {
  if (!record) {
    Report(noRecordText, true);
    if (callback) callback(nullptr);
    return;
  }
  const std::string key = BoardKey(record->levelUUID);
  // Only a strictly lower score is held back: with 500 cached, 499 is not sent but 500 is. The age
  // of the cached board plays no part in this test.
  if (const auto board = Cached(key); board && board->HasPlayerScore() && record->score < board->playerScore->Score) {
    GetLeaderboard(key, std::move(callback));
    return;
  }
  const auto* user = UserManager::User.get();
  // Such a run is entered in the cached board only and is not sent; a level without a board gets
  // an empty one to hold the entry.
  if (record->didMovePlayerToGoal) {
    ScoreEntry entry;
    entry.UserID = NetworkManager::CognitoID();
    entry.UserName = user ? user->GetUserName() : std::string();
    entry.Score = moveToGoalScore;
    entry.Time = record->playTime;
    entry.Placement = moveToGoalScore;
    entry.AvatarID = user ? user->GetCurrentlyEquippedItemWithTags({"Avatar"}).value_or("") : std::string();
    auto board = Cached(key);
    if (!board) board = Store(key, MultiTypeList());
    board->playerScore = std::move(entry);
    if (callback) callback(board);
    return;
  }
  nlohmann::ordered_json request = nlohmann::ordered_json::object();
  request["levelID"] = key;
  request["userID"] = NetworkManager::CognitoID();
  request["score"] = record->score;
  request["deaths"] = record->nrDeaths;
  request["stars"] = record->starsThisRun;
  request["completedTime"] = record->playTime;
  // The divisor is at least 1, so a level without collectables gives 0 / 1 = 0 instead of a
  // division by zero; 3 of 4 gives 0.75.
  request["collectiblesPercentage"] =
      static_cast<float>(record->nrCollectables) / static_cast<float>(std::max(record->maxNrCollectables, 1));
  // Copied because the record belongs to the caller and may be gone when the reply arrives.
  const bool hasBoard = record->hasBoard;
  NetworkManager::AddScore(request, [key, callback, hasBoard](const std::optional<MultiTypeList>& rows) {
    if (!rows && !hasBoard) {
      Debug::LogWarning(
          std::string("LeaderboardDataManager.SetPlayerScore: No board keeps scores of the shipped level ") + key +
          ".");
      if (callback) callback(Store(key, MultiTypeList()));
      return;
    }
    if (!rows) {
      Report(failedScoreText, false);
      if (callback) callback(Cached(key));
      return;
    }
    const auto board = Store(key, *rows);
    if (callback) callback(board);
  });
}

// Waiting callbacks are dropped without being called. A reply that arrives later finds nobody to
// answer but can still store its board.
void LeaderboardDataManager::Reset() {
  leaderboards.clear();
  callbackDictionary.clear();
  now = [] { return Clock::now(); };
}

}  // namespace TambleEngine::Network
