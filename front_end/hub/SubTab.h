// The base of the shop's two sub-tabs: it fills the page's item shelf with
// the catalog items of one tag (owned ones unlocked, the others locked),
// keeps the one selected item, marks which item is equipped, and carries
// out a tutorial's prompt selection (lead the player to one named item, run
// an action once it is selected and once it is equipped). A selected item
// that the shelf no longer holds (an equipped key the downloaded catalog
// dropped) is logged and the first entry selected instead. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/TypeName.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "progression/Items/InventoryItem.h"
#include "widgets/ClickShelf.h"
#include "widgets/FrontEndShelfItems.h"

namespace TambleEngine::GraphicalInterface::Shop {

// ShopTab::TabType.
enum class TabType { None = 0, Avatar = 1, Skin = 2 };

class SubTab : public Platform::Engine::Component {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::Shop::SubTab>();
  static constexpr const char* itemShelfName = "ShopItem";
  static constexpr const char* categoryShelfName = "ShopCategory";
  using ItemPtr = std::shared_ptr<Items::InventoryItem>;
  using Entry = Shelf::PurchasableItemContent;

  // A tutorial's request to select and equip one item.
  struct PromptSelection {
    std::string itemName;
    TabType tabType = TabType::None;
    int categoryIndex = 0;
    std::function<void()> onSelected;
    std::function<void()> onEquipped;
    // Each runs at most once: the action is cleared before it runs.
    void InvokeOnSelected();
    void InvokeOnEquipped();
  };

  struct SelectedItemData {
    ItemPtr Item;
    std::shared_ptr<Entry> Content;
    std::string Tag;
    bool Owned = false;
    bool Equipped = false;
    SelectedItemData(std::shared_ptr<Entry> content, std::string tag);
    // Owned and Equipped again; the entry's lock follows.
    void UpdateData();
  };

  using SelectionAction = std::function<void(const SelectedItemData&)>;
  using CategoryAction = std::function<void(SubTab&, int)>;

  TabType tabType = TabType::None;
  Platform::Engine::Handle<ClickShelf> itemShelf;
  Platform::Engine::Handle<ClickShelf> categoryShelf;
  SelectionAction onSelectedItemChanged;
  CategoryAction onCategoryDrawn;

  // --- The sub-tab's steps ---
  virtual TabType GetTabType() const { return tabType; }
  virtual int CategoryIndex() const = 0;
  virtual void Init();
  virtual void OnEquipped();
  virtual void OnDisplay() {}
  virtual void OnHide() {}
  virtual std::string FetchTag() const = 0;
  virtual void DrawShelves(ClickShelf* items, ClickShelf* categories);
  virtual void DrawItemShelf(ClickShelf& shelf);
  virtual void DrawCategoryShelf(ClickShelf& shelf);
  virtual void OnSelectItem(const std::shared_ptr<Shelf::BaseContent>& entry);
  virtual void OnSelectCategory(const std::shared_ptr<Shelf::BaseContent>& entry);
  virtual void OnSelectedItemChanged(const ItemPtr& item, const std::string& tag);
  virtual void OnPromptSelectionChange(ClickShelf* items, ClickShelf* categories, bool hasPrompt, bool throwException);

  void Display(ClickShelf* items, ClickShelf* categories, SelectionAction onSelected, CategoryAction onDrawn);
  void UnInit();
  void Disable();
  void SetSelectedItem(const ItemPtr& item, const std::string& tag);
  void UpdatePromptSelection(ClickShelf* items, ClickShelf* categories, bool throwException);
  std::vector<std::shared_ptr<Entry>> ItemShelfContentList() const;
  std::vector<std::shared_ptr<Shelf::BaseContent>> CategoryShelfContentList() const;

  // The owned items of the tag, and the catalog's other inventory items of it in catalog order.
  static std::pair<std::vector<ItemPtr>, std::vector<ItemPtr>> FetchItemsOfTag(const std::string& tag);
  static std::string CurrentTag();
  static SubTab* CurrentTab() { return currentTab.Get(); }
  static const std::shared_ptr<SelectedItemData>& Selected() { return selected; }
  static const std::shared_ptr<PromptSelection>& PromptSelect() { return currPromptSelection; }
  // Refreshes the shown sub-tab's prompt marks, reporting no error.
  static void SetPromptSelect(std::shared_ptr<PromptSelection> prompt);
  static const std::vector<Platform::Engine::Handle<SubTab>>& AllTabs() { return allTabs; }
  // The key of the player's equipped item with the tag; empty when none.
  static std::string EquippedKey(const std::string& tag);
  // Forgets the class-wide state (tests).
  static void ResetForTests();

protected:
  // The entries of the items: owned ones unlocked and featured by their
  // badge (read away), the others locked; sorted; put on the shelf, which
  // is shown; then the item to select is selected.
  void FillItemShelf(ClickShelf& shelf, const std::function<std::shared_ptr<Entry>(const ItemPtr&, bool, bool)>& make,
                     const ItemPtr& toSelect);

  static std::vector<Platform::Engine::Handle<SubTab>> allTabs;
  static std::shared_ptr<PromptSelection> currPromptSelection;
  static Platform::Engine::Handle<SubTab> currentTab;
  static std::shared_ptr<SelectedItemData> selected;
};

}  // namespace TambleEngine::GraphicalInterface::Shop
