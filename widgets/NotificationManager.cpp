/*
 * Collects notifications in one waiting list per type and shows them in batches. ShowOfType puts a
 * list on notificationTypeQueue, and ShowNextTypeQueued gives each toast of the front list an open
 * spot and an idle graphic. When a toast ends, its finished action reaches OnFinishedNotification,
 * which frees the spot; in automatic mode the last spot freed calls ShowNextTypeQueued again, so
 * the queue keeps itself going. Batch counts the toasts still outstanding and so decides when the
 * list's finished action runs. Static calls that need the manager find it through Instance and do
 * without it when there is none.
 */
#include "widgets/NotificationManager.h"

#include <algorithm>
#include <array>
#include <utility>

#include "foundation/Debug.h"
#include "shell/scenes/ScenePersistent.h"
#include "shell/pages/SortingOrderUIManager.h"
#include "widgets/ExpChangedNotification.h"
#include "widgets/NotificationGraphic.h"

namespace TambleEngine::GraphicalInterface {
namespace {

using Platform::Engine::Handle;

// Holds a handle, not a pointer, so Instance can tell when the manager has been destroyed and look
// it up again.
Handle<NotificationManager>& FoundInstance() {
  static Handle<NotificationManager> instance;
  return instance;
}

// Scene changes and ClearRegisteredNotifications walk this array, so a new type must be added here
// or its list is left uncleared. DUMMYEND is left out because it is not a type that waits.
constexpr std::array<BaseNotification::NotificationType, 2> allTypes{
    BaseNotification::NotificationType::DAILYACHIEVEMENT, BaseNotification::NotificationType::EXP};

const char* TypeName(BaseNotification::NotificationType type) {
  switch (type) {
    case BaseNotification::NotificationType::DAILYACHIEVEMENT: return "DAILYACHIEVEMENT";
    case BaseNotification::NotificationType::EXP: return "EXP";
    case BaseNotification::NotificationType::DUMMYEND: break;
  }
  return "DUMMYEND";
}

}  // namespace

// --- The records ---

void NotificationManager::NotificationArray::InvokeOnFinished() {
  // Taken out before it runs, so an action that adds another one to this list neither loses it nor
  // runs twice.
  const CombinedAction<> action = std::exchange(onFinishedShowing, {});
  action.Invoke();
}

// The index is not checked, so callers keep it below Length(), and they test the result for null.
NotificationGraphic* NotificationManager::GraphicNotificationArray::operator[](int index) const {
  return graphicsNotifications[static_cast<std::size_t>(index)].Get();
}

// Shifting both edges down by min.y + max.y turns them into -max.y and -min.y, so the height is
// kept. A spot from 0.03 to 0.15 shifts by 0.18 and hides at -0.15 to -0.03. A higher spot also
// hides further down, so its toast travels further in the same slide time.
void NotificationManager::GraphicSpot::Init() {
  open = true;
  if (!rectTransform) return;
  const Platform::UI::Vector2 min = rectTransform->AnchorMin();
  const Platform::UI::Vector2 max = rectTransform->AnchorMax();
  goAnchors = {min, max};
  const float down = min.y + max.y;
  closeAnchors = {{min.x, min.y - down}, {max.x, max.y - down}};
}

// Reports only the change from taken to open, so freeing a spot twice cannot run the all-open
// action twice.
bool NotificationManager::GraphicSpot::Free() {
  if (open) return false;
  open = true;
  return true;
}

void NotificationManager::MoveSpotManager::Init() {
  for (const auto& spot : moveSpots) spot->Init();
}

int NotificationManager::MoveSpotManager::NumberClosedSpots() const {
  return static_cast<int>(std::count_if(moveSpots.begin(), moveSpots.end(), [](const auto& s) { return !s->Open(); }));
}

// The spot is taken before it is returned, so a caller that ends up not using it must free it.
// Order in the vector decides which spot fills first.
NotificationManager::GraphicSpot* NotificationManager::MoveSpotManager::GetOpenSpot() {
  for (const auto& spot : moveSpots) {
    if (!spot->Open()) continue;
    spot->Occupy();
    return spot.get();
  }
  return nullptr;
}

// With three spots taken, the first two calls leave 2 and 1 closed and do nothing more; the third
// leaves 0 and runs the action.
void NotificationManager::MoveSpotManager::OnFree(GraphicSpot& spot) {
  if (spot.Free() && NumberClosedSpots() == 0) onAllSpotsOpen();
}

// --- The manager ---

void NotificationManager::LogError(const std::string& sentence) { Debug::LogError(std::string(className) + sentence); }

NotificationManager* NotificationManager::Instance() {
  Handle<NotificationManager>& instance = FoundInstance();
  // A manager found once is kept; a failed search is not remembered, so the next call searches
  // again.
  if (!instance) instance = ScenePersistent::GetSingletonComponent<NotificationManager>();
  if (!instance) {
    Debug::LogError(std::string(shortName) +
                    ": Instance wasn't found, please make sure there is an instance in the scene from start.");
  }
  return instance.Get();
}

void NotificationManager::ResetForTests() { FoundInstance() = {}; }

void NotificationManager::Init() {
  ScenePersistentObject::Init();
  if (canvasHolder) canvasHolder->SetSortingOrder(SortingOrderUIManager::notificationManagerSortOrder);
  if (graphicObjectHolder) graphicObjectHolder->GetSceneObject().SetActive(false);
  moveSpotManager.Init();
  // Without automatic mode a freed screen starts nothing, and the next batch waits for a show
  // request.
  moveSpotManager.SetOnAllSpotsOpen([self = Handle<NotificationManager>(this)] {
    if (self && self->playNotificationInstant) self->ShowNextTypeQueued();
  });
}

void NotificationManager::OnSceneUnloaded() {
  ScenePersistentObject::OnSceneUnloaded();
  // The lists are emptied first: ending the toasts frees their spots, which in automatic mode
  // turns to the next queued type, and that must find nothing left to show.
  for (NotificationType type : allTypes) WaitingList(type)->Clear();
  StopCurrentNotificationAnimations();
}

bool NotificationManager::PlayNotificationAutomatically() {
  NotificationManager* manager = Instance();
  return manager && manager->playNotificationInstant;
}

void NotificationManager::SetPlayNotificationAutomatically(bool automatic) {
  NotificationManager* manager = Instance();
  if (!manager) return;
  manager->playNotificationInstant = automatic;
  if (automatic) {
    // Picks up a request still queued because spots were taken. A list that nobody asked to show
    // stays waiting.
    manager->ShowNextTypeQueued();
  } else {
    // Drops only the turns in the queue; the waiting lists keep their toasts for a later request.
    manager->notificationTypeQueue.clear();
  }
}

std::shared_ptr<NotificationManager::NotificationArray> NotificationManager::WaitingList(NotificationType type) {
  std::shared_ptr<NotificationArray>& list = notificationDict[type];
  if (!list) list = std::make_shared<NotificationArray>(type);
  return list;
}

// The caller gets the live list, so changes made through it affect what is shown next. Without a
// manager it gets a fresh list that nothing will show, never null.
std::shared_ptr<NotificationManager::NotificationArray> NotificationManager::GetNotifications(NotificationType type) {
  NotificationManager* manager = Instance();
  return manager ? manager->WaitingList(type) : std::make_shared<NotificationArray>(type);
}

void NotificationManager::RegisterNotificationToDict(std::shared_ptr<BaseNotification> notification,
                                                     NotificationType type) {
  if (NotificationManager* manager = Instance()) manager->WaitingList(type)->Add(std::move(notification));
}

void NotificationManager::RegisterNotification(const std::vector<Achievement>& achievements, int progressChange,
                                               bool showNow) {
  NotificationManager* manager = Instance();
  if (!manager || achievements.empty()) return;
  const std::shared_ptr<NotificationArray> waiting = manager->WaitingList(NotificationType::DAILYACHIEVEMENT);
  // Regular and daily achievements alike: a player's progress on either shows its toast.
  for (const Achievement& achievement : achievements) {
    // Toasts added earlier in this same loop count too, so an id given twice yields one toast. The
    // one already waiting keeps the progress it was made with. Once a batch has been taken off the
    // list, the same id can wait again.
    bool alreadyWaiting = false;
    for (int i = 0; i < waiting->Count() && !alreadyWaiting; ++i) {
      const auto* toast = dynamic_cast<const AchievementProgressNotification*>((*waiting)[i].get());
      alreadyWaiting = toast && toast->CurrentAchievementID() == achievement.id;
    }
    if (alreadyWaiting) continue;
    waiting->Add(std::make_shared<AchievementProgressNotification>(
        achievement, achievement.currentProgress + progressChange, NotificationType::DAILYACHIEVEMENT));
  }
  if (manager->playNotificationInstant || showNow) manager->ShowOfType(NotificationType::DAILYACHIEVEMENT, {});
}

void NotificationManager::RegisterNotification(int currentRank, float rankProgress, const std::string& rankInfo,
                                               bool showNow) {
  NotificationManager* manager = Instance();
  if (!manager) return;
  const std::shared_ptr<NotificationArray> waiting = manager->WaitingList(NotificationType::EXP);
  // The newer rank state makes the waiting one out of date, so it is replaced. A toast already on
  // screen is not touched.
  waiting->Clear();
  waiting->Add(std::make_shared<ExpChangedNotification>(currentRank, rankProgress, rankInfo, NotificationType::EXP));
  if (manager->playNotificationInstant || showNow) manager->ShowOfType(NotificationType::EXP, {});
}

void NotificationManager::ShowNotificationsOfType(NotificationType type, Action onFinished) {
  if (NotificationManager* manager = Instance()) manager->ShowOfType(type, std::move(onFinished));
}

// The action joins those already held by the list. With nothing waiting it runs before this
// returns; otherwise it runs when the batch has ended. Outside automatic mode the queue is cleared
// first, so the latest request is the only one left in it.
void NotificationManager::ShowOfType(NotificationType type, Action onFinished) {
  const std::shared_ptr<NotificationArray> waiting = WaitingList(type);
  waiting->AddOnFinished(std::move(onFinished));
  if (waiting->Count() == 0) {
    waiting->InvokeOnFinished();
    return;
  }
  if (!playNotificationInstant) notificationTypeQueue.clear();
  notificationTypeQueue.push_back(waiting);
  ShowNextTypeQueued();
}

void NotificationManager::ClearRegisteredNotificationsOfType(NotificationType type) {
  NotificationManager* manager = Instance();
  if (!manager) return;
  // Looks the type up instead of using WaitingList, which would create a list just to empty it.
  // The list object itself stays, so queue entries that share it see it empty.
  const auto found = manager->notificationDict.find(type);
  if (found != manager->notificationDict.end()) found->second->Clear();
}

void NotificationManager::ClearRegisteredNotifications() {
  for (NotificationType type : allTypes) ClearRegisteredNotificationsOfType(type);
}

void NotificationManager::StopCurrentNotificationAnimations() {
  NotificationManager* manager = Instance();
  if (!manager) return;
  // Ending a toast takes it off the list: walk the list as it was.
  const std::vector<Handle<NotificationGraphic>> shown = manager->currentGraphicObjects;
  for (const Handle<NotificationGraphic>& graphic : shown) {
    if (graphic) graphic->FinishInstantly();
  }
}

void NotificationManager::SetGraphicObjectsActive(bool active) {
  NotificationManager* manager = Instance();
  if (manager && manager->graphicObjectHolder) manager->graphicObjectHolder->GetSceneObject().SetActive(active);
}

// The pointer leads into the map, where adding other types does not move the entry.
NotificationManager::GraphicNotificationArray* NotificationManager::GetGraphicNotificationArray(NotificationType type) {
  NotificationManager* manager = Instance();
  if (!manager) return nullptr;
  const auto found = manager->graphicObjectDict.find(type);
  if (found != manager->graphicObjectDict.end()) return &found->second;
  LogError(std::string(": Tried getting graphic objects of type: ") + TypeName(type) +
           ", but they weren't serialized, make sure they are.");
  return nullptr;
}

void NotificationManager::TryShowNextTypeQueued() {
  if (NotificationManager* manager = Instance()) manager->ShowNextTypeQueued();
}

// Starts nothing while a spot is taken; the queue then stays as it is, and freeing the last spot
// brings control back here in automatic mode.
void NotificationManager::ShowNextTypeQueued() {
  while (!notificationTypeQueue.empty() && moveSpotManager.NumberClosedSpots() == 0) {
    const std::shared_ptr<NotificationArray> waiting = notificationTypeQueue.front();
    notificationTypeQueue.pop_front();
    // One list can be queued twice before its turn: the first turn takes all its toasts and the
    // second finds it empty.
    if (waiting->Count() == 0) {
      if (playNotificationInstant) continue;
      return;
    }
    // The batch's own copy: the waiting list is emptied below and may fill again meanwhile.
    std::vector<std::shared_ptr<BaseNotification>> toasts;
    for (int i = 0; i < waiting->Count(); ++i) toasts.push_back((*waiting)[i]);
    // pending starts at the full count, so an early skip cannot end the batch while later toasts
    // are still to be tried. With three toasts and two spots, the skip takes it from 3 to 2 and
    // the two finishes take it to 0.
    const auto batch = std::make_shared<Batch>(Batch{waiting, static_cast<int>(toasts.size())});
    for (const std::shared_ptr<BaseNotification>& toast : toasts) {
      if (!TryShowNotification(toast, batch)) OnBatchToastDone(batch);
    }
    const GraphicNotificationArray* pool = GetGraphicNotificationArray(waiting->Type());
    // Compares with the size of the pool, not with its idle graphics; toasts that lack only a spot
    // are covered by the warnings in TryShowNotification.
    if (static_cast<int>(toasts.size()) > (pool ? pool->Length() : 0)) {
      LogError(
          ": Too few graphic objects to display all notifications, they will be skipped. Add more graphic objects to "
          "be able to handle more notifications.");
    }
    waiting->Clear();
    SetGraphicObjectsActive(true);
    // When every toast of the batch was skipped no spot is taken and no
    // finishing toast would start the next batch: in automatic mode go on.
    if (!playNotificationInstant || moveSpotManager.NumberClosedSpots() > 0) return;
  }
}

// Needs both a spot and an idle graphic. A spot that goes unused is opened with Free and not with
// OnFree, so the all-open action cannot start another batch while ShowNextTypeQueued is still
// handing out this one.
bool NotificationManager::TryShowNotification(const std::shared_ptr<BaseNotification>& notification,
                                              const std::shared_ptr<Batch>& batch) {
  const GraphicNotificationArray* pool = GetGraphicNotificationArray(notification->GetNotificationType());
  GraphicSpot* spot = moveSpotManager.GetOpenSpot();
  // A burst of toasts may outnumber the spots: the extra ones are skipped, which is no fault to report.
  if (!spot)
    Debug::LogWarning(std::string(className) +
                      ": Couldn't display a notification because there wasn't an open spot to display it.");
  NotificationGraphic* idle = nullptr;
  for (int i = 0; pool && i < pool->Length() && !idle; ++i) {
    NotificationGraphic* graphic = (*pool)[i];
    if (graphic && !graphic->IsBusy()) idle = graphic;
  }
  if (spot && idle) {
    ShowNotification(notification, *idle, *spot, batch);
    return true;
  }
  // A spot left taken would keep every later batch from starting.
  if (spot) spot->Free();
  Debug::LogWarning(std::string(className) + ": Couldn't show notification.");
  return false;
}

// Called once for each toast, whether it was skipped or has finished. The count has to reach
// exactly 0 for the action to run.
void NotificationManager::OnBatchToastDone(const std::shared_ptr<Batch>& batch) {
  if (--batch->pending == 0) batch->list->InvokeOnFinished();
}

void NotificationManager::ShowNotification(const std::shared_ptr<BaseNotification>& notification,
                                           NotificationGraphic& graphic, GraphicSpot& spot,
                                           const std::shared_ptr<Batch>& batch) {
  currentGraphicObjects.emplace_back(&graphic);
  // The finished action may outlive the manager, hence the handle. The notification and the batch
  // are captured as shared pointers, which keeps them alive until the toast ends, and the batch is
  // counted down even when the manager is gone.
  const Handle<NotificationManager> self(this);
  notification->Display(graphic, spot, spot.GoAnchorMinMax(), spot.CloseAnchorMinMax(), [self, notification, batch] {
    if (self) self->OnFinishedNotification(*notification);
    OnBatchToastDone(batch);
  });
}

void NotificationManager::OnFinishedNotification(const BaseNotification& notification) {
  // Off the list before the spot is freed: freeing the last spot may start
  // the next batch, which may show this very graphic again.
  const auto* graphic = dynamic_cast<NotificationGraphic*>(notification.GetGraphic());
  std::erase_if(currentGraphicObjects, [graphic](const Handle<NotificationGraphic>& g) { return g.Get() == graphic; });
  if (auto* spot = dynamic_cast<GraphicSpot*>(notification.GetGraphicSpot())) moveSpotManager.OnFree(*spot);
}

}  // namespace TambleEngine::GraphicalInterface
