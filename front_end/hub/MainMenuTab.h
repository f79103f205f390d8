// The Home tab's page, the first screen of every start: the equipped avatar
// with its border, the rank and its progress, the attention marks of the
// shop, achievement and mailbox buttons, the strip of daily levels, the
// small icon of the current contest and the buttons to the other pages.
// Entering it settles owed progression (campaign and rank rewards, both
// decided by the cloud) and sends the home page's navigation event.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/TypeName.h"
#include "front_end/browsing/DailyLevelDisplayHandler.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RawImage.h"
#include "shell/pages/UIObject.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "widgets/DailyLevelInterface.h"
#include "widgets/ScreenPokeGraphic.h"

namespace TambleEngine::GraphicalInterface::MainMenu {

class MenuSelectionTab;

class MainMenuTab : public UIObject {
public:
  static constexpr const char* fullClassName =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::MainMenu::MainMenuTab>();
  static constexpr const char* mailboxUnread = "MAILBOX_UNREAD";
  static constexpr const char* dailyLevelIndication = "DAILYLEVEL_INDICATION";
  static constexpr const char* dailyRewardInfoScreen = "DailyLevelRewardInfoScreen";
  static constexpr const char* dailyRewardInfoText = "Complete the Daily Quest to gain this reward!";
  static constexpr const char* interruptedText =
      ": Tried displaying daily levels but got interrupted from changing scene or something that made it null.";
  static constexpr float borderPixelsPerUnit = 100.0f;

  // --- Set in the scene ---
  ButtonInterface* playButton = nullptr;
  ButtonInterface* createButton = nullptr;
  ButtonInterface* storyModeButton = nullptr;
  ButtonInterface* shopButton = nullptr;
  ButtonInterface* playerProfileButton = nullptr;
  ButtonInterface* feedbackButton = nullptr;
  ButtonInterface* mailboxButton = nullptr;
  ButtonInterface* eventButton = nullptr;
  Platform::UI::RawImage* eventIndicationInterface = nullptr;
  ButtonInterface* facebookPageButton = nullptr;
  ButtonInterface* discordPageButton = nullptr;
  ButtonInterface* achievementTabButton = nullptr;
  // Opens the chooser between the story and the player levels.
  ButtonInterface* playHubButton = nullptr;
  Platform::UI::Image* avatarImage = nullptr;
  Platform::UI::Image* avatarBorderImage = nullptr;
  Platform::UI::Label* currentLevel = nullptr;
  Platform::UI::Image* progressBarImage = nullptr;
  ScreenPokeGraphic* dailyLevelCompletedIndication = nullptr;
  DailyLevelDisplayHandler* dailyLevelDisplayHandler = nullptr;
  Platform::UI::Image* dailyLevelBackgroundBlocker = nullptr;
  // The makers' feedback page.
  std::string feedbackPageAddress = "https://tamblegame.com/feedback";

  // --- State ---
  bool hasUnreadMail = false;

  void OnEnterPersistent();
  static void UpdateShopNotification();
  void ShowCurrentAvatar();
  void ShowCurrentAvatarBorder();
  void UpdateRankProgress();
  void UpdateAchievementNotification();
  void UpdateMailboxNotification();
  void HandleDailyLevels();
  void OnClickedDailyLevel(DailyLevelInterface& card);
  void OnClickedDailyLevelReward();
  void HandleEvent();
  void SetDailyLevelBackgroundBlockerActive(bool active, bool visible);

protected:
  void OnInitPage() override;
  void OnEnter() override;
  void OnLeave(UIObject* nextUIObject) override;

private:
  static MenuSelectionTab* TabBar();
  // Moves to a page of this name's type, the page's report callback taken over, the button as origin.
  template <class Page>
  void GoToPage(ButtonInterface& origin);
  void ShowDailyLevelsOnceReady();

  // The new-reward action in front of which the page put its own while entered.
  bool newRewardSubscribed = false;
  std::function<void()> chainedNewRewardAction;
  // Answers that arrive after the page is gone are dropped.
  std::shared_ptr<int> lifetime = std::make_shared<int>(0);
};

}  // namespace TambleEngine::GraphicalInterface::MainMenu
