// The cards that the front-end shelf items fill: a local project, an online
// level, a daily level, a contest, a shop category tab, a shop item, a
// reward and a day of the daily-login calendar, an achievement, a rank and a
// mailbox message. Each is a button whose operations the screens' own
// cards (hub, shop, browsing and progression) extend; what is here is the
// plain look used while a kind has no authored template: the title, the
// picture and the attention rim as the selection mark. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "shell/widget_bases/ButtonInterface.h"
#include "widgets/FrontEndShelfViews.h"
#include "widgets/MessageInterface.h"
#include "widgets/DailyLevelInterface.h"
#include "widgets/LevelMetaDataInterface.h"
#include "widgets/ProjectMetaDataInterface.h"
#include "foundation/TypeName.h"

namespace TambleEngine::GraphicalInterface {

namespace Events {

class EventInterface : public ButtonInterface {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::Events::EventInterface>();
  static constexpr const char* noContestTerm = "Event/NoContest";
  std::string ClassName() const override { return className; }
  // The keyword looks "VALID_EVENT" or "NULL_EVENT", the type's name and
  // the phase's ("PHASE_SUBMISSION", "PHASE_VALIDATION", "PHASE_CLOSED").
  virtual void Set(std::shared_ptr<const ContestEventView> e);
  // "SELECTED" or "UNSELECTED", and the attention rim.
  virtual void SetSelected(bool selected);
};

}  // namespace Events

class InventoryCategoryTypeInterface : public ButtonInterface {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::InventoryCategoryTypeInterface>();
  std::string ClassName() const override { return className; }
  virtual void SetSelected(bool selected) { SetHightlightIndicate(selected, true); }
  virtual void SetNewReward(bool) {}
};

class PurchasableItemInterface : public ButtonInterface {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::PurchasableItemInterface>();
  std::string ClassName() const override { return className; }
  // Shows the visual and the item's name, then unselected and unequipped.
  virtual void Set(std::shared_ptr<const InventoryItemView> item, std::shared_ptr<Platform::Render::Texture> visual,
                   bool isLocked);
  virtual void SetLocked(bool isLocked) { SetHighlightLocked(isLocked, true); }
  virtual void SetFeaturedItem(bool) {}
  virtual void SetSelected(bool selected) { SetHightlightIndicate(selected, true); }
  virtual void SetEquipped(bool) {}
};

class RewardCardInterface : public ButtonInterface {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::RewardCardInterface>();
  std::string ClassName() const override { return className; }
  // Without an item the card shows its title only and no picture.
  virtual void Set(std::shared_ptr<const InventoryItemView> item, int amount, bool useBigTexture,
                   const std::string& titleText);
};

class AchievementCardInterface : public ButtonInterface {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::AchievementCardInterface>();
  std::string ClassName() const override { return className; }
  virtual void Set(std::shared_ptr<const AchievementView> achievement);
};

class DailyAchievementCardInterface : public ButtonInterface {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::DailyAchievementCardInterface>();
  std::string ClassName() const override { return className; }
  virtual void Set(std::shared_ptr<const AchievementView> achievement);
};

class RankRewardCardInterface : public ButtonInterface {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::RankRewardCardInterface>();
  using RankItem = std::pair<std::shared_ptr<const InventoryItemView>, int>;
  std::string ClassName() const override { return className; }
  virtual void Set(int rank, const RankItem& rankItem);
};

}  // namespace TambleEngine::GraphicalInterface
