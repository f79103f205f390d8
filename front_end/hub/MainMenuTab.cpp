/*
 * Wires the home page's buttons once and refreshes its contents when the page is entered or the
 * settings panel closes over it. OnEnter sets the avatar and chains the new-reward action, then
 * runs OnEnterPersistent, the shared refresh that settles rewards, sets the attention marks and
 * starts the daily levels and the contest icon. The mailbox, daily level and icon steps finish in
 * callbacks that hold a weak pointer to `lifetime` and do nothing once the page is gone. OnLeave
 * puts the earlier reward action back and hides the daily strip.
 */
#include "front_end/hub/MainMenuTab.h"

#include <memory>
#include <utility>
#include <vector>

#include "foundation/Debug.h"
#include "front_end/hub/HomePageServices.h"
#include "front_end/hub/HubServices.h"
#include "front_end/contests/EventTab.h"
#include "front_end/hub/MailboxTab.h"
#include "front_end/hub/MenuChangeEvent.h"
#include "front_end/hub/MenuSelectionTab.h"
#include "front_end/hub/PlayHub.h"
#include "front_end/hub/RegularAchievementTab.h"
#include "front_end/hub/SettingsManager.h"
#include "front_end/hub/SettingsTab.h"
#include "front_end/hub/ShopTab.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "shell/pages/ReportCallback.h"
#include "shell/pages/UIHandler.h"
#include "shell/utility/UtilityURL.h"

