// What the editor needs of progression and of the main menu, which come
// later in the build: the currency bar, the locked standard assets, the
// editor tutorial's state, the owned project slots and the tab the main
// menu opens on. Until those layers install their own, the stand-in counts
// the editor tutorial as finished, owns 3 of at most 10 project slots and
// remembers the next tab.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace TambleEngine::GraphicalInterface::Editor {

class ThemeItemView;

class EditorProgressionServices {
public:
  // InstructionStateManager::Value.
  enum class InstructionValue { NONE = 0, STARTED = 1, FINISHED = 2 };
  // MenuSelectionTab::TabType.
  enum class TabType { Home = 0, Play = 1, Create = 2, StoryMode = 3 };
  // The inventory item "PROJECT_SLOTS".
  struct SlotItem {
    int amount = 0;
    int maxAmount = 0;
  };

  static constexpr const char* projectSlotsKey = "PROJECT_SLOTS";

  virtual ~EditorProgressionServices() = default;

  // CurrencyManager::SetVisible.
  virtual void SetCurrencyBarVisible(bool visible, bool absolute, bool updateDisplay) = 0;
  // LockedAssetManager::UpdateLockedAssets.
  virtual void UpdateLockedAssets() = 0;
  // InstructionStateManager::GetState (HasEditorTutorial).
  virtual InstructionValue EditorTutorialState() const = 0;
  // The trial publish ends the editor tutorial, whichever way the player
  // reached it: the Create tab's next new project is the player's own, not
  // another copy of the trial. The stand-in keeps no state.
  virtual void FinishEditorTutorial() {}
  // Inventory::GetItemByKey ("PROJECT_SLOTS").
  virtual SlotItem ProjectSlotItem() const = 0;
  // MenuSelectionTab's class-wide next tab.
  virtual void SetNextMainMenuTab(TabType tab) = 0;
  virtual TabType NextMainMenuTab() const = 0;
  // PurchaseConfirmScreen in the named dialog template for the item; the
  // action runs after a purchase. The stand-in sells nothing.
  virtual void PromptPurchase(const std::string& /*dialogTemplate*/, const std::string& /*itemKey*/,
                              const std::string& /*text*/, std::function<void()> /*purchased*/) {}
  // CharacterHandler: the character says the dialogue key (bottom left,
  // normal bubble). The stand-in logs nothing and shows nothing.
  // The Create tab makes a new project (a fresh one, or the tutorial copy
  // while the tutorial is unfinished) and opens the viewer for it; the
  // Create tab is marked selected in the main menu's tab bar. The stand-in
  // does neither.
  virtual void CreateTabNewProject(bool /*isFirstProject*/) {}
  virtual void MarkCreateTabSelected() {}
  virtual void CharacterSay(const std::string& /*character*/, const std::string& /*dialogueKey*/) {}
  // Inventory::GetItemsByTags and CatalogDatabase::GetItemsWithTags for the
  // theme items (in catalog order). The stand-in has none.
  virtual std::vector<std::shared_ptr<const ThemeItemView>> InventoryThemes(const std::vector<std::string>&) const {
    return {};
  }
  virtual std::vector<std::shared_ptr<const ThemeItemView>> CatalogThemes(const std::vector<std::string>&) const {
    return {};
  }

  static EditorProgressionServices& Current();
  // None puts the stand-in back.
  static void Install(std::unique_ptr<EditorProgressionServices> services);
};

}  // namespace TambleEngine::GraphicalInterface::Editor
