// Every regular achievement in one list, those not yet claimed first and
// then the nearest to done; pressing a claimable one claims it.
#pragma once

#include <memory>
#include <vector>

#include "foundation/TypeName.h"
#include "shell/pages/UIObject.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "widgets/ClickShelf.h"
#include "widgets/FrontEndShelfItems.h"

namespace TambleEngine::GraphicalInterface::MainMenu {

class RegularAchievementTab : public UIObject {
public:
  static constexpr const char* fullClassName =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::MainMenu::RegularAchievementTab>();
  static constexpr const char* shelfName = "RegularAchievementShelf";
  static constexpr float animateInterval = 0.04f;

  ClickShelf* achievementShelf = nullptr;
  ButtonInterface* closeButton = nullptr;

  // The items in the order shown.
  static std::vector<std::shared_ptr<Shelf::AchievementContent>> AchievementItems();
  void UpdateShelf();
  void SelectAchievement(const std::shared_ptr<Shelf::BaseContent>& item);

protected:
  void OnInitPage() override;
  void OnEnter() override;
};

}  // namespace TambleEngine::GraphicalInterface::MainMenu
