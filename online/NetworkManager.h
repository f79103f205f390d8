// The one door between the game and the cloud. Operations issued before
// the player's identity is known wait in the call buffer and run in issue
// order as soon as the services are set up; afterwards they run at once.
// Main thread only.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <exception>
#include <utility>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "online/AWSManager.h"
#include "online/AWSS3.h"
#include "online/CloudFailures.h"
#include "online/AWSLambda.h"
#include "online/FacebookManager.h"
#include "online/MultiTypeList.h"
#include "online/MultiTypeDictionary.h"
#include "online/MultiTypeValue.h"
#include "platform/engine/Routine.h"

namespace TambleEngine::Edit {
class Project;
}
namespace TambleEngine {
class LevelMetaData;
}

class NetworkManager {
public:
  static constexpr double startUpTimeoutMilliseconds = 30000.0;
  // The alias under which every cloud function is called.
  static constexpr const char* VersionQualifier = "PROD";
  enum class LoginMethod { Unauth = 0, Facebook = 1, Google = 2 };

  static std::unique_ptr<AWSManager> aws;
  static std::unique_ptr<FacebookManager> fb;
  static bool IsInitialized;
  static std::optional<std::vector<std::function<void()>>> preSetupCallBuffer;

  // The start-up routine: logs in and ends once the services are set up.
  // After 30 s without an identity it reports one fatal error and goes on
  // waiting. Time is the engine clock's real time.
  static Platform::Engine::Routine InitIE();
  static void SetUpAWSServices(const Platform::Cloud::Credentials& credentials);
  static void TriggerOrQueueCall(std::function<void()> action);
  static void InvokeCallBuffer();
  // The player's identity id once the services are set up; else empty.
  static std::string CognitoID();

  // Signs in: Unauth and Facebook both sign in the guest identity; Google
  // does nothing. Throws when there is no identity wrapper.
  static void Login(LoginMethod method, std::function<void(const std::string&)> callback);
  static void UpdateDataset(const std::string& dataset, std::pair<std::string, std::string> keyValuePair);
  static void GetDataset(const std::string& dataset,
                         std::function<void(const std::map<std::string, std::string>&)> callback);
  static void WipeDatasets();
  // Writes {key: the value's plain form} into the player's user table item.
  static void UpdateUserValues(const std::string& key, const MultiTypeValue& value, std::function<void()> callback,
                               TambleEngine::Network::FailureCallback failureCallback);
  static void GetOtherUsersData(const std::vector<std::string>& attributeNames, const std::set<std::string>& userIds,
                                std::function<void(std::map<std::string, MultiTypeValue>)> callback,
                                TambleEngine::Network::FailureCallback failureCallback);

  // --- Login, account and name (NetworkManagerLogin.cpp) ---
  // The cloud login: the reply is handed on once the catalog it announces is
  // in place (downloaded first when its version differs from the cached one).
  static void LoginUserToBackend(std::function<void(const MultiTypeDictionary&)> callback,
                                 std::function<void(const std::string&)> failureCallback);
  // Buffered: asks whether to remove the online levels when the player has
  // published any; the callback gets whether the cloud deleted the account.
  static void DeleteUser(const std::string& userId, std::function<void(bool)> callback);
  // A failure is only logged.
  static void SetUsername(const std::string& name);
  // The login reply's "catalogVersion" as the catalog compares it: without
  // surrounding double quotes, upper case.
  static std::string NormalizeCatalogVersion(const std::string& announced);

  // --- Storage transfers and the shared level file (NetworkManagerTransfers.cpp) ---
  using UploadSuccess = std::function<void(const std::string& levelKey, const std::string& levelName,
                                           const std::string& thumbnailAddress)>;

