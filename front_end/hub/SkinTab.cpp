/*
 * Turns a chosen category into item tiles and a matching avatar preview. SubTab::Display calls
 * DrawShelves, which draws the categories; drawing them selects the first one, and that selection
 * fills the item shelf. OnDisplay runs after this and brings up the preview. The chosen category
 * lives in subTag, which FetchTag and CategoryIndex read, so a new tag must be stored before items
 * are drawn or a prompt is compared with the category.
 */
#include "front_end/hub/SkinTab.h"

#include <stdexcept>

#include "foundation/Debug.h"
#include "foundation/ErrorExceptionInterface.h"
#include "front_end/hub/CharacterPreviewRenderer.h"
#include "front_end/hub/ShopItemView.h"
#include "front_end/rewards/RewardPingManager.h"
#include "front_end/hub/MenuChangeEvent.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/RenderTexture.h"

namespace TambleEngine::GraphicalInterface::Shop {
namespace {

using Preview = CharacterPreviewRenderer;
constexpr Preview::Genre platformer = Preview::Genre::Platformer;

}  // namespace

// Hiding comes first because AllGraphics also holds this category; in the other order its own
// objects would end up hidden.
void SkinTab::CategoryGraphic::DisplayGraphics(bool display) {
  if (display) HideAll();
  for (const auto& graphic : graphics)
    if (auto* object = graphic.Get()) object->SetActive(display);
}

// Reaches the other categories through AllGraphics, which stays empty until GetCategoryGraphic has
// returned this entry, so before that call nothing is hidden.
void SkinTab::CategoryGraphic::HideAll() {
  for (CategoryGraphic* other : AllGraphics)
    for (const auto& graphic : other->graphics)
      if (auto* object = graphic.Get()) object->SetActive(false);
}

const std::pair<std::string, int>& SkinTab::SubTagOrHead() {
  if (!subTag) subTag = std::pair<std::string, int>{headTag, 0};
  return *subTag;
}

int SkinTab::CategoryIndex() const { return subTag ? subTag->second : 0; }

std::string SkinTab::FetchTag() const { return subTag ? subTag->first : std::string(headTag); }

// An unknown tag is logged but still stored, with index -1, so CategoryIndex can return -1.
// "Torso" gives 1.
void SkinTab::SetSubTag(const std::string& tag) {
  int index = -1;
  for (std::size_t i = 0; i < categoryTags.size(); ++i)
    if (categoryTags[i] == tag) index = static_cast<int>(i);
  if (index < 0) Debug::LogError(std::string(className) + ": Invalid category index.");
  subTag = std::pair<std::string, int>{tag, index};
}

SkinTab::CategoryGraphic* SkinTab::GetCategoryGraphic(const std::string& key) {
  auto found = categoryGraphicDict.find(key);
  if (found == categoryGraphicDict.end()) {
    ErrorHandler::ErrorExceptionInterface::DoException(
        std::runtime_error("Tried displaying category but was missing graphic (" + key + "). Quitting..."), true);
    return nullptr;
  }
  // The list is rebuilt on each call, so categories added to the map since the last call are
  // included. The pointers stay valid as the map grows, but not once an entry is erased.
  found->second.AllGraphics.clear();
  for (auto& [name, graphic] : categoryGraphicDict) found->second.AllGraphics.push_back(&graphic);
  return &found->second;
}

// Unlike the base version, this does not draw the item shelf itself: selecting the first category
// does so, and a second draw would be wasted.
void SkinTab::DrawShelves(ClickShelf* items, ClickShelf* categories) {
  for (ClickShelf* shelf : {items, categories})
    if (shelf) shelf->SetBaseContentList({}, shelf->ShelfName());
  if (categories) DrawCategoryShelf(*categories);
}

void SkinTab::DrawCategoryShelf(ClickShelf& shelf) {
  SubTab::DrawCategoryShelf(shelf);
  shelf.SetBaseContentList({}, shelf.ShelfName());
  for (const std::string& tag : categoryTags) {
    CategoryGraphic* graphic = GetCategoryGraphic(tag);
    // A category without a graphic still gets its button, with no texture, so entry positions keep
    // matching the indexes in categoryTags.
    shelf.AddContent(std::make_shared<Shelf::InventoryCategoryTypeContent>(
                         tag, graphic ? graphic->categoryTexture : nullptr, tag, categoryInterfacePrefab),
                     false);
  }
  shelf.DrawGraphics();
  shelf.SetActive(true);
  const auto entries = CategoryShelfContentList();
  if (!entries.empty()) OnSelectCategory(entries.front());
}

void SkinTab::DrawItemShelf(ClickShelf& shelf) {
  SubTab::DrawItemShelf(shelf);
  const std::string tag = FetchTag();
  FillItemShelf(
      shelf,
      [this](const ItemPtr& item, bool locked, bool featured) -> std::shared_ptr<Entry> {
        auto entry =
            std::make_shared<Shelf::InventorySkinItemContent>(std::make_shared<ShopItemView>(item), locked, featured);
        entry->SetOverrideInterfacePrefab(itemButtonPrefab);
        return entry;
      },
      Preview::GetCurrentItem(platformer, tag));
}

void SkinTab::OnSelectCategory(const std::shared_ptr<Shelf::BaseContent>& entry) {
  const auto* category = dynamic_cast<const Shelf::InventoryCategoryTypeContent*>(entry.get());
  if (!category) return;
  const std::string previous = FetchTag();
  SetSubTag(category->ItemTag());
  SubTab::OnSelectCategory(entry);
  ClickShelf* items = itemShelf.Get();
  // Tapping the category already shown keeps its tiles. On the first display the tag is "Head"
  // both before and after, and only the empty shelf causes the draw.
  if (items && (previous != FetchTag() || items->GetBaseContents().empty())) {
    DrawItemShelf(*items);
    UpdatePromptSelection(items, categoryShelf.Get(), true);
  }
  if (FetchTag() == trailTag) {
    Preview::PlayWalkAnim(Preview::Direction::Left);
    Preview::RenderTrail(true);
  } else {
    Preview::PlayIdleAnim();
    Preview::RenderTrail(false);
  }
  // Looking the tag up first avoids a second error report, and a null result, for a category that
  // has no graphic.
  if (auto found = categoryGraphicDict.find(FetchTag()); found != categoryGraphicDict.end())
    GetCategoryGraphic(FetchTag())->DisplayGraphics(true);
}

void SkinTab::OnSelectItem(const std::shared_ptr<Shelf::BaseContent>& entry) {
  SubTab::OnSelectItem(entry);
  const auto* content = dynamic_cast<const Shelf::PurchasableItemContent*>(entry.get());
  if (const ItemPtr item = content ? ShopItemView::ItemOf(content->Item()) : nullptr)
    Preview::SetTempItem(platformer, item, FetchTag());
  if (auto* image = skinImageRender.Get()) image->SetTexture(Preview::GetRenderTexture());
}

void SkinTab::OnEquipped() {
  SubTab::OnEquipped();
  Preview::PlayCheer();
}

void SkinTab::OnDisplay() {
  SubTagOrHead();
  MainMenu::MenuChangeEvent::Send(MainMenu::MenuChangeEvent::changedTo, "SkinSelection",
                                  {{"had_notification", RewardPingManager::HasNewSkin()}});
  Preview::Show(platformer, true);
  if (auto* image = skinImageRender.Get()) image->SetTexture(Preview::GetRenderTexture());
  Preview::SetDirection(Preview::Direction::Left);
}

void SkinTab::OnHide() {
  // The trail is a separate preview setting, so it is turned off here along with the preview.
  Preview::RenderTrail(false);
  Preview::Hide();
}

void SkinTab::OnPromptSelectionChange(ClickShelf* items, ClickShelf* categories, bool hasPrompt, bool throwException) {
  if (!hasPrompt) {
    SubTab::OnPromptSelectionChange(items, categories, false, throwException);
    return;
  }
  const auto entries = CategoryShelfContentList();
  if (entries.empty()) {
    Debug::LogError(std::string(className) + ": Null contents when trying to prompt selection.");
    return;
  }
  // Leads the player in two stages. With a prompt for category 2 while 0 is shown, button 2 is lit
  // and the base gets false, which clears the item marks. Once 2 is chosen no category button is
  // lit, and the base marks the item itself.
  const int promptIndex = PromptSelect()->categoryIndex;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (ButtonInterface* button = entries[i]->GetButton())
      button->SetHightlightIndicate(static_cast<int>(i) == promptIndex && promptIndex != CategoryIndex(), true);
  }
  SubTab::OnPromptSelectionChange(items, categories, promptIndex == CategoryIndex(), throwException);
}

}  // namespace TambleEngine::GraphicalInterface::Shop
