/*
 * Fills a shelf with theme entries, marks the one the project uses and applies the entry the
 * player taps. Entering the page builds the shelf first and sets the marks second. A tap goes
 * through EquipItem, which either calls Apply at once or leaves that to the purchase callback;
 * Apply then has the marks computed again.
 */
#include "editor/workspace/ThemeSelectionTab.h"

#include <algorithm>
#include <utility>

#include "editing/Project.h"
#include "editing/ProjectMetaData.h"
#include "editor/workspace/EditorManager.h"
#include "editor/workspace/EditorProgressionServices.h"
#include "shell/services/OnlineFrontDoor.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "widgets/ClickShelf.h"
#include "widgets/FrontEndShelfItems.h"

namespace TambleEngine::GraphicalInterface::Editor {
namespace {

using Entry = Shelf::InventoryThemeItemContent;

// Null content, content of another type and entries without a theme item all give null, so callers
// can pass an unchecked cast result.
const ThemeItemView* ThemeOf(const Shelf::BaseContent* content) {
  const auto* entry = dynamic_cast<const Entry*>(content);
  return entry ? dynamic_cast<const ThemeItemView*>(entry->Item().get()) : nullptr;
}

}  // namespace

void ThemeSelectionTab::OnInitPage() {
  UIObject::OnInitPage();
  if (ButtonInterface* button = confirmButton.Get()) button->SetOnClick([this] { ReportBack(State::SUCCESS); });
  if (ClickShelf* shelf = themeShelf.Get()) {
    shelf->SetPointerUp([this](const std::shared_ptr<Shelf::BaseContent>& entry) { EquipItem(entry); });
  }
}

void ThemeSelectionTab::OnEnter() {
  UIObject::OnEnter();
  InitShelf();
  // Must follow InitShelf: the new entries are all created without the equipped mark, and this
  // pass walks the shelf's contents to set it.
  ShowCurrentSelected();
}

void ThemeSelectionTab::InitShelf() {
  ClickShelf* shelf = themeShelf.Get();
  if (!shelf) return;
  shelf->SetShelfName(shelfName);
  const EditorProgressionServices& services = EditorProgressionServices::Current();
  const auto owned = services.InventoryThemes(themeTags);
  const auto all = services.CatalogThemes(themeTags);
  std::vector<std::shared_ptr<Entry>> entries;
  for (const auto& item : owned) entries.push_back(std::make_shared<Entry>(item, false, false));
  for (const auto& item : all) {
    // Keys decide ownership, not pointers, since the two lists may hold different objects for one
    // item. An item found in both lists appears once, as the owned entry.
    const bool isOwned = std::any_of(owned.begin(), owned.end(),
                                     [&item](const auto& mine) { return mine && item && mine->Key() == item->Key(); });
    if (!isOwned) entries.push_back(std::make_shared<Entry>(item, true, false));
  }
  // The sort is stable, so entries that compare equal keep the order in which they were added,
  // owned ones first.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const auto& a, const auto& b) { return Shelf::SortingModePurchasableItemContent(*a, *b) < 0; });
  shelf->SetBaseContentList(Shelf::ContentList(entries.begin(), entries.end()), shelfName);
  shelf->SetActive(true);
}

void ThemeSelectionTab::ShowCurrentSelected() {
  equippedKey.clear();
  ClickShelf* shelf = themeShelf.Get();
  if (!shelf) return;
  // Without a project the entries are compared with theme value 0.
  const int current = currentProject ? currentProject->GetThemeType() : 0;
  for (const auto& content : shelf->GetBaseContents()) {
    auto* entry = dynamic_cast<Entry*>(content.get());
    const ThemeItemView* theme = ThemeOf(content.get());
    if (!entry || !theme) continue;
    const bool equipped = static_cast<int>(theme->ThemeType()) == current;
    entry->SetEquipped(equipped);
    // If several entries share the current theme type, all are marked and the key of the last one
    // is kept.
    if (equipped) equippedKey = theme->Key();
  }
}

void ThemeSelectionTab::EquipItem(const std::shared_ptr<Shelf::BaseContent>& entry) {
  auto* item = dynamic_cast<Entry*>(entry.get());
  if (!item || !ThemeOf(item)) return;
  if (!item->IsLocked()) {
    Apply(entry);
    return;
  }
  // The purchase may finish after the page or the entry is gone. The handle and the weak pointer
  // let the callback do nothing in that case, and they keep neither alive.
  const Platform::Engine::Handle<ThemeSelectionTab> self(this);
  const std::weak_ptr<Shelf::BaseContent> weak = entry;
  EditorProgressionServices::Current().PromptPurchase(purchaseTemplate, item->GetItemKey(), purchaseText, [self, weak] {
    const auto bought = weak.lock();
    if (self && bought) self->Apply(bought);
  });
}

void ThemeSelectionTab::Apply(const std::shared_ptr<Shelf::BaseContent>& entry) {
  auto* item = dynamic_cast<Entry*>(entry.get());
  const ThemeItemView* theme = ThemeOf(item);
  if (!item || !theme) return;
  OnlineFrontDoor::Current().EquipItem(theme->Key(), themeTag);
  // Without a project or a stored type the theme is set as for an ADVANCED project.
  const auto metaData = currentProject ? currentProject->GetProjectMetaDataType() : std::nullopt;
  ThemeManager::SetCurrentTheme(theme->ThemeType(), metaData.value_or(Play::ProjectType::ADVANCED),
                                EditorManager::EditingProject(), 1.0f);
  // Unlocking the entry lets the next tap apply it without another purchase prompt.
  item->SetIsLocked(false);
  // Comes last because the marks are derived from the project's theme type, which has to be the
  // new one by then.
  ShowCurrentSelected();
}

}  // namespace TambleEngine::GraphicalInterface::Editor
