// The player's own page: name, avatar and border, rank, the rendered
// character, play and creation statistics, the most popular published level
// and the recently played ones; it leads to the shop's avatar and skin
// tabs, the rank preview and the name change. The name is set only through
// the online layer's name input and shown as plain text. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/TypeName.h"
#include "online/GetLevelManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RawImage.h"
#include "shell/pages/UIObject.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "widgets/LevelMetaDataInterface.h"

namespace TambleEngine::GraphicalInterface::PlayerProfile {

class PlayerProfileTab : public UIObject {
public:
  static constexpr const char* fullClassName =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::PlayerProfile::PlayerProfileTab>();
  static constexpr const char* pageName = "AchievementProfile0";
  static constexpr const char* nameChangeEvent = "name_change";
  static constexpr int likeWeight = 10;

  enum class LevelType : std::int32_t { RECENTLYPLAYED = 0, PUBLISHED = 1 };
  enum class ShopTabType { Avatar, Skin };

  // --- Authored data ---
  ButtonInterface* nameChangeButton = nullptr;
  ButtonInterface* skinSelectionTabButton = nullptr;
  ButtonInterface* avatarSelectionTabButton = nullptr;
  ButtonInterface* rankPreviewTabButton = nullptr;
  ButtonInterface* closeButton = nullptr;
  // Opens the chooser between the story and the player levels.
  ButtonInterface* playHubButton = nullptr;
  Platform::UI::RawImage* skinImageRender = nullptr;
  Platform::UI::Image* avatarImage = nullptr;
  Platform::UI::Image* avatarBorderImage = nullptr;
  Platform::UI::Label* currentLevel = nullptr;
  Platform::UI::Image* progressBarImage = nullptr;
  Platform::UI::Label* usernameText = nullptr;
  Platform::UI::Label* statsPlayLevelsBeaten = nullptr;
  Platform::UI::Label* statsPlayStarsCollected = nullptr;
  Platform::UI::Label* statsPlayTimesAt1 = nullptr;
  Platform::UI::Label* statsCreateLevelsPublished = nullptr;
  Platform::UI::Label* statsCreateTotalPlays = nullptr;
  Platform::UI::Label* statsCreateTotalLikes = nullptr;
  Platform::Engine::SceneObject* mostPopularNone = nullptr;
  LevelMetaDataInterface* mostPopularExists = nullptr;
  std::vector<LevelMetaDataInterface*> recentlyPlayed;
  Platform::Engine::SceneObject* noRecentlyPlayedHolder = nullptr;

  void OnClickStore(ShopTabType tab);
  void OnNameChangeButton();
  void ShowCurrentAvatar();
  void ShowCurrentAvatarBorder();
  void UpdateRankProgress();
  void UpdateStats();
  // Opens the level browser on the player's own or recently played levels.
  static void OpenLevelLink(LevelType type);
  static const char* LevelTypeName(LevelType type);

protected:
  void OnInitPage() override;
  void OnEnter() override;
  void OnLeave(UIObject* nextUIObject) override;

private:
  void ShowPublishedLevels(const Network::GetLevelManager::LevelList& levels);
  void UpdateRecentlyPlayed();

  // Answers to an earlier request, or after the page was left, are dropped.
  int levelListRequest = 0;
};

}  // namespace TambleEngine::GraphicalInterface::PlayerProfile
