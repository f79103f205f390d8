// What the profile, achievement and rank pages read of the player and ask
// of the screens beside them: the achievements, the rank, the user record
// and its play information, the own published levels, the rendered
// character, the level browser's section, the shop's first sub-tab, the
// name input and the currency bar. The default reads the game's managers
// and the signed-in user, and shows the avatar preview; the level browser's
// section and the shop's sub-tab belong to those pages, which the program
// wires in (until then they do nothing). Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "online/GetLevelManager.h"
#include "platform/render/Texture.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Sprite.h"
#include "progression/Achievement.h"
#include "progression/RewardServices.h"

namespace TambleEngine::GraphicalInterface {

class ProfileServices {
public:
  using LevelList = Network::GetLevelManager::LevelList;
  using OrderBy = Network::GetLevelManager::OrderBy;
  enum class ShopStartTab { Avatar, Skin };

  virtual ~ProfileServices() = default;

  // --- Achievements (the achievement manager) ---
  virtual std::vector<Achievement*> RegularAchievements();
  virtual Achievement* GetAchievement(int id);
  virtual bool HasClaimableRegular();

  // --- Rank (the rank manager) ---
  virtual int CurrentRank();
  virtual float RankProgress();
  virtual int MaxRank();
  virtual std::optional<std::vector<RewardServices::Reward>> GetRankReward(int rank);

  // --- The signed-in player ---
  virtual std::string UserName();
  virtual int BeatenLevels();
  virtual int TotalStars();
  virtual int TimesAt1();
  virtual int PublishedLevels();
  virtual LevelList RecentlyPlayed();
  // Page 0 of the own levels, without forcing a refresh; the answer may come later.
  virtual void GetPublishedLevels(std::function<void(const LevelList&)> answer);
  virtual std::shared_ptr<const Platform::UI::Sprite> AvatarSprite();
  virtual std::shared_ptr<Platform::Render::Texture> AvatarBorderTexture();
  // The name input (4 to 15 characters, through the online layer); `done` runs whatever the outcome.
  virtual void InputUserName(std::function<void()> done);
  virtual void ShowCurrenciesQuickly();

  // --- The screens beside the profile ---
  // The player's character (the avatar preview), dressed in the equipped items and facing left, into the picture.
  virtual void ShowCharacterPreview(Platform::UI::RawImage& target);
  virtual void HideCharacterPreview();
  // The level browser's next section: no page, the order, no search, refreshed.
  // The level browser opens on this section next time.
  virtual void SetLevelBrowserSection(OrderBy order);
  // The shop page opens on this sub-tab next time.
  virtual void SetShopStartTab(ShopStartTab tab);

  static ProfileServices& Current();
  // None puts the game's default back.
  static void Install(std::unique_ptr<ProfileServices> services);
};

}  // namespace TambleEngine::GraphicalInterface
