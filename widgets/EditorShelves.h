// The shelf of a placed object's script variables: its items are
// script-variable items, each drawn as a variable entry. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "shell/utility/Delegate.h"
#include "widgets/ClickShelf.h"
#include "widgets/Shelf.h"
#include "widgets/ShelfItems.h"
#include "foundation/TypeName.h"

namespace TambleEngine::GraphicalInterface {

class ScriptVariableShelf : public ClickShelf {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::ScriptVariableShelf>();
  std::string ClassName() const override { return className; }
  // Logs a list whose first item is not a script-variable item, then fills all the same.
  void SetBaseContentList(ContentList contentList, const std::string& name) override;

  // One variable item per variable, in order, with no value data and no help action.
  template <class T>
  static ContentList ScriptVariablesToContentList(const std::vector<std::shared_ptr<T>>& scriptVariables) {
    ContentList list;
    for (const std::shared_ptr<T>& variable : scriptVariables) {
      list.push_back(std::make_shared<Shelf::ScriptVariableContent>(variable));
    }
    return list;
  }
  template <class T>
  void SetScriptVariables(const std::vector<std::shared_ptr<T>>& scriptVariables, const std::string& name) {
    SetBaseContentList(ScriptVariablesToContentList(scriptVariables), name);
  }

protected:
  // Every entry under the item parent, shown or not, follows the shelf.
  void OnSetActive() override;
  void OnSetInactive() override;

private:
  void SetEntriesActive(bool active);
};

}  // namespace TambleEngine::GraphicalInterface
