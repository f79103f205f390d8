/*
 * Runs the shared cycle of a shop sub-tab: display, fill the shelves, select an item, mark the
 * equipped one and follow a prompt. Display makes the tab current, stores the shelves and
 * callbacks, then draws; FillItemShelf builds the entries and ends by selecting one, which
 * notifies the page and refreshes the prompt marks. The tab list, current tab, selection and
 * prompt are static, so the sub-tabs share them and one selection exists at a time. Init must run
 * on a tab before Display can switch it off in favour of another.
 */
#include "front_end/hub/SubTab.h"

#include <algorithm>
#include <stdexcept>

#include "foundation/Debug.h"
#include "foundation/ErrorExceptionInterface.h"
#include "front_end/hub/CharacterPreviewRenderer.h"
#include "front_end/hub/ShopItemView.h"
#include "front_end/hub/ShopTab.h"
#include "front_end/rewards/RewardPingManager.h"
#include "online/UserManager.h"
#include "platform/engine/SceneObject.h"
#include "progression/Database/CatalogDatabase.h"
#include "progression/Inventory.h"

namespace TambleEngine::GraphicalInterface::Shop {
namespace {

// Null when nobody is signed in or the user's inventory is of another type; callers then treat the
// player as owning nothing.
Items::Inventory* PlayerInventory() {
  auto* user = Network::UserManager::User.get();
  return user ? dynamic_cast<Items::Inventory*>(&user->Inventory()) : nullptr;
}

bool OwnsItem(const SubTab::ItemPtr& item, const std::string& tag) {
  const Items::Inventory* inventory = PlayerInventory();
  if (!inventory || !item) return false;
  const auto owned = inventory->GetItemsByTags({tag});
  // Compares pointers, not keys, so the item must be the same object the inventory holds.
  return std::find(owned.begin(), owned.end(), item) != owned.end();
}

SubTab::ItemPtr ItemOf(const Shelf::BaseContent* content) {
  const auto* entry = dynamic_cast<const Shelf::PurchasableItemContent*>(content);
  return entry ? ShopItemView::ItemOf(entry->Item()) : nullptr;
}

}  // namespace

std::vector<Platform::Engine::Handle<SubTab>> SubTab::allTabs;
std::shared_ptr<SubTab::PromptSelection> SubTab::currPromptSelection;
Platform::Engine::Handle<SubTab> SubTab::currentTab;
std::shared_ptr<SubTab::SelectedItemData> SubTab::selected;

void SubTab::PromptSelection::InvokeOnSelected() {
  if (!onSelected) return;
  // The action is moved out and the member cleared before the call, because the action may come
  // back here through a selection change. The local copy also keeps it alive if it replaces the
  // prompt.
  const auto action = std::move(onSelected);
  onSelected = nullptr;
  action();
}

void SubTab::PromptSelection::InvokeOnEquipped() {
  if (!onEquipped) return;
  const auto action = std::move(onEquipped);
  onEquipped = nullptr;
  action();
}

// Item is declared before Content, so it is read from the entry before the pointer is moved away.
// Reordering those members would break this.
SubTab::SelectedItemData::SelectedItemData(std::shared_ptr<Entry> content, std::string tag)
    : Item(ItemOf(content.get())), Content(std::move(content)), Tag(std::move(tag)) {
  UpdateData();
}

void SubTab::SelectedItemData::UpdateData() {
  Owned = OwnsItem(Item, Tag);
  Equipped = Item && EquippedKey(Tag) == Item->key;
  if (Content) Content->SetIsLocked(!Owned);
}

// Empty both when nobody is signed in and when nothing with the tag is equipped, so callers test
// for empty before comparing it with an item's key.
std::string SubTab::EquippedKey(const std::string& tag) {
  auto* user = Network::UserManager::User.get();
  if (!user) return {};
  return user->GetCurrentlyEquippedItemWithTags({tag}).value_or("");
}

void SubTab::ResetForTests() {
  allTabs.clear();
  currPromptSelection.reset();
  currentTab = nullptr;
  selected.reset();
}

void SubTab::Init() {
  allTabs.emplace_back(this);
  // With no current tab, the next Display goes through in full instead of stopping at its check
  // for the tab already shown.
  currentTab = nullptr;
}

// Empties the list shared by the sub-tabs, not just this one's entry, so each needs Init again
// before Display can disable it.
void SubTab::UnInit() {
  OnHide();
  allTabs.clear();
}

void SubTab::Disable() {
  GetSceneObject().SetActive(false);
  OnHide();
}

std::string SubTab::CurrentTag() {
  SubTab* tab = CurrentTab();
  return tab ? tab->FetchTag() : std::string();
}

void SubTab::SetPromptSelect(std::shared_ptr<PromptSelection> prompt) {
  currPromptSelection = std::move(prompt);
  if (SubTab* tab = CurrentTab()) tab->UpdatePromptSelection(tab->itemShelf.Get(), tab->categoryShelf.Get(), false);
}

std::pair<std::vector<SubTab::ItemPtr>, std::vector<SubTab::ItemPtr>> SubTab::FetchItemsOfTag(const std::string& tag) {
  std::vector<ItemPtr> owned, unowned;
  if (const Items::Inventory* inventory = PlayerInventory()) owned = inventory->GetItemsByTags({tag});
  // Catalog records that are not inventory items are dropped, and an item already among the owned
  // ones is not listed twice.
  for (const auto& record : Database::CatalogDatabase::GetItemsWithTags({tag})) {
    auto item = std::dynamic_pointer_cast<Items::InventoryItem>(record);
    if (item && std::find(owned.begin(), owned.end(), item) == owned.end()) unowned.push_back(std::move(item));
  }
  return {std::move(owned), std::move(unowned)};
}

void SubTab::Display(ClickShelf* items, ClickShelf* categories, SelectionAction onSelected, CategoryAction onDrawn) {
  if (CurrentTab() == this) return;
  CharacterPreviewRenderer::UpdateToCurrentCharacter(CharacterPreviewRenderer::Genre::Platformer);
  // Set before drawing, because FillItemShelf takes its tag from the current tab. The selection is
  // cleared too, so the first item chosen on the new shelf counts as a change.
  currentTab = this;
  selected.reset();
  itemShelf = items;
  categoryShelf = categories;
  // Stored before the shelves are drawn, since drawing already selects an item and reports it
  // through this callback.
  onSelectedItemChanged = std::move(onSelected);
  onCategoryDrawn = std::move(onDrawn);
  // Goes through a copy, so a change to the list during an OnHide cannot upset the loop. This tab
  // is disabled with the others and made active again just after.
  for (const auto& tab : std::vector<Platform::Engine::Handle<SubTab>>(allTabs))
    if (SubTab* live = tab.Get()) live->Disable();
  GetSceneObject().SetActive(true);
  // The shelves keep these callbacks, so they hold a handle that is checked at each tap rather
  // than a bare pointer to the tab.
  const Platform::Engine::Handle<SubTab> self(this);
  if (items)
    items->SetPointerUp([self](const std::shared_ptr<Shelf::BaseContent>& entry) {
      if (self) self->OnSelectItem(entry);
    });
  if (categories)
    categories->SetPointerUp([self](const std::shared_ptr<Shelf::BaseContent>& entry) {
      if (self) self->OnSelectCategory(entry);
    });
  DrawShelves(items, categories);
  ShopTab::UpdateTabButtonIndication();
  OnDisplay();
  // Repeated after OnDisplay so that the marks reflect the finished shelves; an empty item shelf
  // is reported as an error here.
  UpdatePromptSelection(items, categories, true);
}

void SubTab::DrawShelves(ClickShelf* items, ClickShelf* categories) {
  for (ClickShelf* shelf : {items, categories})
    if (shelf) shelf->SetBaseContentList({}, shelf->ShelfName());
  if (categories) DrawCategoryShelf(*categories);
  if (items) DrawItemShelf(*items);
}

void SubTab::DrawItemShelf(ClickShelf& shelf) {
  shelf.SetShelfName(itemShelfName);
  const Platform::Engine::Handle<SubTab> self(this);
  shelf.SetOnNextTimeActivated([self] {
    if (self && self->onCategoryDrawn) self->onCategoryDrawn(*self, self->CategoryIndex());
  });
}

void SubTab::DrawCategoryShelf(ClickShelf& shelf) { shelf.SetShelfName(categoryShelfName); }

void SubTab::FillItemShelf(ClickShelf& shelf,
                           const std::function<std::shared_ptr<Entry>(const ItemPtr&, bool, bool)>& make,
                           const ItemPtr& toSelect) {
  shelf.SetBaseContentList({}, "");
  const std::string tag = CurrentTag();
  const auto [owned, unowned] = FetchItemsOfTag(tag);
  std::vector<std::shared_ptr<Entry>> entries;
  for (const auto& item : owned) entries.push_back(make(item, false, RewardPingManager::GetNewReward(item->key, true)));
  for (const auto& item : unowned) entries.push_back(make(item, true, false));
  // The stable sort leaves entries that compare equal in the order they were added: owned before
  // unowned, each in its fetched order.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const auto& a, const auto& b) { return Shelf::SortingModePurchasableItemContent(*a, *b) < 0; });
  shelf.SetBaseContentList(Shelf::ContentList(entries.begin(), entries.end()), "");
  shelf.SetActive(true);
  // Must follow the filling of the shelf, because the selection is searched for among its entries.
  // A null item leads to the first entry being selected.
  SetSelectedItem(toSelect, tag);
}

void SubTab::SetSelectedItem(const ItemPtr& item, const std::string& tag) {
  // Choosing the selected item again does nothing, so the page is not notified twice.
  if (!selected || selected->Item != item) OnSelectedItemChanged(item, tag);
}

void SubTab::OnSelectItem(const std::shared_ptr<Shelf::BaseContent>& entry) {
  SetSelectedItem(ItemOf(entry.get()), FetchTag());
}

void SubTab::OnSelectCategory(const std::shared_ptr<Shelf::BaseContent>& entry) {
  const std::vector<std::string> badgeTags = RewardPingManager::GetNewRewardTags();
  for (const auto& content : CategoryShelfContentList()) {
    auto* category = dynamic_cast<Shelf::InventoryCategoryTypeContent*>(content.get());
    if (!category) continue;
    const bool isChosen = content == entry;
    category->SetSelected(isChosen);
    const bool badged = std::find(badgeTags.begin(), badgeTags.end(), category->ItemTag()) != badgeTags.end();
    // The chosen category loses its new-reward badge, even if its tag still has unread rewards.
    category->SetNewReward(!isChosen && badged);
  }
  ShopTab::UpdateTabButtonIndication();
}

void SubTab::OnSelectedItemChanged(const ItemPtr& item, const std::string& tag) {
  const std::vector<std::shared_ptr<Entry>> entries = ItemShelfContentList();
  const std::string equipped = EquippedKey(tag);
  std::shared_ptr<Entry> found;
  for (const auto& entry : entries) {
    if (!found && item && ItemOf(entry.get()) == item) found = entry;
  }
  // An item the shelf does not hold (an equipped key the downloaded catalog
  // dropped) is not fatal: the first entry, or nothing, is selected instead.
  if (!found) {
    Debug::LogError(std::string(className) + ": Didn't find selected item in shelf.");
    if (!entries.empty()) found = entries.front();
  }
  for (const auto& entry : entries) {
    const bool isSelected = entry == found;
    entry->SetSelected(isSelected);
    // The featured mark goes once the entry has been selected.
    if (isSelected) entry->SetFeaturedItem(false);
    const ItemPtr shown = ItemOf(entry.get());
    entry->SetEquipped(!equipped.empty() && shown && shown->key == equipped);
  }
  if (!found) {
    selected.reset();
  } else {
    selected = std::make_shared<SelectedItemData>(found, tag);
    if (onSelectedItemChanged) onSelectedItemChanged(*selected);
  }
  // Comes after the selection is stored, because the prompt is judged by it and may be fulfilled
  // right here.
  UpdatePromptSelection(itemShelf.Get(), categoryShelf.Get(), true);
}

void SubTab::OnEquipped() {
  const std::string equipped = EquippedKey(FetchTag());
  std::string equippedName;
  for (const auto& entry : ItemShelfContentList()) {
    const ItemPtr shown = ItemOf(entry.get());
    const bool isEquipped = !equipped.empty() && shown && shown->key == equipped;
    entry->SetEquipped(isEquipped);
    if (isEquipped) equippedName = shown->itemName;
  }
  // Prompts name their item by itemName, so the equipped key is first turned into a name through
  // the shelf's entries.
  if (currPromptSelection && !equippedName.empty() && currPromptSelection->itemName == equippedName)
    currPromptSelection->InvokeOnEquipped();
}

void SubTab::UpdatePromptSelection(ClickShelf* items, ClickShelf* categories, bool throwException) {
  // A prompt counts only on the tab type it names; on the other tab the item marks are cleared
  // instead.
  const bool hasPrompt =
      currPromptSelection && currPromptSelection->tabType == GetTabType() && !currPromptSelection->itemName.empty();
  OnPromptSelectionChange(items, categories, hasPrompt, throwException);
}

void SubTab::OnPromptSelectionChange(ClickShelf* items, ClickShelf*, bool hasPrompt, bool throwException) {
  const std::vector<std::shared_ptr<Entry>> entries =
      items ? ItemShelfContentList() : std::vector<std::shared_ptr<Entry>>{};
  if (!hasPrompt) {
    for (const auto& entry : entries)
      if (ButtonInterface* button = entry->GetButton()) button->SetHightlightIndicate(false, true);
    return;
  }
  // Holds the prompt for the whole method, since an action run below may set another prompt and
  // release this one.
  const std::shared_ptr<PromptSelection> prompt = currPromptSelection;
  if (entries.empty()) {
    if (!throwException) return;
    try {
      throw std::runtime_error(std::string(className) + ": Null contents when trying to prompt selection.");
    } catch (const std::exception&) {
      ErrorHandler::WrappedException error(
          "Tried prompting selecting in store, but there were no items to prompt towards.");
      ErrorHandler::ErrorExceptionInterface::DoException(error, false);
    }
    return;
  }
  bool matched = false;
  const std::string selectedName = selected && selected->Item ? selected->Item->itemName : std::string();
  for (const auto& entry : entries) {
    const ItemPtr shown = ItemOf(entry.get());
    const bool isPrompt = shown && shown->itemName == prompt->itemName;
    // The prompted entry is lit only until it is selected. For a prompt "A" with "B" selected, A
    // is lit; once A is selected the light goes out and onSelected runs.
    const bool isSelected = isPrompt && selectedName == prompt->itemName;
    matched = matched || isPrompt;
    if (ButtonInterface* button = entry->GetButton()) button->SetHightlightIndicate(isPrompt && !isSelected, true);
    if (isSelected) prompt->InvokeOnSelected();
  }
  const std::string equipped = EquippedKey(FetchTag());
  const auto equippedItem = std::dynamic_pointer_cast<Items::InventoryItem>(
      equipped.empty() ? nullptr : Database::CatalogDatabase::GetItemByKey(equipped));
  // An item that is already equipped fulfils this part of the prompt at once, without the player
  // equipping it again.
  if (equippedItem && equippedItem->itemName == prompt->itemName) prompt->InvokeOnEquipped();
  if (!matched) Debug::Log(std::string(className) + ": Couldn't find item to prompt selection.");
}

// Empty when the shelf is gone; contents that are not purchasable entries are left out, so
// positions here may differ from those on the shelf.
std::vector<std::shared_ptr<SubTab::Entry>> SubTab::ItemShelfContentList() const {
  std::vector<std::shared_ptr<Entry>> entries;
  if (const ClickShelf* shelf = itemShelf.Get()) {
    for (const auto& content : shelf->GetBaseContents())
      if (auto entry = std::dynamic_pointer_cast<Entry>(content)) entries.push_back(std::move(entry));
  }
  return entries;
}

std::vector<std::shared_ptr<Shelf::BaseContent>> SubTab::CategoryShelfContentList() const {
  const ClickShelf* shelf = categoryShelf.Get();
  return shelf ? shelf->GetBaseContents() : std::vector<std::shared_ptr<Shelf::BaseContent>>{};
}

}  // namespace TambleEngine::GraphicalInterface::Shop
