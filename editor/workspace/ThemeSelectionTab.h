// The editor page on which the player picks the level's theme. Themes are
// inventory items of the catalog: owned ones apply at once, the others are
// offered for purchase first. Choosing one also makes it the player's
// equipped theme and writes it into the open project. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "play_screen/ThemeManager.h"
#include "shell/pages/UIObject.h"
#include "widgets/FrontEndShelfViews.h"
#include "widgets/Shelf.h"

namespace TambleEngine::Edit {
class Project;
}  // namespace TambleEngine::Edit
namespace TambleEngine::GraphicalInterface {
class ButtonInterface;
class ClickShelf;
}  // namespace TambleEngine::GraphicalInterface

namespace TambleEngine::GraphicalInterface::Editor {

// A theme item of the catalog as the page sees it.
class ThemeItemView : public InventoryItemView {
public:
  Kind GetKind() const override { return Kind::Theme; }
  virtual ThemeManager::ThemeType ThemeType() const = 0;
};

class ThemeSelectionTab : public UIObject {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.Editor.ThemeSelectionTab";
  static constexpr const char* shelfName = "ThemeSelectionShelf";
  static constexpr const char* purchaseTemplate = "BasicPurchaseScreen";
  static constexpr const char* purchaseText = "Would you like to buy this item?";
  static constexpr const char* themeTag = "Theme";
  static inline const std::vector<std::string> themeTags = {"Platformer", "Base", "Theme"};

  Platform::Engine::Handle<ButtonInterface> confirmButton;
  Platform::Engine::Handle<ClickShelf> themeShelf;
  Edit::Project* currentProject = nullptr;

  void Set(Edit::Project* project) { currentProject = project; }
  void InitShelf();
  void ShowCurrentSelected();
  void EquipItem(const std::shared_ptr<Shelf::BaseContent>& entry);
  // The key of the entry shown as equipped; empty when none is.
  const std::string& EquippedKey() const { return equippedKey; }

protected:
  void OnInitPage() override;
  void OnEnter() override;

private:
  void Apply(const std::shared_ptr<Shelf::BaseContent>& entry);
  std::string equippedKey;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
