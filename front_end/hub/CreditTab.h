// The credits page, opened from the settings panel: the sources of the
// game's sounds and the licences they are used under, read from the shipped
// "credits/credits.json". Pressing an entry offers to open its web page.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/TypeName.h"
#include "shell/pages/UIObject.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "widgets/ClickShelf.h"
#include "widgets/FrontEndShelfItems.h"

namespace TambleEngine::GraphicalInterface::MainMenu {

class CreditTab : public UIObject {
public:
  static constexpr const char* fullClassName =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::MainMenu::CreditTab>();
  static constexpr const char* creditsFile = "credits/credits.json";
  static constexpr const char* openQuestion = "Do you want to open the webpage source?";

  ClickShelf* creditShelf = nullptr;
  ButtonInterface* closeButton = nullptr;

  // The sound entries, then the licence entries with empty names; none
  // (logged) when the file cannot be read.
  static std::vector<std::shared_ptr<Shelf::CreditContent>> Entries();
  void UpdateShelf();
  static void ClickContent(const std::shared_ptr<Shelf::BaseContent>& item);

protected:
  void OnInitPage() override;
  void OnEnter() override;
};

}  // namespace TambleEngine::GraphicalInterface::MainMenu
