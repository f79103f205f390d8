#include "widgets/EditorShelves.h"

#include <string>
#include <utility>
#include <vector>

#include "foundation/Debug.h"
#include "widgets/ShelfItems.h"

namespace TambleEngine::GraphicalInterface {
namespace {

template <class T>
bool FirstIsNot(const Shelf::ContentList& list) {
  return !list.empty() && !dynamic_cast<const T*>(list.front().get());
}

}  // namespace

void Editor::DragShelf::SetBaseContentList(ContentList contentList, const std::string& name) {
  ClickShelf::SetBaseContentList(std::move(contentList), name);
  if (FirstIsNot<Shelf::ResourceContent>(GetBaseContents())) {
    Debug::LogError(std::string(className) + ": The content list you tried to provide wasn't of the type" +
                    Shelf::ResourceContent::className + ", this is not allowed here.");
  }
}

namespace {

struct DragCallbacks {
  std::vector<Editor::DragShelf::DragCallback> dragging;
  std::vector<Editor::DragShelf::DragCallback> endDrag;
  std::vector<Editor::DragShelf::DragCallback> failedDrag;

  static DragCallbacks& Get() {
    static DragCallbacks callbacks;
    return callbacks;
  }
};

// A copy runs, so a callback may add or drop callbacks.
void CallAll(std::vector<Editor::DragShelf::DragCallback> callbacks, const std::shared_ptr<Shelf::BaseContent>& item) {
  for (const Editor::DragShelf::DragCallback& callback : callbacks) callback(item);
}

}  // namespace

void Editor::DragShelf::AddOnDragging(DragCallback callback) {
  if (callback) DragCallbacks::Get().dragging.push_back(std::move(callback));
}
void Editor::DragShelf::AddOnEndDrag(DragCallback callback) {
  if (callback) DragCallbacks::Get().endDrag.push_back(std::move(callback));
}
void Editor::DragShelf::AddOnFailedDrag(DragCallback callback) {
  if (callback) DragCallbacks::Get().failedDrag.push_back(std::move(callback));
}
void Editor::DragShelf::CallOnDragging(const std::shared_ptr<Shelf::BaseContent>& content) {
  CallAll(DragCallbacks::Get().dragging, content);
}
void Editor::DragShelf::CallOnEndDrag(const std::shared_ptr<Shelf::BaseContent>& content) {
  CallAll(DragCallbacks::Get().endDrag, content);
}
void Editor::DragShelf::CallOnFailedDrag(const std::shared_ptr<Shelf::BaseContent>& content) {
  CallAll(DragCallbacks::Get().failedDrag, content);
}

void Editor::DragShelf::ClearEvents() {
  DragCallbacks& callbacks = DragCallbacks::Get();
  callbacks.dragging.clear();
  callbacks.endDrag.clear();
  callbacks.failedDrag.clear();
}

void Editor::GroupShelf::SetBaseContentList(ContentList, const std::string&) {
  Debug::LogError(std::string(className) + ": This method shouldn't ever be called on this shelf.");
}

void Editor::GroupShelf::AddGroup(std::shared_ptr<Shelf::GroupContent> group) {
  if (group) groups.push_back(std::move(group));
}

void Editor::GroupShelf::DropCards() {
  for (const std::shared_ptr<Shelf::BaseContent>& item : topContentList) {
    if (item) item->DestroyInterface(true);
  }
  topContentList.clear();
}

void Editor::GroupShelf::ClearGroups() {
  DropCards();
  groups.clear();
}

Shelf::ContentList Editor::GroupShelf::GroupItems() const {
  ContentList items;
  if (!groupsActive) return items;
  for (const std::shared_ptr<Shelf::GroupContent>& group : groups) {
    for (const std::shared_ptr<Shelf::CategoryContent>& category : group->categoryList) {
      if (!category) continue;
      items.insert(items.end(), category->contentList.begin(), category->contentList.end());
    }
  }
  return items;
}

void Editor::GroupShelf::DrawGraphics() {
  DropCards();
  topContentList = GroupItems();
  ClickShelf::DrawGraphics();
}

void ScriptVariableShelf::SetBaseContentList(ContentList contentList, const std::string& name) {
  if (FirstIsNot<Shelf::ScriptVariableContent>(contentList)) {
    Debug::LogError(std::string(className) +
                    ": You tried assigning a none scriptvariable content, please assign that instead.");
  }
  ClickShelf::SetBaseContentList(std::move(contentList), name);
}

}  // namespace TambleEngine::GraphicalInterface
