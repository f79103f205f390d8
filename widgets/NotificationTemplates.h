// The toasts' look, built in code: the notification manager on the
// persistent host with its own canvas, the holder of the toasts, the
// screen spots stacked up from the bottom centre, and a pool of toast
// cards per notification type (a paper card with an icon, title,
// description, a progress bar with its text, tapped to close). Main
// thread only.
#pragma once

#include <string>

#include "platform/engine/SceneObject.h"
#include "platform/ui/Color.h"

namespace TambleEngine::GraphicalInterface {

class NotificationGraphic;
class NotificationManager;

class NotificationTemplates {
public:
  static constexpr int defaultSpots = 2;
  static constexpr int defaultGraphicsPerType = 2;

  // The manager under the persistent host, in automatic mode.
  static NotificationManager& AddManager(Platform::Engine::SceneObject& host, int spots = defaultSpots,
                                         int graphicsPerType = defaultGraphicsPerType);
  // One toast card under the holder, hidden, with the accent on its bar.
  static NotificationGraphic& BuildToast(Platform::Engine::SceneObject& holder, std::string name,
                                         Platform::UI::Color accent);
};

}  // namespace TambleEngine::GraphicalInterface
