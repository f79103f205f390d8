// The toast queue, a persistent manager for the whole run. Notifications
// wait in one list per type; a show request puts its type's list on the
// type queue, and the queue shows one batch at a time: every waiting toast
// of the type at once, each in its own screen spot on a pooled graphic of
// the type. A new batch starts only when every spot is free again; a
// toast that finds no spot or no idle graphic is skipped (logged) and its
// spot given back. In automatic mode registered toasts are shown at once
// and queued types follow each other; otherwise they wait for a show
// request, which replaces whatever else was queued. A scene change ends
// every toast on screen and drops the waiting ones. Main thread only.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "shell/widget_bases/BaseNotification.h"
#include "shell/scenes/ScenePersistentObject.h"
#include "shell/utility/Utility.h"
#include "widgets/AchievementProgressNotification.h"
#include "foundation/TypeName.h"

namespace TambleEngine::GraphicalInterface {

class NotificationGraphic;

class NotificationManager final : public ScenePersistentObject {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::NotificationManager>();
  static constexpr const char* shortName = "NotificationManager";
  using NotificationType = BaseNotification::NotificationType;
  using Achievement = AchievementProgressNotification::Achievement;
  using Action = Utility::ActionDelegate;

  // The waiting notifications of one type.
  class NotificationArray {
  public:
    explicit NotificationArray(NotificationType type) : notificationType(type) {}
    void Add(std::shared_ptr<BaseNotification> notification) { notificationList.push_back(std::move(notification)); }
    void Clear() { notificationList.clear(); }
    int Count() const { return static_cast<int>(notificationList.size()); }
    const std::shared_ptr<BaseNotification>& operator[](int index) const {
      return notificationList[static_cast<std::size_t>(index)];
    }
    // Adds to the action run when a batch of this type has left the screen.
    void AddOnFinished(Action action) { onFinishedShowing.Add(std::move(action)); }
    // Runs the action once, then forgets it.
    void InvokeOnFinished();
    NotificationType Type() const { return notificationType; }

  private:
    std::vector<std::shared_ptr<BaseNotification>> notificationList;
    CombinedAction<> onFinishedShowing;
    NotificationType notificationType;
  };

  // The pooled toast graphics of one type.
  class GraphicNotificationArray {
  public:
    std::vector<Platform::Engine::Handle<NotificationGraphic>> graphicsNotifications;
    int Length() const { return static_cast<int>(graphicsNotifications.size()); }
    NotificationGraphic* operator[](int index) const;
  };

  using GraphicObjectDict = std::map<NotificationType, GraphicNotificationArray>;

  // One screen place for a toast: the authored rectangle gives the shown
  // anchors; the hidden ones mirror it below the holder's bottom edge.
  class GraphicSpot final : public BaseNotification::GraphicSpot {
  public:
    explicit GraphicSpot(Platform::UI::RectTransform* rect = nullptr) : rectTransform(rect) {}
    void Init();
    void Occupy() { open = false; }
    // True when a taken spot was opened.
    bool Free();
    bool Open() const { return open; }
    BaseNotification::Anchors GoAnchorMinMax() const { return goAnchors; }
    BaseNotification::Anchors CloseAnchorMinMax() const { return closeAnchors; }

    Platform::Engine::Handle<Platform::UI::RectTransform> rectTransform;

  private:
    bool open = true;
    BaseNotification::Anchors goAnchors;
    BaseNotification::Anchors closeAnchors;
  };

  class MoveSpotManager {
  public:
    void Init();
    int NumberClosedSpots() const;
    // The first open spot, taken at once; none when every spot is taken.
    GraphicSpot* GetOpenSpot();
    // Frees the spot; runs the all-open action when that opened the last one.
    void OnFree(GraphicSpot& spot);
    void SetOnAllSpotsOpen(Action action) { onAllSpotsOpen = std::move(action); }

    std::vector<std::unique_ptr<GraphicSpot>> moveSpots;

  private:
    Action onAllSpotsOpen;
  };

  // The manager, found on first use; none (logged) when there is none.
  static NotificationManager* Instance();

  static bool PlayNotificationAutomatically();
  static void SetPlayNotificationAutomatically(bool automatic);
  // Achievements' progress, regular and daily; one that already waits gets no second toast.
  static void RegisterNotification(const std::vector<Achievement>& achievements, int progressChange, bool showNow);
  // Only the latest experience change waits.
  static void RegisterNotification(int currentRank, float rankProgress, const std::string& rankInfo, bool showNow);
  static void ShowNotificationsOfType(NotificationType type, Action onFinished = {});
  // The type's waiting list, made on first use.
  static std::shared_ptr<NotificationArray> GetNotifications(NotificationType type);
  static void RegisterNotificationToDict(std::shared_ptr<BaseNotification> notification, NotificationType type);
  static void ClearRegisteredNotificationsOfType(NotificationType type);
  static void ClearRegisteredNotifications();
  static void StopCurrentNotificationAnimations();
  static void SetGraphicObjectsActive(bool active);
  static GraphicNotificationArray* GetGraphicNotificationArray(NotificationType type);
  static void TryShowNextTypeQueued();

  void Init() override;
  void OnSceneUnloaded() override;

  const std::vector<Platform::Engine::Handle<NotificationGraphic>>& CurrentGraphicObjects() const {
    return currentGraphicObjects;
  }
  std::size_t QueuedTypes() const { return notificationTypeQueue.size(); }

  // Forgets the found manager (tests).
  static void ResetForTests();

  // --- Authored data ---
  bool playNotificationInstant = true;
  Platform::Engine::Handle<Platform::UI::Canvas> canvasHolder;
  Platform::Engine::Handle<Platform::UI::RectTransform> graphicObjectHolder;
  GraphicObjectDict graphicObjectDict;
  MoveSpotManager moveSpotManager;

private:
  // One batch: its type's list, and how many of its toasts have not yet
  // finished or been skipped. Its finished action runs when the last one
  // has, even when the next batch has already taken the freed spots.
  struct Batch {
    std::shared_ptr<NotificationArray> list;
    int pending = 0;
  };
  static void OnBatchToastDone(const std::shared_ptr<Batch>& batch);

  std::shared_ptr<NotificationArray> WaitingList(NotificationType type);
  void ShowOfType(NotificationType type, Action onFinished);
  void ShowNextTypeQueued();
  // False when the toast was skipped.
  bool TryShowNotification(const std::shared_ptr<BaseNotification>& notification, const std::shared_ptr<Batch>& batch);
  void ShowNotification(const std::shared_ptr<BaseNotification>& notification, NotificationGraphic& graphic,
                        GraphicSpot& spot, const std::shared_ptr<Batch>& batch);
  void OnFinishedNotification(const BaseNotification& notification);
  static void LogError(const std::string& sentence);

  std::vector<Platform::Engine::Handle<NotificationGraphic>> currentGraphicObjects;
  std::map<NotificationType, std::shared_ptr<NotificationArray>> notificationDict;
  std::deque<std::shared_ptr<NotificationArray>> notificationTypeQueue;
};

}  // namespace TambleEngine::GraphicalInterface
