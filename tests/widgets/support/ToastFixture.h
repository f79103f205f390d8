// A started game with the real UI handler, whose persistent host carries the shipped toast manager
// with a chosen number of spots and graphics per type, menu sounds
// recorded, and helpers to read where a toast is.
#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/SceneObject.h"
#include "shell/services/MenuSoundPlayer.h"
#include "shell/pages/PageHandler.h"
#include "shell/scenes/Scenes.h"
#include "shell/pages/UIHandler.h"
#include "shell/services/UIServices.h"
#include "shell/support/RecordingUIServices.h"
#include "shell/support/ShellFixture.h"
#include "widgets/NotificationGraphic.h"
#include "widgets/NotificationManager.h"
#include "widgets/NotificationTemplates.h"
#include "widgets/support/DialogFixture.h"

class ToastFixture : public ShellTest::ShellFixture {
protected:
  using NotificationManager = TambleEngine::GraphicalInterface::NotificationManager;
  using NotificationGraphic = TambleEngine::GraphicalInterface::NotificationGraphic;
  using Type = NotificationManager::NotificationType;
  using Achievement = NotificationManager::Achievement;

  void TearDown() override {
    using namespace TambleEngine::GraphicalInterface;
    NotificationManager::ResetForTests();
    UIHandler::UnPause();
    UIHandler::ResetForTests();
    UIServices::Install(nullptr);
    TambleEngine::GraphicalInterface::MenuSoundPlayer::Install(nullptr);
    ShellFixture::TearDown();
  }

  // Starts the game up to the main menu with the toast manager on the host.
  void Start(int spots, int graphicsPerType, bool automatic = true) {
    using namespace TambleEngine::GraphicalInterface;
    MenuSoundPlayer::Install(std::make_unique<RecordingSounds>(sounds));
    PageHandler::Install(nullptr);  // the UI handler, so that widgets made now start up
    UIServices::Install(std::make_unique<TestSupport::RecordingUIServices>(std::make_shared<TestSupport::EventLog>()));
    RegisterGameScenes();
    Scenes::RegisterPersistentHost([spots, graphicsPerType, automatic](Platform::Engine::SceneObject& host) {
      NotificationTemplates::AddManager(host, spots, graphicsPerType).playNotificationInstant = automatic;
    });
    ASSERT_TRUE(StartUpToMainMenu());
    manager = NotificationManager::Instance();
    ASSERT_NE(manager, nullptr);
  }

  // Frames of 0.02 s until `seconds` have passed.
  static void Wait(double seconds) { Frames(static_cast<int>(seconds / 0.02 + 0.5)); }

  NotificationGraphic& Toast(Type type, int index) const {
    return *manager->graphicObjectDict.at(type).graphicsNotifications.at(static_cast<std::size_t>(index));
  }
  NotificationManager::GraphicSpot& Spot(int index) const {
    return *manager->moveSpotManager.moveSpots.at(static_cast<std::size_t>(index));
  }
  static bool Shown(const NotificationGraphic& toast) { return toast.GetSceneObject().ActiveSelf(); }
  static bool Near(Platform::UI::Vector2 a, Platform::UI::Vector2 b) {
    return std::abs(a.x - b.x) < 1e-4f && std::abs(a.y - b.y) < 1e-4f;
  }
  // Whether the toast's rectangle is exactly on the spot's shown rectangle.
  static bool InPlace(const NotificationGraphic& toast, const NotificationManager::GraphicSpot& spot) {
    const auto& rect = *toast.animationRectTransform;
    return Near(rect.AnchorMin(), spot.GoAnchorMinMax().min) && Near(rect.AnchorMax(), spot.GoAnchorMinMax().max);
  }
  static bool AtClosed(const NotificationGraphic& toast, const NotificationManager::GraphicSpot& spot) {
    const auto& rect = *toast.animationRectTransform;
    return Near(rect.AnchorMin(), spot.CloseAnchorMinMax().min) && Near(rect.AnchorMax(), spot.CloseAnchorMinMax().max);
  }
  static Achievement Daily(std::string id, int current, int goal = 10) {
    Achievement achievement;
    achievement.id = id;
    achievement.title = "Title " + id;
    achievement.description = "Play " + id;
    achievement.type = Achievement::Type::Daily;
    achievement.currentProgress = current;
    achievement.goal = goal;
    return achievement;
  }

  NotificationManager* manager = nullptr;
  std::vector<std::string> sounds;
};
