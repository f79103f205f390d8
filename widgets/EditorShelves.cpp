/*
 * Checks what is put on a script-variable shelf and makes the entries follow the shelf's active
 * state. Both state hooks run the ClickShelf behaviour first and then pass the new state to
 * SetEntriesActive.
 */
#include "widgets/EditorShelves.h"

#include <string>
#include <utility>
#include <vector>

#include "foundation/Debug.h"
#include "widgets/InputVariableInterface.h"
#include "widgets/ShelfItems.h"

namespace TambleEngine::GraphicalInterface {
namespace {

// Looks at the first item only: an empty list passes, while a null first item counts as wrong
// because dynamic_cast of null gives null.
template <class T>
bool FirstIsNot(const Shelf::ContentList& list) {
  return !list.empty() && !dynamic_cast<const T*>(list.front().get());
}

}  // namespace

void ScriptVariableShelf::SetBaseContentList(ContentList contentList, const std::string& name) {
  if (FirstIsNot<Shelf::ScriptVariableContent>(contentList)) {
    Debug::LogError(std::string(className) +
                    ": You tried assigning a none scriptvariable content, please assign that instead.");
  }
  ClickShelf::SetBaseContentList(std::move(contentList), name);
}

void ScriptVariableShelf::OnSetActive() {
  ClickShelf::OnSetActive();
  SetEntriesActive(true);
}

void ScriptVariableShelf::OnSetInactive() {
  ClickShelf::OnSetInactive();
  SetEntriesActive(false);
}

void ScriptVariableShelf::SetEntriesActive(bool active) {
  Platform::Engine::SceneObject* parent = ItemParent();
  if (!parent) return;
  for (InputVariableInterface* entry : parent->GetComponentsInChildren<InputVariableInterface>(true)) {
    // Entries already in the wanted state are skipped, so they get no repeated SetActive call.
    if (entry->GetActiveState() != active) entry->SetActive(active);
  }
}

}  // namespace TambleEngine::GraphicalInterface
