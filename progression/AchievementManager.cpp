/*
 * Builds the player's achievements from the catalog, counts progress towards their goals and
 * claims the finished ones through the cloud. The first call of Instance runs SetUp, which fills
 * the lists that the other methods search by id. Progress changes enter a queue and leave it one
 * at a time; a written answer updates the records, may show a pop-up and starts the next update. A
 * claim is marked locally only after the cloud has accepted it. Progress is held twice, in the
 * records and in the online data keyed by id, and the cloud's answers bring the two together.
 */
#include "progression/AchievementManager.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <stdexcept>

#include "foundation/Debug.h"
#include "foundation/ErrorExceptionInterface.h"
#include "online/Analytics.h"
#include "online/NetworkManager.h"
#include "platform/engine/Object.h"
#include "progression/AchievementGraphicDictionary.h"
#include "progression/AchievementPopupManager.h"
#include "progression/CloudCalls.h"
#include "progression/RankManager.h"
#include "progression/RankUpConfirmScreen.h"
#include "platform/ui/Controls.h"
#include "shell/pages/SortingOrderUIManager.h"
#include "progression/Database/CatalogDatabase.h"
#include "progression/Items/MetadataItem.h"
#include "shell/loading/LoadingScreenManager.h"
#include "shell/scenes/ScenePersistent.h"

