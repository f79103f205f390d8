// NetworkManager's leaderboard and contest operations. The cloud checks
// every score, vote and submission under the caller's identity; the client
// only asks and keeps what the cloud took.
#include <stdexcept>

#include "foundation/Debug.h"
#include "online/AWSLambda.h"
#include "online/GetLevelManager.h"
#include "online/NetworkManager.h"
#include "online/User.h"
#include "online/UserManager.h"

using TambleEngine::Network::AWSLambda;
using TambleEngine::Network::FailureCallback;
using TambleEngine::Network::HighscoreDataTypes;
using TambleEngine::Network::UserManager;
using Json = nlohmann::ordered_json;

namespace {

AWSLambda* Lambda() { return NetworkManager::aws ? NetworkManager::aws->Lambda() : nullptr; }

// Shared by AddScore and GetHighscores, which differ in the type and the payload. The callback
// must be ready for an empty optional, which is also what it gets, before this call returns, when
// there is no cloud.
void HandleScore(HighscoreDataTypes type, Json payload, const NetworkManager::ScoreRows& callback) {
  auto* lambda = Lambda();
  if (!lambda) {
    // Answered like a function error: the callers' failure rules apply.
    TambleEngine::Debug::LogError("NetworkManager.HandleScore: the cloud is not ready.");
    if (callback) callback(std::nullopt);
    return;
  }
  lambda->HandleScore(type, std::move(payload), [callback](std::optional<MultiTypeList> rows) {
    if (callback) callback(rows);
  });
}

void CallOrFail(const char* operation, const std::string& function, const Json& payload,
                const std::function<void()>& callback, const FailureCallback& failureCallback) {
  auto* lambda = Lambda();
  if (!lambda) {
    // The exception lives on this stack frame, so failureCallback may use the reference during the
    // call but must not keep it.
    const std::runtime_error failure(std::string("NetworkManager.") + operation + ": the cloud is not ready.");
    if (failureCallback) failureCallback(failure);
    return;
  }
  lambda->CallFunction(function, payload, callback, failureCallback);
}

// Points into the current user's data without owning it, and is null when there is no user or no
// vote store. Fetch it again in each callback instead of holding it, since the user may have
// changed by then.
TambleEngine::Network::User::PlayInformation::EventVotes* Votes() {
  if (!UserManager::User) return nullptr;
  return UserManager::User->PlayInfo().eventVotes.get();
}

}  // namespace

void NetworkManager::AddScore(const Json& request, ScoreRows callback) {
  HandleScore(HighscoreDataTypes::ADD, request, callback);
}

void NetworkManager::GetHighscores(const std::string& levelKey, HighscoreDataTypes type, ScoreRows callback,
                                   FailureCallback /*failureCallback*/) {
  Json payload = Json::object();
  payload["levelID"] = levelKey;
  HandleScore(type, std::move(payload), callback);
}

void NetworkManager::VoteOnEventLevel(const std::string& levelKey, int contestId, int score1, int score2, int score3,
                                      std::function<void()> callback, FailureCallback failureCallback) {
  auto* votes = Votes();
  // Decided here, before the call is queued, from the votes known locally. A first vote sends
  // update as false; once its success handler has stored the scores, a second vote on the same
  // level and contest finds them and sends true.
  const bool update = votes && votes->Item(levelKey, contestId).has_value();
  Json payload = Json::object();
  payload["uuid"] = levelKey;
  payload["score1"] = score1;
  payload["score2"] = score2;
  payload["score3"] = score3;
  payload["update"] = update;
  // The payload is already complete, so a queued vote is sent with the values it had when the
  // player voted. The callbacks are moved in because the request may outlive this call.
  TriggerOrQueueCall([levelKey, contestId, score1, score2, score3, payload, callback = std::move(callback),
                      failureCallback = std::move(failureCallback)] {
    CallOrFail(
        "VoteOnEventLevel", "EventVote_JS", payload,
        [levelKey, contestId, score1, score2, score3, callback] {
          // The vote is recorded once the cloud has accepted it, so a failed call leaves
          // HasVotedOnLevel as it was. The caller's callback comes after that and can already see
          // the new vote.
          if (auto* stored = Votes()) stored->SetItem(levelKey, contestId, {score1, score2, score3});
          if (callback) callback();
        },
        failureCallback);
  });
}

// Answers from the local record without asking the cloud; with no user or no vote store the answer
// is false.
bool NetworkManager::HasVotedOnLevel(const std::string& levelKey, int contestId) {
  const auto* votes = Votes();
  return votes && votes->Item(levelKey, contestId).has_value();
}

void NetworkManager::SubmitToEvent(const std::string& levelKey, int contestId, std::function<void()> callback,
                                   FailureCallback failureCallback) {
  TriggerOrQueueCall(
      [levelKey, contestId, callback = std::move(callback), failureCallback = std::move(failureCallback)] {
        Json payload = Json::object();
        payload["uuid"] = levelKey;
        payload["eventID"] = contestId;
        CallOrFail("SubmitToEvent", "SubmitToEvent_JS", payload, callback, failureCallback);
      });
}

void NetworkManager::GetEventEndData(int contestId, std::function<void(const EventEndData&)> callback,
                                     FailureCallback failureCallback) {
  TriggerOrQueueCall([contestId, callback = std::move(callback), failureCallback = std::move(failureCallback)] {
    auto* lambda = Lambda();
    if (!lambda) {
      if (failureCallback)
        failureCallback(std::runtime_error("NetworkManager.GetEventEndData: the cloud is not ready."));
      return;
    }
    // The braces make a JSON object, because nlohmann reads a list of pairs led by strings as keys
    // and values: contest 7 becomes {"eventID":7}.
    lambda->GetEventEndData(
        Json{{"eventID", contestId}},
        [callback](const std::map<std::string, std::vector<AWSLambda::Row>>& results) {
          EventEndData data;
          // Each named group keeps its name and has its rows converted. With no groups the
          // callback still runs and receives empty data.
          for (const auto& [name, rows] : results)
            data[name] = TambleEngine::Network::GetLevelManager::ConvertRows(rows);
          if (callback) callback(data);
        },
        failureCallback);
  });
}
