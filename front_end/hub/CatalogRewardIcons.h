// The reward icons of the achievement progress toasts, from the item
// catalog: a reward not claimed yet is not in the inventory, yet its
// picture is known. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "widgets/AchievementProgressNotification.h"

namespace TambleEngine::GraphicalInterface {

class CatalogRewardIcons final : public AchievementProgressNotification::RewardIcons {
public:
  bool InCatalog(const std::string& itemKey) const override;
  // The item's small picture as a whole-texture sprite, pivot in the middle, 100 pixels per unit.
  std::shared_ptr<const Platform::UI::Sprite> SmallPicture(const std::string& itemKey) const override;

  static void Install();
};

}  // namespace TambleEngine::GraphicalInterface
