// The base of the toast notifications: a typed record that fills a toast
// graphic and hands it its slide-in and slide-out anchors. The toasts
// themselves, their slots and their queue belong to the notification
// manager of the widgets layer, which implements the two small interfaces
// below (its NotificationGraphic and NotificationManager::GraphicSpot) and
// names the kinds through NotificationType. Subclasses belong to the
// subsystems that raise the notifications. Main thread only.
#pragma once

#include "platform/ui/Vector.h"
#include "shell/utility/Utility.h"

namespace TambleEngine::GraphicalInterface {

class BaseNotification {
public:
  enum class NotificationType { DAILYACHIEVEMENT = 0, EXP = 1, DUMMYEND = 2 };

  // A toast rectangle's lower-left and upper-right anchors in one position.
  struct Anchors {
    Platform::UI::Vector2 min;
    Platform::UI::Vector2 max;
  };

  // The on-screen toast a notification fills.
  class Graphic {
  public:
    virtual ~Graphic() = default;
    // Slides in to the go anchors and out to the close anchors, then runs onFinished.
    virtual void PlayAnimation(Utility::ActionDelegate onFinished, Anchors goAnchors, Anchors closeAnchors) = 0;
  };

  // The slot a toast occupies.
  class GraphicSpot {
  public:
    virtual ~GraphicSpot() = default;
  };

  explicit BaseNotification(NotificationType initialNotificationType) : notificationType(initialNotificationType) {}
  virtual ~BaseNotification() = default;

  Graphic* GetGraphic() const { return graphic; }
  GraphicSpot* GetGraphicSpot() const { return graphicSpot; }
  NotificationType GetNotificationType() const { return notificationType; }

  // Each kind fills the graphic's texts and pictures.
  virtual void UpdateGraphics() = 0;
  // Fills the graphic (again, when it was used before) and plays its animation.
  void Display(Graphic& graphic, GraphicSpot& spot, Anchors goAnchors, Anchors closeAnchors,
               Utility::ActionDelegate onFinished);

private:
  Graphic* graphic = nullptr;
  GraphicSpot* graphicSpot = nullptr;
  NotificationType notificationType;
};

}  // namespace TambleEngine::GraphicalInterface
