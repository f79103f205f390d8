// A built-in campaign level's list record: its reference name in the
// shipped campaign files and the reward it gives. The progression layer's
// campaign records derive from it.
#pragma once

#include <memory>
#include <string>

#include "play_screen/FinishLevelManager.h"
#include "shell/pages/BaseMetaData.h"

namespace TambleEngine {

class CampaignLevelData : public BaseMetaData {
public:
  void FetchAvatarSprite(AvatarCallback callback) override {
    if (callback) callback(nullptr, false);
  }
  void FetchThumbnail(ThumbnailCallback callback, bool) override {
    if (callback) callback(nullptr, false);
  }

  std::string referenceName;
  std::shared_ptr<GraphicalInterface::LevelReward> levelReward;
};

}  // namespace TambleEngine