  // Uploads the log under "logs/<identity>/<name>", private, prioritised,
  // without a dialog on failure; the callback gets the address, or none.
  static void UploadLogFile(std::vector<std::uint8_t> bytes, const std::string& fileName,
                            std::function<void(const std::optional<std::string>&)> callback,
                            std::function<void(float)> progressCallback);
  // Buffered; the request is made at issue on the configured bucket.
  // verifyContent: the MD5 is that of the file's bytes (see DownloadRequest).
  static void DownloadObject(const std::string& bucket, const std::string& objectKey, const std::string& localPath,
                             TambleEngine::Network::AWSS3::DownloadRequest::DownloadCallback callback,
                             std::optional<std::string> md5, bool prioritize, std::function<void(float)> progress,
                             TambleEngine::Network::FailureCallback failureCallback, bool popupOnFailure, int attempts,
                             bool verifyContent = false);
  // Buffered: "UnPublish_JS" with {"uuid", "creator"}.
  static void RemoveLevel(const std::string& levelKey, std::function<void()> callback,
                          TambleEngine::Network::FailureCallback failureCallback);
  // Serialises, packs and compresses the project on separate frames, then
  // uploads the thumbnail and the level and asks the cloud to moderate it.
  // The progress callback is not used: progress goes to the loading screen.
  static Platform::Engine::Routine StartLevelUploadIE(UploadSuccess callback,
                                                      TambleEngine::Network::FailureCallback failureCallback,
                                                      std::shared_ptr<TambleEngine::Edit::Project> project,
                                                      std::function<void(float)> progressCallback);
  static void HandleUploadFailCallback(const std::exception& exception,
                                       const TambleEngine::Network::FailureCallback& failureCallback);
  // The publisher's user name written into the level's metadata; unset, the
  // user record's name (empty: "You").
  static std::function<std::string()> usernameSource;

  // --- Items, mailbox, likes, plays and wins (NetworkManagerItems.cpp) ---
  // What owning and earning changes is decided by the cloud: the local
  // inventory shows an optimistic add at once and takes the cloud's amounts
  // when it answers.
  using ItemAmounts = std::vector<std::pair<std::string, long long>>;
  using ClaimCallback = std::function<void(std::exception_ptr failure)>;

  // Buffered: the local half of a grant (the add, its special effects); no
  // cloud write. An empty key runs the failure action instead.
  static void AddItemUnsafe(const std::string& itemKey, long long amount, std::function<void()> failureAction);
  // Buffered: "GrantReward_JS" {"cause", "id"}. The optimistic adds are made
  // locally at issue and taken back when the cloud refuses or fails.
  static void GrantReward(const std::string& cause, const std::string& id,
                          std::function<void(const ItemAmounts& granted)> callback,
                          TambleEngine::Network::FailureCallback failureCallback, ItemAmounts optimistic = {});
  // GrantReward whose callback also gets the cloud's whole reply (a cause's
  // own record, such as "dailyLevels").
  static void GrantRewardWithReply(
      const std::string& cause, const std::string& id,
      std::function<void(const ItemAmounts& granted, const nlohmann::ordered_json& reply)> callback,
      TambleEngine::Network::FailureCallback failureCallback, ItemAmounts optimistic = {});
  // Buffered: "BuyItem_JS" with the first cost's currency; the cloud prices it.
  static void BuyItem(const std::string& itemKey, const ItemAmounts& costs, std::function<void()> callback,
                      TambleEngine::Network::FailureCallback failureCallback);
  // The message objects of the player's "mailbox" (MailboxMessage::SetData reads each).
  static void GetMessages(std::function<void(std::vector<nlohmann::ordered_json>)> callback,
                          TambleEngine::Network::FailureCallback failureCallback);
  // A redeemed message answers an empty list and sends nothing; else the
  // cloud grants the message's rewards by its "ID".
  static void ClaimMessageRewards(const nlohmann::ordered_json& message,
                                  std::function<void(const ItemAmounts& granted)> callback,
                                  TambleEngine::Network::FailureCallback failureCallback);
  // Buffered: "ReadMessage_JS" and "DeleteMessage_JS" {"id"} on the caller's
  // own message; the client never writes "mailbox" itself.
  static void ReadMessage(const std::string& messageId, std::function<void()> callback,
                          TambleEngine::Network::FailureCallback failureCallback);
  static void DeleteMessage(const std::string& messageId, std::function<void()> callback,
                            TambleEngine::Network::FailureCallback failureCallback);
  static void HandleSpecificAddedItems(const std::string& itemKey);
  // Forgets the optimistic adds of the grants still unanswered (Reset).
  static void ForgetPendingGrants();
  // Buffered: null when claimed, else "Failed claming achievement!" or the failure.
  static void ClaimAchievement(int achievementId, ClaimCallback callback);

