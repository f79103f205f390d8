// The script-data page: the declared variables of one script, every one of
// every type in declaration order with its default value, on a
// script-variable shelf that is only read here; from it the player goes on
// to the script page and comes back whatever that page reports. Main
// thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/TypeName.h"
#include "platform/engine/Object.h"
#include "shell/pages/UIObject.h"
#include "widgets/EditorShelves.h"
#include "widgets/ShelfItems.h"

namespace TambleEngine::Edit {
class ScriptData;
}  // namespace TambleEngine::Edit

namespace TambleEngine::GraphicalInterface::Editor {

class GetScriptDataTab;

class EditScriptDataTab : public UIObject {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::Editor::EditScriptDataTab>();
  static constexpr const char* shelfNameSuffix = ": Variables";

  void Set(Edit::ScriptData* scriptData) { currentScriptData = scriptData; }
  Edit::ScriptData* Get() const { return currentScriptData; }
  // On to the script page; back here whatever it reports.
  void EditScriptData();

  // --- Authored data (the shelf is found when unset) ---
  Platform::Engine::Handle<ScriptVariableShelf> scriptVariableShelf;
  Platform::Engine::Handle<GetScriptDataTab> scriptPage;

  // --- State, for the tests ---
  const std::vector<std::shared_ptr<Shelf::ScriptVariableView>>& CurrentScriptVariableList() const {
    return currentScriptVariableList;
  }

protected:
  void OnInit() override;
  void OnEnter() override;
  void OnLeave(UIObject* nextUIObject) override;

private:
  Edit::ScriptData* currentScriptData = nullptr;
  std::vector<std::shared_ptr<Shelf::ScriptVariableView>> currentScriptVariableList;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
