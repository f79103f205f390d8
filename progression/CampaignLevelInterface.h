// A campaign level node of a campaign map: which level it shows, the nodes
// to beat first, its texts and pictures, and its three looks (playable,
// completed with the run's stars, locked). The reward showers stand for the
// hub's reward tiles: each shows one of the level's rewards.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "progression/CampaignManager.h"
#include "shell/widget_bases/ButtonInterface.h"

namespace TambleEngine::GraphicalInterface {

class CampaignLevelInterface : public ButtonInterface {
public:
  using ObjectHandle = Platform::Engine::Handle<Platform::Engine::SceneObject>;
  using SpritePtr = std::shared_ptr<const Platform::UI::Sprite>;

  std::string LevelUUID() const;
  std::shared_ptr<LevelReward> GetLevelReward() const;
  bool IsBeaten() const;
  const std::vector<Platform::Engine::Handle<CampaignLevelInterface>>& RequiredBeatenLevels() const {
    return requiredBeatenLevels;
  }
  const std::string& LevelName() const { return levelName; }
  const std::string& LevelDescriptionText() const { return levelDescriptionText; }
  const SpritePtr& LevelThumbnail() const { return levelThumbnailSprite; }
  bool ShowEpilogue() const { return showEpilogue; }
  const std::string& EpilogueText() const { return epilogueText; }
  const SpritePtr& EpilogueSprite() const { return epilogueSprite; }
  const std::function<void()>& OnCompletedEvent() const { return onCompletedEvent; }

  // The three looks; the widget's own lock (SetLocked(bool)) stays as it is.
  using ButtonInterface::SetLocked;
  void SetPlayable();
  void SetCompleted();
  void SetLocked();

  std::vector<Platform::Engine::Handle<CampaignLevelInterface>> requiredBeatenLevels;
  CampaignManager::GroupType groupType = CampaignManager::GroupType::INTRODUCTION;
  int levelIndex = 0;
  std::vector<ObjectHandle> rewardShower;
  // Hidden with the showers, and when the level has no rewards.
  std::vector<ObjectHandle> excludedObjects;
  std::function<void()> onCompletedEvent;
  std::string levelName = "Blueberry Mountain";
  std::string levelDescriptionText = "A story begins...";
  SpritePtr levelThumbnailSprite;
  bool showEpilogue = false;
  std::string epilogueText = "Well done!";
  SpritePtr epilogueSprite;
  Platform::Engine::Handle<Platform::UI::Image> levelGraphicImage;
  SpritePtr beatenGraphicSprite;
  SpritePtr unbeatenGraphicSprite;
  ObjectHandle intervalEffect;
  ObjectHandle highlight;
  ObjectHandle lockedHighlight;
  std::array<Platform::Engine::Handle<Platform::UI::Image>, 3> starImages;
  Platform::UI::Color goldStarColor{1.0f, 1.0f, 1.0f, 1.0f};
  Platform::UI::Color fadedStarColor{0.2f, 0.2f, 0.2f, 0.3f};

private:
  void SetLook(bool interactable, bool interval, bool highlighted, bool lockedLook, bool stars, bool showers,
               const SpritePtr& image);
  void ShowRewardShowers(bool show);
};

}  // namespace TambleEngine::GraphicalInterface
