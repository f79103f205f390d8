// The three shelves of the level editor as far as the shelf base shapes
// them: the drag shelf holds resource items, the group shelf is filled by
// its groups only and refuses a plain list, and the script-variable shelf
// holds script-variable items. Their drag, group and variable behaviour
// grows with the editor. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "shell/utility/Delegate.h"
#include "widgets/ClickShelf.h"
#include "widgets/Shelf.h"

namespace TambleEngine::GraphicalInterface {

// The item of one script variable; its card is the editor's variable card.
class ScriptVariableContent : public Shelf::BaseContent {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.Shelf+ScriptVariableContent";
  using BaseContent::BaseContent;
  std::string ClassName() const override { return className; }
};

namespace Editor {

class DragShelf : public ClickShelf {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.Editor.DragShelf";
  std::string ClassName() const override { return className; }
  // Fills as the base does, then logs a list whose first item is not a resource item.
  void SetBaseContentList(ContentList contentList, const std::string& name) override;
  // Drops every drag callback of the drag shelves.
  static void ClearEvents();
};

class GroupShelf : public ClickShelf {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.Editor.GroupShelf";
  std::string ClassName() const override { return className; }
  // Never used on this shelf: logs and changes nothing.
  void SetBaseContentList(ContentList contentList, const std::string& name) override;
};

}  // namespace Editor

class ScriptVariableShelf : public ClickShelf {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.ScriptVariableShelf";
  std::string ClassName() const override { return className; }
  // Logs a list whose first item is not a script-variable item, then fills all the same.
  void SetBaseContentList(ContentList contentList, const std::string& name) override;
};

}  // namespace TambleEngine::GraphicalInterface
