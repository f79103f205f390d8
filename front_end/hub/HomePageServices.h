// What the home page reads and asks of the game around it: the new-item,
// achievement, rank and currency state, the progression settled on entry,
// the equipped avatar and border, the daily-level groups and their display,
// the contests with their small icons, the counts of its navigation event,
// and the pages of other screens it leads to. The game's own form reaches
// the managers; tests install a recording double.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "front_end/hub/HubServices.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Sprite.h"
#include "progression/DailyLevelGroupHandler.h"
#include "progression/Events/EventManager.h"
#include "shell/pages/UIElement.h"
#include "widgets/DailyLevelInterface.h"

namespace TambleEngine::GraphicalInterface::MainMenu {

class HomePageServices {
public:
  using Value = HubServices::InstructionValue;
  using GroupType = DailyLevelGroupHandler::GroupType;
  using Origin = std::shared_ptr<UIElement::UXData>;
  using TextureCallback = std::function<void(std::shared_ptr<Platform::Render::Texture2D>)>;
  // One contest of the list, in its order: its phase and how to get its small icon.
  struct Contest {
    Events::EventManager::EventPhase phase = Events::EventManager::EventPhase::NotOpened;
    std::function<void(TextureCallback)> fetchSmallIcon;
  };
  // The counts of the home page's navigation event.
  struct Counts {
    std::int32_t beatenUserLevels = 0;
    std::int32_t visibleProjects = 0;
    std::int32_t publishedCreations = 0;
    std::int32_t ownedGold = 0;
    std::int32_t rank = 1;
  };

  virtual ~HomePageServices() = default;

  // --- Marks and progress ---
  virtual bool HasNewSkinOrAvatar() const;
  // RewardPingManager::OnNewRewardAdded.
  virtual std::function<void()> OnNewRewardAdded() const;
  virtual void SetOnNewRewardAdded(std::function<void()> action);
  virtual bool HasClaimableRegularAchievement() const;
  virtual int CurrentRank() const;
  virtual float RankProgress() const;
  virtual void ClaimAllAlreadyCompletedCampaignRewards();
  virtual void RetroactiveAwardRankRewards();
  virtual void HideCharacterPreview();
  virtual std::shared_ptr<const Platform::UI::Sprite> EquippedAvatarSprite() const;
  // None when no border is equipped.
  virtual std::shared_ptr<Platform::Render::Texture2D> EquippedAvatarBorderTexture() const;
  virtual Counts NavigationCounts() const;

  // --- Daily levels ---
  virtual void WaitForGroup(GroupType group, std::function<void()> ready);
  virtual bool IsGroupCompleted(GroupType group) const;
  virtual bool IsCurrentGroupCompleted() const;
  virtual Value ReadyToShowDailyLevelOnline() const;
  virtual void SetReadyToShowDailyLevelOnline(Value value);
  virtual Value HasStoryMode() const;
  virtual bool HasLevelBrowserAccess() const;
  virtual void SetDailyLevelSet(GroupType group);
  virtual bool HasPresentedDailyLevels() const;
  virtual void SetPresentedDailyLevels(bool presented);
  virtual void SetDailyLevelActions(std::function<void(DailyLevelInterface&)> level, std::function<void()> reward);
  // The daily-level viewer with the card's level and the current group's.
  virtual void OpenDailyLevel(DailyLevelInterface& card, Origin origin);
  // The pop-up of the current group's levels and reward with this text, the
  // reward blacked out when it is a hidden one.
  virtual void OpenDailyRewardInfo(const std::string& templateName, const std::string& text);

  // --- Contests and other screens ---
  virtual std::vector<Contest> Contests() const;
  // The profile's own move.
  virtual void GoToProfile(Origin origin);

  static HomePageServices& Current();
  // None puts the game's own back.
  static void Install(std::unique_ptr<HomePageServices> services);
};

}  // namespace TambleEngine::GraphicalInterface::MainMenu
