// The three shelves of the level editor as far as the shelf base shapes
// them: the drag shelf holds resource items, the group shelf is filled by
// its groups only and refuses a plain list, and the script-variable shelf
// holds script-variable items. Their drag, group and variable behaviour
// grows with the editor. Main thread only.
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

namespace Editor {

class DragShelf : public ClickShelf {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::Editor::DragShelf>();
  std::string ClassName() const override { return className; }
  // Fills as the base does, then logs a list whose first item is not a resource item.
  void SetBaseContentList(ContentList contentList, const std::string& name) override;
  // The callbacks of the drag shelves, run with the dragged item: while it
  // is dragged, when the drag ends, and when it ends where nothing takes it.
  using DragCallback = Shelf::ShelfContentAction;
  static void AddOnDragging(DragCallback callback);
  static void AddOnEndDrag(DragCallback callback);
  static void AddOnFailedDrag(DragCallback callback);
  static void CallOnDragging(const std::shared_ptr<Shelf::BaseContent>& content);
  static void CallOnEndDrag(const std::shared_ptr<Shelf::BaseContent>& content);
  static void CallOnFailedDrag(const std::shared_ptr<Shelf::BaseContent>& content);
  // Drops every drag callback of the drag shelves.
  static void ClearEvents();
  // Whether a card of a drag shelf is being dragged out. Cards are not
  // dragged out of the shelves yet, so never.
  static bool IsDragging() { return false; }
};

class GroupShelf : public ClickShelf {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::Editor::GroupShelf>();
  std::string ClassName() const override { return className; }
  // Never used on this shelf: logs and changes nothing.
  void SetBaseContentList(ContentList contentList, const std::string& name) override;

  // The groups, in order; each group's categories hold the cards.
  const std::vector<std::shared_ptr<Shelf::GroupContent>>& Groups() const { return groups; }
  void AddGroup(std::shared_ptr<Shelf::GroupContent> group);
  // Drops the groups and their cards.
  void ClearGroups();
  void SetGroupsActive(bool active) { groupsActive = active; }
  bool GroupsActive() const { return groupsActive; }
  // Every item of every group, in order; none while the groups are off.
  ContentList GroupItems() const;
  // The cards of every item of the groups, in one row.
  void DrawGraphics() override;

private:
  void DropCards();
  std::vector<std::shared_ptr<Shelf::GroupContent>> groups;
  bool groupsActive = false;
};

}  // namespace Editor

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
};

}  // namespace TambleEngine::GraphicalInterface