  // Buffered; the body is made at issue: {"uuid", "like"} to the like queue.
  static void LikeLevel(const std::string& levelKey, bool like);
  // Buffered: {"uuid", "playNotWin"} to the play-and-win queue, never for
  // the player's own levels; nothing at all unless plays are counted. The
  // finish record and the high-score flag are not used.
  static void RegisterPlayOrWin(const std::string& levelKey, bool playNotWin,
                                const nlohmann::ordered_json& finishRecord, bool registerHighScore);
  // False in test-automation, editor and development builds (tests may set it).
  static bool countsPlays;
  // Buffered: "StartPlay_JS" {"levelID"}: the cloud registers the start of a
  // play, against which the win's grants, experience and score are
  // honoured; every play of a level for keeps opens one. A refusal (a level
  // the cloud does not list) is only logged: the play goes on unpaid.
  static void StartPlaySession(const std::string& levelKey);
  // The play's end: a defeat is told to the cloud ("EndPlay_JS" {"levelID",
  // "won": false}, buffered), a win by what it earns.
  static void FinishPlaySession(const std::string& levelKey, bool won);
  // A play for keeps started and not finished yet: runs that simulate with a
  // fixed frame time pace themselves to the clock meanwhile, so that the
  // cloud sees the play last as long as its game time says.
  static bool PlaySessionRunning() { return playSessionRunning; }
  static bool playSessionRunning;

  // --- Level lists (NetworkManagerLevelLists.cpp) ---
  // Buffered: "GetLevelList_JS" with the filter; the reply's rows as text
  // maps. A failure whose text holds "Unhandled" is tried again while
  // retries are left, each logged with the tries left.
  static void GetLevelList(std::function<void(const std::vector<std::map<std::string, std::string>>&)> callback,
                           const nlohmann::ordered_json& filter, TambleEngine::Network::FailureCallback failureCallback,
                           int retriesLeft);
  // Direct: "ReportLevel_JS" with the report document; a failure is only
  // logged. The cloud takes the level, the reason and the caller from it.
  static void ReportLevel(const TambleEngine::LevelMetaData& level, const std::string& reason);
  static nlohmann::ordered_json ReportDocument(const TambleEngine::LevelMetaData& level, const std::string& reason,
                                               std::chrono::system_clock::time_point now);

  // --- Leaderboards and contests (NetworkManagerScores.cpp) ---
  using ScoreRows = std::function<void(const std::optional<MultiTypeList>&)>;
  using EventEndData = std::map<std::string, std::vector<std::shared_ptr<TambleEngine::LevelMetaData>>>;

  // Direct: "HandleScore_JS" with the request and "type" "ADD"; the reply's
  // rows, or none when the function or the request fails.
  static void AddScore(const nlohmann::ordered_json& request, ScoreRows callback);
  // Direct: "HandleScore_JS" {"levelID", "type"}; as AddScore. The failure
  // callback is never called.
  static void GetHighscores(const std::string& levelKey, TambleEngine::Network::HighscoreDataTypes type,
                            ScoreRows callback, TambleEngine::Network::FailureCallback failureCallback);
  // Buffered: "EventVote_JS" {"uuid", "score1", "score2", "score3",
  // "update"} with the absolute scores; "update" says whether a vote of this
  // level and contest is stored. The cloud keeps the differences itself, and
  // the vote is stored locally once the cloud has taken it.
  static void VoteOnEventLevel(const std::string& levelKey, int contestId, int score1, int score2, int score3,
                               std::function<void()> callback, TambleEngine::Network::FailureCallback failureCallback);
  // Local: whether a vote of this level in this contest is stored.
  static bool HasVotedOnLevel(const std::string& levelKey, int contestId);
  // Buffered: "SubmitToEvent_JS" {"uuid", "eventID"}.
  static void SubmitToEvent(const std::string& levelKey, int contestId, std::function<void()> callback,
                            TambleEngine::Network::FailureCallback failureCallback);
  // Buffered: "GetEventEndData_JS" {"eventID"}: the winners of each category
  // ("score1Winner", ...) and the caller's entries ("userScores").
  static void GetEventEndData(int contestId, std::function<void(const EventEndData&)> callback,
                              TambleEngine::Network::FailureCallback failureCallback);

  // What InitIE makes: the AWS manager and the sign-in SDK behind fb.
  static void SetFactories(AWSManager::Factory awsFactory, FacebookManager::SdkFactory sdkFactory);
  // Back to the state before start-up (tests).
  static void Reset();

private:
  static void CallMessageFunction(const std::string& functionName, const std::string& messageId,
                                  std::function<void()> callback,
                                  TambleEngine::Network::FailureCallback failureCallback);
  static std::string identityId_;
};
