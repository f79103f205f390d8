// The list builders, the orderings and the indication test of the shelves.
#include <memory>
#include <string>

#include "foundation/Debug.h"
#include "foundation/Device.h"
#include "widgets/Shelf.h"
#include "widgets/ShelfIndication.h"
#include "widgets/ShelfItems.h"
#include "widgets/ShelfServices.h"

namespace TambleEngine::GraphicalInterface {
namespace {

// Negative when `first` goes first: a before b when the test holds for a only.
int FirstWhen(bool a, bool b) { return a == b ? 0 : (a ? -1 : 1); }

// The greater value goes first: Descending(5, 3) gives -1, so 5 leads, and equal values give 0 so
// that a caller can try its next key. A NaN would give 1 in both directions, which is no usable
// order, so floating keys must be cleaned before they come here.
template <class T>
int Descending(T a, T b) {
  return a == b ? 0 : (a > b ? -1 : 1);
}

// The smaller value goes first: Descending(2, 7) is 1, so Ascending(2, 7) is -1 and 2 leads.
template <class T>
int Ascending(T a, T b) {
  return -Descending(a, b);
}

// What a locked card does when pressed: the lock's text in a speech bubble
// of the workshop keeper, showing the resource's picture.
Utility::ActionDelegate LockedFeedback(const std::weak_ptr<Shelf::ResourceContent>& weak) {
  // The action is handed to the very item it speaks of, so it captures a weak pointer; a shared
  // one could make the item keep itself alive. Once the item is gone, a press does nothing.
  return [weak] {
    const std::shared_ptr<Shelf::ResourceContent> item = weak.lock();
    if (!item) return;
    const std::string& assetName = item->Resource().GetName();
    ShelfServices& services = ShelfServices::Current();
    // No value ends the press silently, while a value holding an empty text is logged as an error;
    // neither opens a bubble.
    const std::optional<std::string> information = services.GetLockedInformation(assetName);
    if (!information) return;
    if (information->empty()) {
      Debug::LogError(std::string(Shelf::className) + ": Locked asset was missing information. " + assetName);
      return;
    }
    services.DisplayDialog(*information, "WorkshopKeeper", ShelfServices::BubblePosition::BottomLeft, item->Visual(),
                           ShelfServices::BubbleType::RESOURCE);
  };
}

}  // namespace

// Null resources are skipped, and so are development-exclusive ones unless this is a development
// build in the native editor. The lock state must be set on each item before the sort, which reads
// it.
Shelf::ContentList Shelf::ResourcesToContentList(const ResourceList& resources, CardKind resourceButtonType) {
  constexpr bool keepDevExclusive =
      TambleEngine::Utility::Device::DEVELOPMENT_BUILD && TambleEngine::Utility::Device::NATIVE_EDITOR;
  // Asked for once and applied to every item; without a value the items' own prefab setting is
  // left alone.
  const std::optional<std::string> overrideTemplate = CardTemplate(resourceButtonType);
  std::vector<std::shared_ptr<ResourceContent>> items;
  for (const std::shared_ptr<const ResourceView>& resource : resources) {
    if (!resource) continue;
    if (!keepDevExclusive && TagContains(resource->GetTag(), tagDevExclusive)) continue;
    auto item = std::make_shared<ResourceContent>(resource);
    if (overrideTemplate) item->SetOverrideInterfacePrefab(overrideTemplate);
    // The lock is read while the list is built, so an asset unlocked later needs a new list or an
    // explicit SetLocked on its item.
    if (ShelfServices::Current().IsLocked(resource->GetName())) {
      item->SetLocked(true);
      item->SetLockedFeedback(LockedFeedback(item));
    }
    items.push_back(std::move(item));
  }
  // The comparer returns a negative, zero or positive int, not a bool as std::stable_sort would
  // expect.
  StableSort(items, [](const std::shared_ptr<ResourceContent>& a, const std::shared_ptr<ResourceContent>& b) {
    return SortingModeResourceContent(*a, *b);
  });
  return ContentList(items.begin(), items.end());
}

// The group holds a single category of the same name, present even when no resource passes the
// filters.
std::shared_ptr<Shelf::GroupContent> Shelf::ResourcesToGroupContent(
    const std::string& contentName, const ResourceList& resources, Platform::UI::Color groupColor,
    std::shared_ptr<Platform::Render::Texture> groupTexture, CardKind resourceButtonType) {
  auto category = std::make_shared<CategoryContent>(contentName, ResourcesToContentList(resources, resourceButtonType));
  auto group = std::make_shared<GroupContent>(contentName, std::vector<std::shared_ptr<CategoryContent>>{category});
  group->groupColor = groupColor;
  group->groupTexture = std::move(groupTexture);
  return group;
}

// Makes one category per selection type, in the given order. The suffix is the position, not the
// type: "Props" with types {4, 9} gives "Props_0" and "Props_1". No types give a group without
// categories.
std::shared_ptr<Shelf::GroupContent> Shelf::ResourcesToGroupContent(
    const std::string& contentName, Platform::UI::Color groupColor,
    std::shared_ptr<Platform::Render::Texture> groupTexture, CardKind resourceButtonType,
    const std::vector<std::int32_t>& selectionTypes) {
  std::vector<std::shared_ptr<CategoryContent>> categories;
  for (std::size_t i = 0; i < selectionTypes.size(); ++i) {
    const ResourceList blueprints = ShelfServices::Current().EditingProjectBlueprints(selectionTypes[i]);
    categories.push_back(std::make_shared<CategoryContent>(contentName + "_" + std::to_string(i),
                                                           ResourcesToContentList(blueprints, resourceButtonType)));
  }
  auto group = std::make_shared<GroupContent>(contentName, std::move(categories));
  group->groupColor = groupColor;
  group->groupTexture = std::move(groupTexture);
  return group;
}

// Searches depth first, from group to categories to items, and stops at the first match. Null
// entries at any level count as no match, so the loops below need no checks of their own.
bool Shelf::GetIndicationInContent(const BaseContent* contentToCheck, const Indication& indication) {
  if (!indication.indicate || !contentToCheck) return false;
  if (const auto* resourceItem = dynamic_cast<const ResourceContent*>(contentToCheck)) {
    const ResourceView& resource = resourceItem->Resource();
    // The tag and the name must both fit; tagAll switches off the tag test and an empty name the
    // name test, so with both a resource always matches.
    if (indication.tag != tagAll && !TagContains(resource.GetTag(), indication.tag)) return false;
    return indication.resourceName.empty() || resource.GetName() == indication.resourceName;
  }
  if (const auto* group = dynamic_cast<const GroupContent*>(contentToCheck)) {
    for (const std::shared_ptr<CategoryContent>& category : group->categoryList) {
      if (GetIndicationInContent(category.get(), indication)) return true;
    }
    return false;
  }
  if (const auto* category = dynamic_cast<const CategoryContent*>(contentToCheck)) {
    for (const std::shared_ptr<BaseContent>& item : category->contentList) {
      if (GetIndicationInContent(item.get(), indication)) return true;
    }
  }
  // Reached by a category without a match and by items of any other kind.
  return false;
}

// Unlocked items lead whatever their priority: an unlocked 1 goes before a locked 9, and among
// unlocked ones 9 goes before 1.
int Shelf::SortingModeResourceContent(const ResourceContent& item1, const ResourceContent& item2) {
  // A result of 0 means a tie on this key and falls through to the next one; the other orderings
  // chain their keys the same way.
  if (const int locked = FirstWhen(!item1.IsLocked(), !item2.IsLocked())) return locked;
  return Descending(item1.Resource().SortPrioIndex(), item2.Resource().SortPrioIndex());
}

// Featured outranks unlocked, so a featured but locked item still precedes an unlocked one that is
// not featured. The lowest sortingIndex settles the rest.
int Shelf::SortingModePurchasableItemContent(const PurchasableSortKey& item1, const PurchasableSortKey& item2) {
  if (const int featured = FirstWhen(item1.featured, item2.featured)) return featured;
  if (const int unlocked = FirstWhen(!item1.locked, !item2.locked)) return unlocked;
  return Ascending(item1.sortingIndex, item2.sortingIndex);
}

// Unfinished achievements lead, those nearest completion first: 80 goes before 30, and completed
// ones follow.
int Shelf::SortingModeAchivementContent(const AchievementSortKey& item1, const AchievementSortKey& item2) {
  if (const int incomplete = FirstWhen(!item1.completed, !item2.completed)) return incomplete;
  // NaN percentages count as 0, so the ordering stays strict weak.
  const auto percent = [](double value) { return value == value ? value : 0.0; };
  return Descending(percent(item1.percentage), percent(item2.percentage));
}

// Messages with rewards still to claim lead, then unread ones, then the greatest sentOn. A
// redeemed message ranks with those that never had rewards.
int Shelf::SortingModeChiliConnectMessageContent(const MessageSortKey& item1, const MessageSortKey& item2) {
  const auto unclaimed = [](const MessageSortKey& m) { return !m.redeemed && m.hasRewards; };
  if (const int rewards = FirstWhen(unclaimed(item1), unclaimed(item2))) return rewards;
  if (const int unread = FirstWhen(!item1.read, !item2.read)) return unread;
  return Descending(item1.sentOn, item2.sentOn);
}

}  // namespace TambleEngine::GraphicalInterface
