// The rank preview, opened from the profile: every rank from 1 up to the one
// after the player's, each with the first reward for reaching it, scrolled
// to the player's rank. A rank whose reward list is empty is listed without
// a reward and named in a warning.
#pragma once

#include <memory>
#include <vector>

#include "foundation/TypeName.h"
#include "shell/pages/UIObject.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "widgets/ClickShelf.h"
#include "widgets/FrontEndShelfItems.h"

namespace TambleEngine::GraphicalInterface::MainMenu {

class RankPreviewTab : public UIObject {
public:
  static constexpr const char* fullClassName =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::MainMenu::RankPreviewTab>();
  static constexpr const char* shelfName = "RankPreviewShelf";
  static constexpr const char* pageName = "RankPreview";

  ClickShelf* rankShelf = nullptr;
  ButtonInterface* closeButton = nullptr;

  // The items the shelf shows, in order.
  static std::vector<std::shared_ptr<Shelf::RankContent>> RankItems();
  void UpdateShelf();

protected:
  void OnInitPage() override;
  void OnEnter() override;
};

}  // namespace TambleEngine::GraphicalInterface::MainMenu