namespace TambleEngine::GraphicalInterface::MainMenu {
namespace {

using Value = HomePageServices::Value;
using GroupType = HomePageServices::GroupType;

HomePageServices& Home() { return HomePageServices::Current(); }

// The pressed button is the origin of the page transition.
std::shared_ptr<UIElement::UXData> From(ButtonInterface& button) {
  return std::make_shared<UIElement::UXData>(&Platform::UI::RectTransform::Of(button.GetSceneObject()));
}

}  // namespace

MenuSelectionTab* MainMenuTab::TabBar() { return UIHandler::TryGetUIObject<MenuSelectionTab>(); }

template <class Page>
void MainMenuTab::GoToPage(ButtonInterface& origin) {
  // A page directly under this one wins over one found elsewhere in the interface; if neither
  // exists, the click does nothing.
  Page* page = UIHandler::TryGetUIObjectInFirstLevelChildren<Page>(this);
  if (!page) page = UIHandler::TryGetUIObject<Page>();
  if (page) page->GoTo(true, nullptr, From(origin));
}

void MainMenuTab::OnInitPage() {
  UIObject::OnInitPage();
  // Buttons left unset in the scene are skipped, here and below, so a scene may leave some of them
  // out.
  if (shopButton) {
    shopButton->SetOnClick([this] {
      auto* shop = UIHandler::TryGetUIObjectInFirstLevelChildren<Shop::ShopTab>(this);
      if (!shop) shop = UIHandler::TryGetUIObject<Shop::ShopTab>();
      // Whatever the shop reports, the way back is to this page.
      std::weak_ptr<int> alive = lifetime;
      auto report = std::make_shared<ReportCallback>([this, alive](ReportCallback::ReportCallbackState) {
        if (!alive.expired()) GoTo(false, nullptr);
      });
      if (shop) shop->GoTo(report, nullptr, From(*shopButton));
    });
  }
  if (playerProfileButton) playerProfileButton->SetOnClick([this] { Home().GoToProfile(From(*playerProfileButton)); });
  if (facebookPageButton) facebookPageButton->SetOnClick([] { Utility::URL::GoToFacebookPage(); });
  if (discordPageButton) discordPageButton->SetOnClick([] { Utility::URL::GoToDiscord(); });
  if (achievementTabButton)
    achievementTabButton->SetOnClick([this] { GoToPage<RegularAchievementTab>(*achievementTabButton); });
  if (mailboxButton) mailboxButton->SetOnClick([this] { GoToPage<MailboxTab>(*mailboxButton); });
  if (playHubButton) playHubButton->SetOnClick([this] { GoToPage<PlayHub>(*playHubButton); });
  if (eventButton) {
    eventButton->SetOnClick([this] {
      // Set before the move so that the flag is already in place when the event page is entered.
      Events::EventTab::ResetEventOnEnter = true;
      GoToPage<Events::EventTab>(*eventButton);
    });
  }
  if (createButton) {
    createButton->SetOnClick([this] {
      // The tab bar is looked up on each click, so it need not exist yet when this page is
      // initialized.
      if (auto* bar = TabBar()) bar->ToCreateTab(From(*createButton));
    });
  }
  if (playButton) {
    playButton->SetOnClick([this] {
      if (auto* bar = TabBar()) bar->ToPlay(From(*playButton));
    });
  }
  if (storyModeButton) {
    storyModeButton->SetOnClick([this] {
      if (auto* bar = TabBar()) bar->ToStoryMode(From(*storyModeButton));
    });
  }
  // The address is read at the click, so a value assigned after initialization still counts.
  if (feedbackButton) feedbackButton->SetOnClick([this] { SettingsTab::PromptGiveFeedback(feedbackPageAddress); });
  // Closing the settings panel refreshes the page; added once, never removed.
  std::weak_ptr<int> alive = lifetime;
  // The earlier action is captured by value and runs first, so other listeners keep working. As
  // this link stays in the chain after the page is gone, the lifetime check must come before any
  // use of `this`.
  SettingsManager::OnLeave() = [previous = SettingsManager::OnLeave(), this, alive] {
    if (previous) previous();
    if (!alive.expired()) OnEnterPersistent();
  };
}

void MainMenuTab::OnEnter() {
  UIObject::OnEnter();
  if (auto* bar = TabBar()) bar->SetTabSelected(MenuSelectionTab::TabType::Home);
  ShowCurrentAvatar();
  ShowCurrentAvatarBorder();
  // The flag keeps a second entry without a leave from chaining the action onto itself, which
  // would also lose the earlier action that OnLeave has to restore.
  if (!newRewardSubscribed) {
    newRewardSubscribed = true;
    chainedNewRewardAction = Home().OnNewRewardAdded();
    Home().SetOnNewRewardAdded([previous = chainedNewRewardAction] {
      if (previous) previous();
      UpdateShopNotification();
    });
  }
  OnEnterPersistent();
  const HomePageServices::Counts counts = Home().NavigationCounts();
  // Unpublished levels are derived: 5 visible projects with 2 published creations are sent as 3.
  // The highlight values are read here, after OnEnterPersistent has updated the shop mark, while
  // `has_mail` carries the latest mailbox answer received so far.
  MenuChangeEvent::Send(
      MenuChangeEvent::changedTo, "MainMenu",
      {{"levelbrowser_level_num", counts.beatenUserLevels},
       {"create_level_unpublished_num", counts.visibleProjects - counts.publishedCreations},
       {"create_level_published_num", counts.publishedCreations},
       {"owned_gold", counts.ownedGold},
       {"has_mail", hasUnreadMail},
       {"has_store_notification", shopButton && shopButton->GetHighlightIndicate()},
       {"has_profile_norification", playerProfileButton && playerProfileButton->GetHighlightIndicate()},
       {"user_rank", counts.rank}});
}

void MainMenuTab::OnLeave(UIObject* nextUIObject) {
  UIObject::OnLeave(nextUIObject);
  if (newRewardSubscribed) {
    newRewardSubscribed = false;
    // Restores the action saved on entry and empties the member in one step, so no stale copy
    // stays behind for the next entry.
    Home().SetOnNewRewardAdded(std::exchange(chainedNewRewardAction, nullptr));
  }
  if (dailyLevelDisplayHandler) dailyLevelDisplayHandler->GetSceneObject().SetActive(false);
}

void MainMenuTab::OnEnterPersistent() {
  // The settings panel can close while another page is current; the refresh must then leave the
  // currency bar, the character preview and the daily levels alone.
  if (UIObject::CurrentUIObject() != this) return;
  UpdateRankProgress();
  UpdateAchievementNotification();
  UpdateMailboxNotification();
  Home().ClaimAllAlreadyCompletedCampaignRewards();
  Home().RetroactiveAwardRankRewards();
  HubServices::Current().SetCurrencyBarVisible(true, true, true);
  Home().HideCharacterPreview();
  UpdateShopNotification();
  HandleDailyLevels();
  HandleEvent();
}

void MainMenuTab::UpdateShopNotification() {
  // Being static, this finds the page itself, which lets the chained reward action call it without
  // holding a page pointer. With no home page or no shop button it does nothing.
  MainMenuTab* home = UIHandler::TryGetUIObject<MainMenuTab>();
  if (home && home->shopButton) home->shopButton->SetHightlightIndicate(Home().HasNewSkinOrAvatar(), true);
}

void MainMenuTab::ShowCurrentAvatar() {
  if (!avatarImage) return;
  // Without a sprite for the equipped avatar, the picture already shown stays.
  if (auto sprite = Home().EquippedAvatarSprite()) avatarImage->SetSprite(std::move(sprite));
}

void MainMenuTab::ShowCurrentAvatarBorder() {
  const auto texture = Home().EquippedAvatarBorderTexture();
  // With no texture the border already shown stays as well.
  if (!avatarBorderImage || !texture) return;
  // A new sprite over the whole picture, centred.
  auto sprite = Platform::UI::Sprite::Create("AvatarBorder", texture);
  sprite->pivot = {0.5f, 0.5f};
  sprite->pixelsPerUnit = borderPixelsPerUnit;
  avatarBorderImage->SetSprite(std::move(sprite));
}

void MainMenuTab::UpdateRankProgress() {
  if (progressBarImage) progressBarImage->SetFillAmount(Home().RankProgress());
  if (currentLevel) currentLevel->SetText(std::to_string(Home().CurrentRank()));
}

void MainMenuTab::UpdateAchievementNotification() {
  if (!achievementTabButton) return;
  const bool claimable = Home().HasClaimableRegularAchievement();
  achievementTabButton->SetHightlightIndicate(claimable, true);
  achievementTabButton->SetIntervalEffectActive(claimable, false, true);
}

void MainMenuTab::UpdateMailboxNotification() {
  // The mark is cleared at once and set again only when the answer asks for attention. Until then
  // `hasUnreadMail` keeps its earlier value.
  if (mailboxButton) mailboxButton->SetCustomHighlightActive(false, mailboxUnread, true);
  std::weak_ptr<int> alive = lifetime;
  MailboxTab::AddOnUpdatedMessages([this, alive](bool needsAttention) {
    if (alive.expired() || !mailboxButton) return;
    hasUnreadMail = needsAttention;
    mailboxButton->SetCustomHighlightActive(needsAttention, mailboxUnread, true);
  });
}

void MainMenuTab::HandleDailyLevels() {
  Home().SetDailyLevelActions([this](DailyLevelInterface& card) { OnClickedDailyLevel(card); },
                              [this] { OnClickedDailyLevelReward(); });
  if (dailyLevelCompletedIndication) dailyLevelCompletedIndication->Hide(true);
  Home().SetDailyLevelSet(GroupType::INTRODUCTION);
  // The strip stays hidden while the introduction group is awaited; ShowDailyLevelsOnceReady then
  // decides whether it appears.
  if (dailyLevelDisplayHandler) dailyLevelDisplayHandler->GetSceneObject().SetActive(false);
  std::weak_ptr<int> alive = lifetime;
  Home().WaitForGroup(GroupType::INTRODUCTION, [this, alive] {
    if (!alive.expired()) ShowDailyLevelsOnceReady();
  });
}

void MainMenuTab::ShowDailyLevelsOnceReady() {
  // Both conditions must hold. An uncompleted introduction group is still not shown once the
  // online value is FINISHED, and a completed one is not shown whatever that value is.
  const bool showDailyLevels =
      !Home().IsGroupCompleted(GroupType::INTRODUCTION) && Home().ReadyToShowDailyLevelOnline() != Value::FINISHED;
  if (dailyLevelDisplayHandler) dailyLevelDisplayHandler->GetSceneObject().SetActive(showDailyLevels);
  SetDailyLevelBackgroundBlockerActive(showDailyLevels, showDailyLevels);
  // Clears the mark left by an earlier pass; only the online branch below can set it again.
  if (playButton) playButton->SetCustomHighlightActive(false, dailyLevelIndication, false);
  std::weak_ptr<int> alive = lifetime;
  if (!showDailyLevels) {
    Home().WaitForGroup(GroupType::ONLINE, [this, alive] {
      if (alive.expired() || !playButton) return;
      // The play button is marked only if it is not locked, the online group is still open, the
      // level browser is accessible and story mode is FINISHED. One failing condition clears the
      // mark.
      const bool indicate = !playButton->GetHighlightLocked() && !Home().IsGroupCompleted(GroupType::ONLINE) &&
                            Home().HasLevelBrowserAccess() && Home().HasStoryMode() == Value::FINISHED;
      playButton->SetCustomHighlightActive(indicate, dailyLevelIndication, true);
    });
    return;
  }
  if (!dailyLevelDisplayHandler) {
    Debug::Log(std::string(fullClassName) + interruptedText);
    return;
  }
  SetDailyLevelBackgroundBlockerActive(true, true);
  dailyLevelDisplayHandler->SetDailyLevelsLoadingIndicationActive(false);
  using Index = DailyLevelDisplayHandler::AnimationIndex;
  // With the current group completed there is nothing left to play, so the strip and the blocker
  // switched on above are hidden again.
  if (Home().IsCurrentGroupCompleted()) {
    if (Home().ReadyToShowDailyLevelOnline() != Value::FINISHED) Home().SetReadyToShowDailyLevelOnline(Value::STARTED);
    dailyLevelDisplayHandler->GetSceneObject().SetActive(false);
    SetDailyLevelBackgroundBlockerActive(false, false);
  } else if (Home().HasPresentedDailyLevels()) {
    dailyLevelDisplayHandler->PlayAnimation(Index::FINISHED, [] {});
  } else {
    // The wait may end after the player has moved to another page. The highlight plays only if
    // this page is still current; otherwise the strip goes straight to its finished state. In both
    // cases the levels count as presented from then on.
    if (UIObject::CurrentUIObject() == this) {
      DailyLevelDisplayHandler* display = dailyLevelDisplayHandler;
      display->PlayAnimation(Index::HIGHLIGHT, [this, alive, display] {
        // The handler may have been replaced or cleared while the animation ran, so the captured
        // pointer is used only if it still equals the member.
        if (!alive.expired() && dailyLevelDisplayHandler == display)
          display->SetNextAnimIndex(static_cast<int>(Index::FINISHED));
      });
    } else {
      dailyLevelDisplayHandler->PlayAnimation(Index::FINISHED, [] {});
    }
    Home().SetPresentedDailyLevels(true);
  }
}

void MainMenuTab::OnClickedDailyLevel(DailyLevelInterface& card) {
  Home().OpenDailyLevel(card,
                        std::make_shared<UIElement::UXData>(&Platform::UI::RectTransform::Of(card.GetSceneObject())));
}

void MainMenuTab::OnClickedDailyLevelReward() {
  // A completed group shows its completion mark; otherwise a click explains how the reward is
  // earned.
  if (Home().IsCurrentGroupCompleted()) {
    if (dailyLevelCompletedIndication) dailyLevelCompletedIndication->Show();
    return;
  }
  Home().OpenDailyRewardInfo(dailyRewardInfoScreen, dailyRewardInfoText);
}

void MainMenuTab::HandleEvent() {
  const std::vector<HomePageServices::Contest> contests = Home().Contests();
  const HomePageServices::Contest* taken = nullptr;
  // The first contest in the Submission phase wins; without one, the last in the list is taken.
  // With three contests of which the second is in Submission, the second is used; with none in
  // Submission, the third. An empty list leaves `taken` null. The pointer refers into the local
  // `contests`, so it must not be captured by the callback below.
  for (const HomePageServices::Contest& contest : contests) {
    taken = &contest;
    if (contest.phase == Events::EventManager::EventPhase::Submission) break;
  }
  // Hidden first, so an earlier contest's icon does not linger while the new picture loads or when
  // there is none to fetch.
  if (eventIndicationInterface) eventIndicationInterface->GetSceneObject().SetActive(false);
  if (!taken || !taken->fetchSmallIcon) return;
  std::weak_ptr<int> alive = lifetime;
  taken->fetchSmallIcon([this, alive](std::shared_ptr<Platform::Render::Texture2D> picture) {
    if (alive.expired() || !eventIndicationInterface) return;
    eventIndicationInterface->SetTexture(std::move(picture));
    eventIndicationInterface->GetSceneObject().SetActive(true);
  });
}

void MainMenuTab::SetDailyLevelBackgroundBlockerActive(bool active, bool visible) {
  if (!dailyLevelBackgroundBlocker) return;
  dailyLevelBackgroundBlocker->GetSceneObject().SetActive(active);
  // Visibility changes only the alpha and keeps the colour, so a blocker that is active but not
  // visible stays in the scene at alpha 0.
  dailyLevelBackgroundBlocker->SetColor(dailyLevelBackgroundBlocker->GetColor().WithAlpha(visible ? 1.0f : 0.0f));
}

}  // namespace TambleEngine::GraphicalInterface::MainMenu
