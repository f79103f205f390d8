// The player's achievements: the definitions from the catalog's
// "ACHIEVEMENT_LIST", the progress and claim state from the player's
// "achievements" record. Progress is the cloud's: an update is reported
// ("UpdateAchievementProgress_JS"), one report in flight at a time and the
// rest queued in order, and the cloud's reply sets the local counters;
// a claim is checked and granted by the cloud. A persistent manager, set
// up on the first Instance access. Main thread only.
#pragma once

#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/ISerializable.h"
#include "foundation/TypeName.h"
#include "platform/engine/SceneObject.h"
#include "progression/Achievement.h"
#include "progression/RewardServices.h"
#include "shell/scenes/ScenePersistentObject.h"

namespace TambleEngine::GraphicalInterface {

class AchievementPopupManager;

class AchievementManager : public ScenePersistentObject {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::AchievementManager>();
  static constexpr const char* badgeEarnedText = "Badge earned!";
  static constexpr const char* claimingText = "Claiming achievement...";

  enum class AchievementType { ALL = 0, REGULAR = 1, DAILY = 2 };
  using Action = std::function<void()>;

  struct AchievementProgressUpdate {
    std::vector<Achievement*> updatedAchievements;
    int change = 0;
    AchievementType type = AchievementType::REGULAR;
    bool instantVisualFeedback = false;
    Action onFinishedDisplayingVisualFeedback;
  };

  // The cloud's side: a progress report answered with the caller's whole
  // "achievements" record, and a claim answered with nothing or the failure.
  class Cloud {
  public:
    virtual ~Cloud() = default;
    virtual void UpdateProgress(const std::vector<int>& ids, int change, std::function<void(const Json&)> onRecord,
                                std::function<void(const std::exception&)> onFailure);
    virtual void Claim(int id, std::function<void(std::exception_ptr)> done);
  };
  // None puts the cloud back.
  static void SetCloud(std::unique_ptr<Cloud> cloud);

  // Where the progress toasts go (the widgets' toast queue, installed by the
  // program): each updated achievement with the change it is about to reach.
  // The stand-in shows nothing.
  class Toasts {
  public:
    virtual ~Toasts() = default;
    virtual void RegisterProgress(const std::vector<const Achievement*>& /*updated*/, int /*change*/) {}
  };
  // None puts the stand-in back.
  static void SetToasts(std::unique_ptr<Toasts> toasts);

  // The achievement manager with its banner, the badge dictionary, the
  // rank manager and the rank-up screen's template, for the persistent host.
  static void AddManagers(Platform::Engine::SceneObject& host);
  // The manager under the persistent host, set up on first access.
  static AchievementManager* Instance();
  // The first access's set-up: the pop-up and the lists from the catalog.
  void SetUp();
  bool IsSetUp() const { return isSetUp; }

  void InitRegularAchievement(int id, int progress, const std::optional<std::string>& completionDate);
  void SetOnlineData(const Json& data);
  const Json& OnlineData() const { return achievementOnlineData; }
  Achievement* GetAchievement(int id);
  std::optional<std::vector<Achievement*>> GetAchievements(AchievementType type);
  std::vector<Achievement>& GetRegularAchievements();
  std::vector<int> GetAchievementIDs() const;
  bool HasClaimable(AchievementType type);
  void UpdateAchievementProgress(const std::vector<int>& ids, int change, bool instantVisualFeedback,
                                 Action onFinishedDisplayingVisualFeedback);
  void ClaimAchievement(int id, RewardServices::VisualFeedback feedback, Action onFinishedDisplayingVisualFeedback);
  void DisplayAchievementPopup(Achievement& achievement, Action callback);
  Action& OnNextAchievementClaimCallback() { return onNextAchievementClaimCallback; }
  // Marked "tutorial" in the catalog: the cloud lets the client report its progress.
  static bool IsTutorialAchievement(int id);

  bool IsUpdatingProgress() const { return updatingProgress; }
  std::size_t QueuedUpdates() const { return progressUpdateQueue.size(); }

  // --- Authored data ---
  Platform::Engine::SceneObject* achievementPopup = nullptr;

private:
  void ShowProgressToasts(const std::vector<Achievement*>& updated, int change);
  void SendNextUpdate();
  void OnUpdateWritten(const AchievementProgressUpdate& update, const Json& record);
  void OnUpdateFailed(const AchievementProgressUpdate& update, const std::exception& failure);
  void OnClaimAnswered(int id, RewardServices::VisualFeedback feedback, Action onFinished, std::exception_ptr failure);
  std::vector<Achievement>* Category(const std::string& name);

  std::vector<std::pair<std::string, std::vector<Achievement>>> achievementList;
  Json achievementOnlineData = Json::object();
  std::optional<Json> dailiesOnlineData;
  std::deque<AchievementProgressUpdate> progressUpdateQueue;
  bool updatingProgress = false;
  AchievementPopupManager* popupManager = nullptr;
  Action onNextAchievementClaimCallback;
  bool isSetUp = false;
};

}  // namespace TambleEngine::GraphicalInterface
