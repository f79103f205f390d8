// The toast record of an achievement's progress: the achievement's
// title and description, the icon of its first reward item and the bar with
// "progress / goal". The achievements themselves belong to progression,
// which hands the toast queue what it shows of one (Achievement below) and
// installs the source of the reward icons (RewardIcons); until then toasts
// show no icon. The icon is the catalog item's, whether or not the player
// owns it yet: an unclaimed achievement's reward is not owned. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Sprite.h"
#include "shell/widget_bases/BaseNotification.h"
#include "foundation/TypeName.h"

namespace TambleEngine::GraphicalInterface {

class AchievementProgressNotification final : public BaseNotification {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::AchievementProgressNotification>();

  // What the toasts read of an achievement.
  struct Achievement {
    enum class Type { Regular = 0, Daily = 1 };
    std::string id;
    std::string title;
    std::string description;
    Type type = Type::Regular;
    int currentProgress = 0;
    int goal = 1;
    // The key of the first reward item; empty when the achievement rewards nothing.
    std::string firstRewardItem;
  };

  // The small pictures of the catalog's items.
  class RewardIcons {
  public:
    virtual ~RewardIcons() = default;
    // Whether the catalog holds an item under the key.
    virtual bool InCatalog(const std::string& itemKey) const = 0;
    // Its small picture, when it has one.
    virtual std::shared_ptr<const Platform::UI::Sprite> SmallPicture(const std::string& itemKey) const = 0;

    static const RewardIcons& Current();
    // None puts the default back: no catalog is known and toasts show no icon.
    static void Install(std::unique_ptr<RewardIcons> icons);
  };

  // The progress is capped at the goal; the icon is looked up once, here.
  AchievementProgressNotification(const Achievement& achievement, int reached, NotificationType type);

  const std::string& CurrentAchievementID() const { return id; }
  int Progress() const { return progress; }
  int Goal() const { return goal; }

  void UpdateGraphics() override;

private:
  std::string id;
  std::string title;
  std::string description;
  int goal;
  int progress;
  std::shared_ptr<const Platform::UI::Sprite> icon;
};

}  // namespace TambleEngine::GraphicalInterface