namespace TambleEngine::GraphicalInterface {
namespace {

constexpr const char* regularCategory = "Regular";
constexpr const char* dailyCategory = "Daily";

// Made on first use and never empty afterwards, since SetCloud puts a default object in place of
// null; callers therefore use the pointer unchecked. ToastSlot keeps the same rule with SetToasts.
std::unique_ptr<AchievementManager::Cloud>& CloudSlot() {
  static std::unique_ptr<AchievementManager::Cloud> cloud = std::make_unique<AchievementManager::Cloud>();
  return cloud;
}

std::unique_ptr<AchievementManager::Toasts>& ToastSlot() {
  static std::unique_ptr<AchievementManager::Toasts> toasts = std::make_unique<AchievementManager::Toasts>();
  return toasts;
}

void Run(const AchievementManager::Action& action) {
  if (action) action();
}

// The message with the inner one nested inside it, as the error dialog shows both.
void ReportNested(const std::string& message, const std::exception_ptr& inner) {
  // The inner exception is thrown again because throw_with_nested attaches whichever exception is
  // being handled at that moment. `inner` must hold an exception derived from std::exception;
  // another type would leave this function uncaught.
  try {
    std::rethrow_exception(inner);
  } catch (const std::exception&) {
    try {
      std::throw_with_nested(std::runtime_error(message));
    } catch (const std::exception& report) {
      ErrorHandler::ErrorExceptionInterface::DoException(report, false);
    }
  }
}

// Local time to the second, without a zone. The text takes 19 characters and a terminator, well
// within the buffer, and can never equal "0", the mark of an unclaimed achievement.
std::string LocalDateTimeNow() {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
  return text;
}

const char* TypeName(Achievement::AchievementType type) {
  return type == Achievement::AchievementType::Regular ? regularCategory : dailyCategory;
}

}  // namespace

void AchievementManager::Cloud::UpdateProgress(const std::vector<int>& ids, int change,
                                               std::function<void(const Json&)> onRecord,
                                               std::function<void(const std::exception&)> onFailure) {
  Progression::CallCloudFunction("UpdateAchievementProgress_JS", Json{{"ids", ids}, {"change", change}},
                                 std::move(onRecord), std::move(onFailure));
}

// `done` gets a null exception pointer on success; OnClaimAnswered takes anything else as a failed
// claim.
void AchievementManager::Cloud::Claim(int id, std::function<void(std::exception_ptr)> done) {
  NetworkManager::ClaimAchievement(id, std::move(done));
}

void AchievementManager::SetCloud(std::unique_ptr<Cloud> cloud) {
  CloudSlot() = cloud ? std::move(cloud) : std::make_unique<Cloud>();
}

// Only creates the objects; the lists are filled later, by the first call of Instance. The banner
// has to be assigned before that call, because SetUp passes it to the pop-up manager once and
// skips the step when there is none.
void AchievementManager::AddManagers(Platform::Engine::SceneObject& host) {
  RankUpConfirmScreen::RegisterTemplate();
  Platform::Engine::SceneObject::Create("RankManager", &host)->AddComponent<RankManager>();
  Platform::Engine::SceneObject::Create("AchievementGraphicDictionary", &host)
      ->AddComponent<AchievementGraphicDictionary>();
  Platform::Engine::SceneObject* object = Platform::Engine::SceneObject::Create("AchievementManager", &host);
  auto& manager = object->AddComponent<AchievementManager>();
  // The banner slides within a canvas of its own, above the pop-ups.
  Platform::UI::Canvas& canvas = Platform::UI::Controls::CreateCanvas(
      "AchievementPopupCanvas", SortingOrderUIManager::popUpScreenSortOrder + 10, object);
  manager.achievementPopup = &AchievementPopupManager::BuildBanner(canvas.GetSceneObject());
}

AchievementManager* AchievementManager::Instance() {
  auto* manager = ScenePersistent::GetSingletonComponent<AchievementManager>();
  if (!manager) {
    Debug::LogError(std::string(className) +
                    ": Instance wasn't found, please make sure there is an instance in the scene from start.");
    return nullptr;
  }
  // Set-up waits for the first use and runs once. The catalog must be loaded by then: without its
  // "ACHIEVEMENT_LIST" item the lists stay empty, and later calls do not try again.
  if (!manager->isSetUp) manager->SetUp();
  return manager;
}

void AchievementManager::SetUp() {
  // Set before anything else, so that a call of Instance made during set-up returns the manager
  // instead of starting set-up a second time.
  isSetUp = true;
  popupManager = &GetSceneObject().AddComponent<AchievementPopupManager>();
  GetSceneObject().SetActive(true);
  // Pointers to achievements handed out by GetAchievement, and those waiting in the update queue,
  // point into these lists and would dangle after a clear.
  achievementList.clear();
  const auto item =
      std::dynamic_pointer_cast<Items::MetadataItem>(Database::CatalogDatabase::GetItemByKey("ACHIEVEMENT_LIST"));
  const Json data = item ? item->CustomData() : Json(nullptr);
  if (data.is_object()) {
    for (const auto& [name, elements] : data.items()) {
      // The list is added before the name is checked, so an unknown category remains as an empty
      // list, which the searches pass over without effect.
      auto& list = achievementList.emplace_back(name, std::vector<Achievement>()).second;
      const bool regular = name == regularCategory;
      if (!regular && name != dailyCategory) {
        Debug::LogError(std::string(className) + ": Unknown achievement category \"" + name +
                        "\". Skipping achievement creation for this category.");
        continue;
      }
      if (!elements.is_array()) continue;
      for (const auto& element : elements) {
        // The constructor throws on a missing or mistyped member. Catching it for each element
        // costs only the broken achievement and keeps the rest of its category.
        try {
          list.emplace_back(element,
                            regular ? Achievement::AchievementType::Regular : Achievement::AchievementType::Daily);
        } catch (const std::exception& broken) {
          Debug::LogError(std::string(className) + ": An achievement of the catalog is broken: " + broken.what());
        }
      }
    }
  }
  for (auto* child : GetSceneObject().GetComponentsInChildren<Platform::Engine::Component>(true))
    child->GetSceneObject().SetActive(true);
  if (achievementPopup) popupManager->Init(*achievementPopup);
  // Every achievement of the catalog gets its badge drawn.
  if (auto* badges = AchievementGraphicDictionary::Find()) badges->AddBadges(*GetAchievements(AchievementType::ALL));
}

// Reads the catalog directly because the built records do not keep the tutorial flag; this also
// works before SetUp has run. The first element with the id decides, and a missing flag means
// false.
bool AchievementManager::IsTutorialAchievement(int id) {
  const auto item =
      std::dynamic_pointer_cast<Items::MetadataItem>(Database::CatalogDatabase::GetItemByKey("ACHIEVEMENT_LIST"));
  const Json data = item ? item->CustomData() : Json(nullptr);
  if (!data.is_object() || !data.contains(regularCategory) || !data[regularCategory].is_array()) return false;
  for (const Json& element : data[regularCategory])
    if (element.is_object() && element.value("id", -1) == id) return element.value("tutorial", false) == true;
  return false;
}

std::vector<Achievement>* AchievementManager::Category(const std::string& name) {
  for (auto& [category, list] : achievementList)
    if (category == name) return &list;
  return nullptr;
}

void AchievementManager::InitRegularAchievement(int id, int progress,
                                                const std::optional<std::string>& completionDate) {
  // An id that is no longer in the catalog is skipped with a warning. The progress is stored
  // uncapped: 12 towards a goal of 10 stays 12 here, and GetText shows it as "10/10".
  Achievement* achievement = GetAchievement(id);
  if (!achievement) return;
  achievement->progress.current = progress;
  // No date reads as claimed, as a record without one always has.
  achievement->progress.completiondate = completionDate.value_or("");
}

void AchievementManager::SetOnlineData(const Json& data) {
  achievementOnlineData = data.is_object() ? data : Json::object();
}

// Searches the lists in catalog order and returns the first match, so an id used in two categories
// gives the earlier one. The pointer leads into the list itself, and changes made through it are
// changes to the manager's record.
Achievement* AchievementManager::GetAchievement(int id) {
  for (auto& [category, list] : achievementList)
    for (Achievement& achievement : list)
      if (achievement.id == id) return &achievement;
  Debug::LogWarning(std::string(className) + ": Tried to retrieve an achievement that does not exist locally!");
  return nullptr;
}

std::optional<std::vector<Achievement*>> AchievementManager::GetAchievements(AchievementType type) {
  std::vector<Achievement*> found;
  // Daily achievements cannot be asked for on their own: the caller gets no value, as distinct
  // from an empty list. They are still included when all types are requested.
  if (type == AchievementType::DAILY) {
    Debug::LogError(std::string(className) + ": Invalid achievement type.");
    return std::nullopt;
  }
  for (auto& [category, list] : achievementList) {
    if (type == AchievementType::REGULAR && category != regularCategory) continue;
    for (Achievement& achievement : list) found.push_back(&achievement);
  }
  return found;
}

std::vector<Achievement>& AchievementManager::GetRegularAchievements() {
  if (auto* list = Category(regularCategory)) return *list;
  // A catalog without regular achievements gets an empty list here, so that there is something to
  // return a reference to.
  return achievementList.emplace_back(regularCategory, std::vector<Achievement>()).second;
}

std::vector<int> AchievementManager::GetAchievementIDs() const {
  std::vector<int> ids;
  for (const auto& [category, list] : achievementList)
    for (const Achievement& achievement : list) ids.push_back(achievement.id);
  return ids;
}

bool AchievementManager::HasClaimable(AchievementType type) {
  const auto achievements = GetAchievements(type);
  if (!achievements) return false;
  // Only Regular achievements can qualify. A Daily one counts as completed as soon as its goal is
  // reached, so the two conditions exclude each other.
  return std::any_of(achievements->begin(), achievements->end(), [](const Achievement* achievement) {
    return achievement->progress.HasReachedGoal() && !achievement->IsCompleted();
  });
}

// Picks the achievements that can still advance, adds the change to their online data at once and
// queues one update for them all. The records themselves change only when the cloud answers.
// Unknown, reached, claimed and Daily ones drop out.
void AchievementManager::UpdateAchievementProgress(const std::vector<int>& ids, int change, bool instantVisualFeedback,
                                                   Action onFinished) {
  if (ids.empty()) return;
  if (onFinished && ids.size() > 1) {
    Debug::LogError(std::string(className) +
                    ": Not allowed to have visual feedback callback when there are more than one achievements being "
                    "updated. Setting callback to null");
    onFinished = nullptr;
  }
  std::vector<Achievement*> updated;
  for (const int id : ids) {
    Achievement* achievement = GetAchievement(id);
    if (!achievement || achievement->progress.HasReachedGoal() || achievement->IsCompleted()) continue;
    if (achievement->type != Achievement::AchievementType::Regular) continue;
    Json& entry = achievementOnlineData[std::to_string(id)];
    // A record without this member gets one, so its progress is counted from nothing.
    if (!entry.is_object()) entry = Json{{"progress", 0}, {"completiondate", "0"}};
    const int progress =
        entry.contains("progress") && entry["progress"].is_number_integer() ? entry["progress"].get<int>() : 0;
    // The sum is not capped at the goal: 4 stored and a change of 3 give 7 even when the goal is
    // 5. The record is capped later, in OnUpdateWritten.
    entry["progress"] = progress + change;
    updated.push_back(achievement);
  }
  // With nothing left to send no answer will come, so the callback runs now; otherwise its caller
  // would wait for ever.
  if (updated.empty()) {
    Run(onFinished);
    return;
  }
  // Has to come before the queueing below, which moves the list away.
  ShowProgressToasts(updated, change);
  progressUpdateQueue.push_back(
      {std::move(updated), change, AchievementType::REGULAR, instantVisualFeedback, std::move(onFinished)});
  // While an update is under way the new one only waits; the answer to the current one sends it.
  // One at a time keeps the answers in order, so an older record cannot overwrite a newer one.
  if (!updatingProgress) SendNextUpdate();
}

void AchievementManager::SetToasts(std::unique_ptr<Toasts> toasts) {
  ToastSlot() = toasts ? std::move(toasts) : std::make_unique<Toasts>();
}

// The progress toast of each updated achievement: what it will reach with this change.
void AchievementManager::ShowProgressToasts(const std::vector<Achievement*>& updated, int change) {
  ToastSlot()->RegisterProgress(std::vector<const Achievement*>(updated.begin(), updated.end()), change);
}

void AchievementManager::SendNextUpdate() {
  if (progressUpdateQueue.empty()) return;
  AchievementProgressUpdate update = std::move(progressUpdateQueue.front());
  progressUpdateQueue.pop_front();
  // Set before the cloud is called, because the answer clears it and might arrive within the call
  // itself.
  updatingProgress = true;
  std::vector<int> ids;
  for (const Achievement* achievement : update.updatedAchievements) ids.push_back(achievement->id);
  // The answer may come after the manager is destroyed; the handle is then empty and the answer is
  // dropped.
  const Platform::Engine::Handle<AchievementManager> self(this);
  // Both callbacks need the update although only one will use it, so they share it. The ids are
  // collected above because `update` is empty after this move.
  auto shared = std::make_shared<AchievementProgressUpdate>(std::move(update));
  CloudSlot()->UpdateProgress(
      ids, shared->change,
      [self, shared](const Json& record) {
        if (self) self->OnUpdateWritten(*shared, record);
      },
      [self, shared](const std::exception& failure) {
        if (self) self->OnUpdateFailed(*shared, failure);
      });
}

void AchievementManager::OnUpdateWritten(const AchievementProgressUpdate& update, const Json& record) {
  bool anyReached = false;
  std::vector<int> shown;
  for (Achievement* achievement : update.updatedAchievements) {
    const std::string key = std::to_string(achievement->id);
    const bool wasReached = achievement->progress.HasReachedGoal();
    // If the answer holds no usable number for this achievement, its present progress stands and
    // it cannot newly reach its goal.
    int cloudProgress = achievement->progress.current;
    if (record.is_object() && record.contains(key) && record[key].is_object()) {
      achievementOnlineData[key] = record[key];
      if (record[key].contains("progress") && record[key]["progress"].is_number_integer())
        cloudProgress = record[key]["progress"].get<int>();
    }
    // The record stops at the goal: 12 from the cloud with a goal of 10 gives 10. The online data
    // above keeps the cloud's own number.
    achievement->progress.current = std::min(achievement->progress.goal, cloudProgress);
    // Only the step from unreached to reached is announced, so an achievement that another queued
    // update has already completed is not shown twice.
    if (wasReached || !achievement->progress.HasReachedGoal()) continue;
    if (std::find(shown.begin(), shown.end(), achievement->id) != shown.end()) continue;
    shown.push_back(achievement->id);
    anyReached = true;
    if (update.instantVisualFeedback) {
      DisplayAchievementPopup(*achievement, update.onFinishedDisplayingVisualFeedback);
    } else {
      RewardServices::Current().RegisterAchievementToShow(*achievement);
      Run(update.onFinishedDisplayingVisualFeedback);
    }
  }
  // A callback is only kept for a single id, so it is handed on once: in the loop when the goal
  // was reached, here when it was not.
  if (!anyReached) Run(update.onFinishedDisplayingVisualFeedback);
  // Cleared after the callbacks, so that a progress change made by one of them joins the queue
  // instead of being sent in between; the next line then takes the queue up.
  updatingProgress = false;
  SendNextUpdate();
}

// The failed update is not queued again. The callback still runs and the flag is cleared, as
// otherwise its caller and every later update would be stuck.
void AchievementManager::OnUpdateFailed(const AchievementProgressUpdate& update, const std::exception& failure) {
  Debug::LogError(failure.what());
  Run(update.onFinishedDisplayingVisualFeedback);
  updatingProgress = false;
  SendNextUpdate();
}

// Reports the claim to analytics, shows the loading screen and asks the cloud; the record is left
// alone until OnClaimAnswered. For an unknown id or a failed claim the error is reported and
// `onFinished` is not run.
void AchievementManager::ClaimAchievement(int id, RewardServices::VisualFeedback feedback, Action onFinished) {
  Achievement* achievement = nullptr;
  for (auto& [category, list] : achievementList) {
    const auto found = std::find_if(list.begin(), list.end(), [id](const Achievement& a) { return a.id == id; });
    if (found == list.end()) continue;
    achievement = &*found;
    break;
  }
  if (!achievement) {
    ReportNested("Couldn't claim achievement.",
                 std::make_exception_ptr(std::runtime_error(std::string(className) +
                                                            ": Tried claiming achievement but couldn't find it.")));
    return;
  }
  Analytics::CustomEvent("achievement_claim", {{"id", id}, {"type", TypeName(achievement->type)}});
  LoadingScreenManager::BeginLoading(claimingText, LoadingScreenManager::LoadingType::POPUPSCREEN, false, 0.0f, true);
  const Platform::Engine::Handle<AchievementManager> self(this);
  CloudSlot()->Claim(id, [self, id, feedback, onFinished](std::exception_ptr failure) {
    if (self) self->OnClaimAnswered(id, feedback, onFinished, failure);
  });
}

void AchievementManager::OnClaimAnswered(int id, RewardServices::VisualFeedback feedback, Action onFinished,
                                         std::exception_ptr failure) {
  // Comes before the outcome is looked at, so that a failed claim ends the loading as well as a
  // granted one.
  LoadingScreenManager::EndLoading(LoadingScreenManager::EndLoadingType::ONLYOVERRIDEABLE);
  if (failure) {
    // The claim is not made: the date stays "0" and the player may try again.
    ReportNested("Something went wrong trying to claim an achievement.", failure);
    return;
  }
  // Looked up again by id, since the request carried no pointer across the wait.
  Achievement* achievement = GetAchievement(id);
  if (!achievement) return;
  const std::string date = LocalDateTimeNow();
  achievement->progress.completiondate = date;
  if (achievement->type == Achievement::AchievementType::Regular) {
    // Only a Regular achievement depends on its date for being claimed. A missing entry is first
    // made with the current progress, so that the date is not stored without it.
    Json& entry = achievementOnlineData[std::to_string(id)];
    if (!entry.is_object()) entry = Json{{"progress", achievement->progress.current}};
    entry["completiondate"] = date;
  }
  // The cloud granted the rewards with the claim; only the local inventory follows.
  for (const auto& reward : achievement->rewards) NetworkManager::AddItemUnsafe(reward.itemKey, reward.amount, {});
  // Taken out and cleared before it runs, so that it fires for one claim only and may itself set a
  // callback for the next claim without losing it.
  const Action next = std::move(onNextAchievementClaimCallback);
  onNextAchievementClaimCallback = nullptr;
  Run(next);
  RewardServices::Current().HandleClaimedAchievementVisuals(*achievement, feedback, std::move(onFinished));
}

void AchievementManager::DisplayAchievementPopup(Achievement& achievement, Action callback) {
  // Before SetUp there is no pop-up manager; the callback then runs at once, so that whoever waits
  // for the pop-up can go on.
  if (!popupManager) {
    Run(callback);
    return;
  }
  popupManager->AchievementPopup(achievement, badgeEarnedText, std::move(callback));
}

}  // namespace TambleEngine::GraphicalInterface
