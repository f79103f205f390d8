// What the editor needs of progression and of the main menu, which come
// later in the build: the currency bar, the locked standard assets, the
// editor tutorial's state, the owned project slots and the tab the main
// menu opens on. Until those layers install their own, the stand-in counts
// the editor tutorial as finished, owns 3 of at most 10 project slots and
// remembers the next tab.
#pragma once

#include <memory>

namespace TambleEngine::GraphicalInterface::Editor {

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
  // Inventory::GetItemByKey ("PROJECT_SLOTS").
  virtual SlotItem ProjectSlotItem() const = 0;
  // MenuSelectionTab's class-wide next tab.
  virtual void SetNextMainMenuTab(TabType tab) = 0;
  virtual TabType NextMainMenuTab() const = 0;

  static EditorProgressionServices& Current();
  // None puts the stand-in back.
  static void Install(std::unique_ptr<EditorProgressionServices> services);
};

}  // namespace TambleEngine::GraphicalInterface::Editor
