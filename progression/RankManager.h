// The player's rank and experience within it, from the login until the end
// of the run. Gains are worth what the catalog's "XP_GAIN" says; leaving a
// rank ("RANK_INFO") grants that rank's rewards through the reward
// services, and the rank-up screen shows the last rank-up when a caller
// asks for it. The rank record is the cloud's: every gain is reported for
// the cloud to check and apply, and its reply replaces the local state,
// which is kept only for the display in between. Class-wide; main thread.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "foundation/ISerializable.h"
#include "foundation/TypeName.h"
#include "progression/RewardServices.h"
#include "shell/scenes/ScenePersistentObject.h"

namespace TambleEngine::GraphicalInterface {

class RankManager : public ScenePersistentObject {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::RankManager>();
  // The requirement of a rank the table does not describe.
  static constexpr int missingRequirement = 10000;
  static constexpr const char* defaultInfo = "You got XP!";
  static constexpr const char* rewardCause = "rank";

  class RankState {
  public:
    int rank = 1;
    int XP = 0;
    int nextRankXPRequirement = missingRequirement;
    std::string informationText;

    RankState() = default;
    RankState(int rankValue, int xp, int requirement, std::string info)
        : rank(rankValue), nextRankXPRequirement(requirement), informationText(std::move(info)) {
      SetExp(xp);
    }

    // XP is never above the requirement.
    void SetExp(int value) { XP = std::min(value, nextRankXPRequirement); }
    void AddExp(int value) { SetExp(XP + value); }
    int ExpToNextRank() const { return nextRankXPRequirement - XP; }
    float GetRankProgress() const;
  };

  using Action = std::function<void()>;
  using Reward = RewardServices::Reward;

  // Where the gains are reported: the cloud's "rank" cause of "GrantReward_JS"
  // with the report id; the answer is the cloud's "rank" record.
  class Cloud {
  public:
    virtual ~Cloud() = default;
    virtual void ReportExperience(const std::string& id, std::function<void(const Json& rank)> onRank);
  };

  // None puts the cloud back.
  static void SetCloud(std::unique_ptr<Cloud> cloud);

  // Where the experience toast goes (NotificationManager::RegisterNotification
  // of the widgets, installed by the program); the stand-in shows nothing.
  class Toasts {
  public:
    virtual ~Toasts() = default;
    virtual void RegisterExperience(int /*rank*/, float /*progress*/, const std::string& /*info*/, bool /*showNow*/) {}
  };
  // None puts the stand-in back.
  static void SetToasts(std::unique_ptr<Toasts> toasts);

  static void InitializeFromServer(int rank, int xp, int totalXP);
  // The ranks whose rewards the cloud has granted (the login's "grantedRanks").
  static void SetGrantedRanks(const std::vector<int>& ranks);
  static int GetXPRequirementOfRank(int rank);
  static int MaxRank();
  static RankState& GetCurrentRankState();
  static int TotalXP() { return totalXP; }
  static const std::optional<RankState>& LastLevelUpState() { return lastLevelUpState; }

  // levelKey names the level of a "newLevel" or "oldLevel" gain and the
  // published level of a "publishedLevel" one (none: a trial publish).
  static void AddXP(const std::string& addedXPType, bool displayVisualFeedbackInstant, bool displayNotification,
                    const std::string& levelKey = {});
  static void AwardRankRewards(int rank, bool ignoreStackable);
  static void RetroactiveAwardRankRewards();
  static std::optional<std::vector<Reward>> GetRankReward(int rank);
  static void DisplayLastRankUp(Action callback);
  static Action& OnNextRankUpScreenFinished() { return onNextRankUpScreenFinished; }
  static int GetStandardAssetUnlockRank(const std::string& standardAssetName, int nrRanksToCheck);

  // The cloud's report id of a gain, or none when the gain names nothing
  // the cloud could check. utcDay is today's "yyyy-MM-dd" in UTC.
  static std::optional<std::string> ReportId(const std::string& addedXPType, const std::string& levelKey,
                                             const std::string& utcDay);

  // Forgets everything (tests).
  static void Reset();

private:
  static void OnReceivedXP(const RankState& state, bool displayVisualFeedbackInstant, bool displayNotification,
                           const std::string& reportId);
  static void TakeCloudRank(const Json& rank);
  static void InvokeOnNextRankUpScreenFinished();

  static RankState currentRankState;
  static std::optional<RankState> lastLevelUpState;
  static int totalXP;
  static Json rankData;
  static std::set<int> grantedRanks;
  static Action onNextRankUpScreenFinished;
};

}  // namespace TambleEngine::GraphicalInterface
