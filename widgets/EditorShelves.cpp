#include "widgets/EditorShelves.h"

#include <string>
#include <utility>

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

void Editor::DragShelf::ClearEvents() {}

void Editor::GroupShelf::SetBaseContentList(ContentList, const std::string&) {
  Debug::LogError(std::string(className) + ": This method shouldn't ever be called on this shelf.");
}

void ScriptVariableShelf::SetBaseContentList(ContentList contentList, const std::string& name) {
  if (FirstIsNot<ScriptVariableContent>(contentList)) {
    Debug::LogError(std::string(className) +
                    ": You tried assigning a none scriptvariable content, please assign that instead.");
  }
  ClickShelf::SetBaseContentList(std::move(contentList), name);
}

}  // namespace TambleEngine::GraphicalInterface
