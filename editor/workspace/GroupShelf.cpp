/*
 * Holds the groups in topContentList and rebuilds the gallery of cards when the displayed level
 * changes. A rebuild clears the old cards, sets currentID, title and back button, then fills the
 * gallery, lays it out and reports the new contents. Releasing a group card leads through
 * OnPointerUp to DisplayGroup, which records the group in the history and shows its first
 * category; BackGroup walks that history the other way. In flat mode the leaf items of all groups
 * fill the gallery instead.
 */
#include "editor/workspace/GroupShelf.h"

#include <utility>

#include "foundation/Debug.h"
#include "platform/ui/Label.h"

namespace TambleEngine::GraphicalInterface::Editor {
namespace {

// Walks depth first: a group with the categories [a, G] and [d], where G holds b and c, yields a,
// b, c, d. Null entries are dropped. A group must not contain itself, or the recursion would not
// end.
void AppendLeaves(const std::shared_ptr<Shelf::BaseContent>& content, Shelf::ContentList& leaves) {
  auto group = std::dynamic_pointer_cast<Shelf::GroupContent>(content);
  if (!group) {
    if (content) leaves.push_back(content);
    return;
  }
  for (const std::shared_ptr<Shelf::CategoryContent>& category : group->categoryList) {
    if (!category) continue;
    for (const std::shared_ptr<Shelf::BaseContent>& item : category->contentList) AppendLeaves(item, leaves);
  }
}

}  // namespace

// --- Filling ---

void GroupShelf::AddShelf(std::shared_ptr<Shelf::GroupContent> group) {
  if (group) topContentList.push_back(std::move(group));
}

void GroupShelf::ClearShelf() {
  ClearDisplay();
  topContentList.clear();
  previousGroupContentList.clear();
  currentID = unassignedID;
}

void GroupShelf::UseGroups(bool value) {
  if (value == useGroups) return;
  useGroups = value;
  if (useGroups) {
    DisplayTopGroup();
  } else {
    DisplayAllWithoutGroups();
  }
}

void GroupShelf::SetBaseContentList(ContentList, const std::string&) {
  Debug::LogError(ClassName() + ": This method shouldn't ever be called on this shelf.");
}

const Shelf::ContentList& GroupShelf::GetBaseContents() const {
  if (useGroups) return topContentList;
  return GetAllBaseContents();
}

const Shelf::ContentList& GroupShelf::GetAllBaseContents() const {
  // The list is a shared buffer that the next call refills, so a caller that keeps the result has
  // to copy it.
  leafContents.clear();
  for (const std::shared_ptr<Shelf::BaseContent>& item : topContentList) AppendLeaves(item, leafContents);
  return leafContents;
}

Shelf::ContentList GroupShelf::GetAllContentsInContent(const std::shared_ptr<Shelf::BaseContent>& content) {
  ContentList leaves;
  AppendLeaves(content, leaves);
  return leaves;
}

// --- Display ---

void GroupShelf::DestroyShelf() { DestroyCards(false); }

// Takes down the interfaces of cards and category buttons but leaves both lists filled;
// ClearDisplay empties them afterwards.
void GroupShelf::DestroyCards(bool leaveParentNow) {
  for (const std::shared_ptr<Shelf::BaseContent>& item : galleryContentList) {
    if (item) item->DestroyInterface(leaveParentNow);
  }
  for (const std::shared_ptr<Shelf::CategoryContent>& category : categoryContentList) {
    if (category) category->DestroyInterface(leaveParentNow);
  }
}

void GroupShelf::ClearDisplay() {
  if (currentCategoryContent) currentCategoryContent->SetHighlight(false);
  // The new cards number from 0.
  DestroyCards(true);
  galleryContentList.clear();
  categoryContentList.clear();
  // Without this reset, reopening the same group would find its first category already current and
  // leave the gallery empty.
  currentCategoryContent = nullptr;
}

void GroupShelf::ShowTitle(const std::string& text) {
  if (Platform::UI::Label* title = shelfNameText.Get()) title->SetText(text);
}

void GroupShelf::SetBackButtonActive(bool active) {
  if (ButtonInterface* button = backButton.Get()) button->GetSceneObject().SetActive(active);
}

void GroupShelf::SetCustomToggleElementsActive(bool active) {
  for (const auto& element : customToggleElements) {
    if (element) element->SetActive(active);
  }
}

void GroupShelf::ShowDisplay() {
  LayOutRow(galleryContentList, ItemParent());
  SetActive(true);
  CallOnDisplayContentsChanged(galleryContentList);
}

void GroupShelf::UpdateShelf() {
  // Resets the ID so that DisplayTopGroup does not return early. A redraw therefore goes back to
  // the top level, whichever group was open.
  currentID = unassignedID;
  if (useGroups) {
    DisplayTopGroup();
  } else {
    DisplayAllWithoutGroups();
  }
  SetCurrentDragState(DragState::NONE);
}

void GroupShelf::AddGroupCard(const std::shared_ptr<Shelf::GroupContent>& group) {
  galleryContentList.push_back(group);
  // A group card opens its group; it is never dragged.
  BaseShelf::InitButton(group);
  const Platform::Engine::Handle<GroupShelf> self(this);
  group->SetActions([self](const std::shared_ptr<Shelf::BaseContent>& item) {
    if (self) self->OnPointerUp(item);
  });
}

void GroupShelf::OnPointerUp(const std::shared_ptr<Shelf::BaseContent>& content) {
  auto group = std::dynamic_pointer_cast<Shelf::GroupContent>(content);
  if (!group) {
    DragShelf::OnPointerUp(content);
    return;
  }
  // A release that belongs to a drag must not open the group under the pointer.
  if (DraggingInterface() || GetCurrentDragState() != DragState::NONE) return;
  OpenGroupCard(group);
}

void GroupShelf::OpenGroupCard(const std::shared_ptr<Shelf::GroupContent>& group) {
  DisplayGroup(group, false);
  // Copied before the call, so the running action survives if it replaces the group's own. It runs
  // after DisplayGroup and so finds the group already on display.
  const Shelf::ShelfContentAction opening = group->onOpeningGroup;
  opening(group);
}

void GroupShelf::DisplayTopGroup() {
  if (!useGroups) {
    Debug::LogError(std::string(className) + ": Tried displaying top group but this shelf is set to not use groups.");
    return;
  }
  // Already on top, so nothing is rebuilt; groups added since then appear only after UpdateShelf
  // or ClearShelf has reset the ID.
  if (currentID == topGroupID) return;
  ClearDisplay();
  previousGroupContentList.clear();
  currentID = topGroupID;
  SetBackButtonActive(false);
  ShowTitle(shelfName);
  for (const std::shared_ptr<Shelf::BaseContent>& item : topContentList) {
    if (auto group = std::dynamic_pointer_cast<Shelf::GroupContent>(item)) AddGroupCard(group);
  }
  SetCustomToggleElementsActive(false);
  ShowDisplay();
}

void GroupShelf::DisplayGroup(const std::shared_ptr<Shelf::GroupContent>& group, bool backing) {
  // Ignored in flat mode. With backing true the group is shown without being added to the history,
  // since it is already there.
  if (!useGroups || !group) return;
  ClearDisplay();
  currentID = group->GroupID();
  SetBackButtonActive(true);
  ShowTitle(group->name);
  // A single category needs no buttons, as its items are shown directly below.
  if (group->categoryList.size() > 1) {
    const Platform::Engine::Handle<GroupShelf> self(this);
    for (const std::shared_ptr<Shelf::CategoryContent>& category : group->categoryList) {
      if (!category) continue;
      if (Platform::Engine::SceneObject* parent = categoryParent.Get()) {
        category->InitInterface(*parent, canvasEventCaller.Get());
        // The category stores this action, so a shared pointer here would make it own itself and
        // never be freed.
        const std::weak_ptr<Shelf::CategoryContent> weak = category;
        category->SetActions([self, weak](const std::shared_ptr<Shelf::BaseContent>&) {
          if (const auto shown = weak.lock(); self && shown) self->DisplayCategoryContent(shown);
        });
      }
      categoryContentList.push_back(category);
    }
    LayOutRow(ContentList(categoryContentList.begin(), categoryContentList.end()), categoryParent.Get());
  }
  if (!backing) previousGroupContentList.push_back(group);
  SetCustomToggleElementsActive(true);
  SetActive(true);
  if (!group->categoryList.empty() && group->categoryList.front()) {
    DisplayCategoryContent(group->categoryList.front());
  } else {
    // A group without categories: an empty gallery that says so.
    CallOnDisplayContentsChanged(galleryContentList);
  }
}

void GroupShelf::DisplayCategoryContent(const std::shared_ptr<Shelf::CategoryContent>& category) {
  // Pressing the current category again changes nothing.
  if (!category || category == currentCategoryContent) return;
  if (currentCategoryContent) currentCategoryContent->SetHighlight(false);
  // Only the item cards go; the category buttons stay for the next choice.
  for (const std::shared_ptr<Shelf::BaseContent>& item : galleryContentList) {
    if (item) item->DestroyInterface(true);
  }
  galleryContentList.clear();
  currentCategoryContent = category;
  category->SetHighlight(true);
  for (const std::shared_ptr<Shelf::BaseContent>& item : category->contentList) {
    if (!item) continue;
    if (auto group = std::dynamic_pointer_cast<Shelf::GroupContent>(item)) {
      AddGroupCard(group);
    } else {
      galleryContentList.push_back(item);
      InitButton(item);
    }
  }
  LayOutRow(galleryContentList, ItemParent());
  CallOnDisplayContentsChanged(galleryContentList);
}

void GroupShelf::DisplayAllWithoutGroups() {
  ClearDisplay();
  // Leaves the ID different from topGroupID, so that UseGroups(true) can build the top level
  // again.
  currentID = unassignedID;
  SetBackButtonActive(false);
  ShowTitle("");
  // This walks the shared leaf buffer itself, so nothing in the loop may call GetAllBaseContents.
  for (const std::shared_ptr<Shelf::BaseContent>& item : GetAllBaseContents()) {
    galleryContentList.push_back(item);
    InitButton(item);
  }
  ShowDisplay();
}

void GroupShelf::BackGroup() {
  // The last entry is the group on display, so a single entry means its parent is the top level.
  if (previousGroupContentList.size() <= 1) {
    DisplayTopGroup();
    return;
  }
  // With the history [A, B], B is on display: A is shown again, then B is popped, leaving [A]. The
  // next call goes to the top level, which clears the history.
  const std::shared_ptr<Shelf::GroupContent> parent = previousGroupContentList[previousGroupContentList.size() - 2];
  DisplayGroup(parent, true);
  previousGroupContentList.pop_back();
}

void GroupShelf::DetermineEmptyDisplayTextActive() {
  if (Platform::UI::Label* text = emptyDisplayText.Get()) {
    text->SetText(emptyDisplayMessage);
    // Judged by the gallery alone, so a group whose current category is empty shows the message
    // even while it has category buttons.
    text->GetSceneObject().SetActive(galleryContentList.empty());
  }
}

int GroupShelf::UpdateIndication() {
  // When the indication is on but the base shelf marked nothing here, the back button carries it
  // and points out of this level.
  const int marked = DragShelf::UpdateIndication();
  if (ButtonInterface* button = backButton.Get())
    button->SetHightlightIndicate(marked == 0 && indication.indicate, true);
  return marked;
}

void GroupShelf::OnInit() {
  DragShelf::OnInit();
  // A level of groups can be longer than the shelf is wide.
  wrapRows = true;
  if (ButtonInterface* button = backButton.Get()) {
    // The button may outlive the shelf, so its click goes through a handle.
    const Platform::Engine::Handle<GroupShelf> self(this);
    button->SetOnClick([self] {
      if (self) self->BackGroup();
    });
  } else {
    Debug::LogError(ClassName() + ": Back button wasn't assigned, please assign it.");
  }
}

}  // namespace TambleEngine::GraphicalInterface::Editor
