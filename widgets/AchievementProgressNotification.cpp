/*
 * Copies what a toast shows of an achievement into a record when the record is made, and writes
 * that copy to the graphic when UpdateGraphics runs. Later changes to the achievement therefore do
 * not reach the toast. The icon comes from the source held in the slot, which has a default of its
 * own.
 */
#include "widgets/AchievementProgressNotification.h"

#include <algorithm>

#include "foundation/Debug.h"
#include "shell/services/ServiceSlot.h"
#include "widgets/NotificationGraphic.h"

namespace TambleEngine::GraphicalInterface {
namespace {

using RewardIcons = AchievementProgressNotification::RewardIcons;

// InCatalog answers true so that the constructor logs no error for a missing item; the null
// picture then leaves the toast without an icon.
class NoCatalog final : public RewardIcons {
public:
  bool InCatalog(const std::string&) const override { return true; }
  std::shared_ptr<const Platform::UI::Sprite> SmallPicture(const std::string&) const override { return nullptr; }
};

ServiceSlot<RewardIcons>& Slot() { return SlotWithDefault<RewardIcons, NoCatalog>(); }

}  // namespace

const RewardIcons& RewardIcons::Current() { return Slot().Get(); }
void RewardIcons::Install(std::unique_ptr<RewardIcons> icons) { Slot().Set(std::move(icons)); }

// With 12 reached and a goal of 10, the progress kept is 10.
AchievementProgressNotification::AchievementProgressNotification(const Achievement& achievement, int reached,
                                                                 NotificationType type)
    : BaseNotification(type),
      id(achievement.id),
      title(achievement.title),
      description(achievement.description),
      goal(achievement.goal),
      progress(std::min(reached, achievement.goal)) {
  const RewardIcons& icons = RewardIcons::Current();
  if (achievement.firstRewardItem.empty()) return;
  if (!icons.InCatalog(achievement.firstRewardItem)) {
    Debug::LogError(std::string(className) +
                    ": The user hasn't been rewarded this item yet as it doesn't exist in the inventory. Make sure it "
                    "has been added first.");
    return;
  }
  icon = icons.SmallPicture(achievement.firstRewardItem);
}

void AchievementProgressNotification::UpdateGraphics() {
  NotificationGraphic* shown = NotificationGraphic::Of(*this);
  if (!shown) return;
  shown->SetTitleText(title);
  shown->SetDescriptionText(description);
  // Without an icon, the sprite already on the graphic is left as it is.
  if (icon) shown->SetIconSprite(icon);
  shown->SetProgress(progress, goal);
}

}  // namespace TambleEngine::GraphicalInterface
