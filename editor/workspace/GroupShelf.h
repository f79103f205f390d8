// The drag shelf that shows its items in levels: the top level lists groups;
// an opened group shows its category buttons (when it has more than one)
// and the items of one category, where an item may itself be a group; a
// back button walks back through the opened groups. It can also show every
// item at once as one flat list. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "editor/workspace/DragShelf.h"
#include "foundation/TypeName.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "widgets/ShelfItems.h"

namespace TambleEngine::GraphicalInterface::Editor {

class GroupShelf : public DragShelf {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::Editor::GroupShelf>();
  static constexpr int topGroupID = -10;
  static constexpr int unassignedID = Shelf::GroupContent::InvalidGroupID;

  std::string ClassName() const override { return className; }

  // Appends a group to the top level; drawn at the next DrawGraphics.
  void AddShelf(std::shared_ptr<Shelf::GroupContent> group);
  // Takes the display down and drops the groups.
  void ClearShelf();
  void UseGroups(bool value);
  bool UseGroups() const { return useGroups; }
  int CurrentID() const { return currentID; }

  // Never used on this shelf: logs and changes nothing.
  void SetBaseContentList(ContentList contentList, const std::string& name) override;
  // Grouped: the groups; flat: every leaf item.
  const ContentList& GetBaseContents() const override;
  const ContentList& GetAllBaseContents() const override;
  // The item alone, or a group's leaf items in order of categories and
  // items, nested groups expanded in place.
  static ContentList GetAllContentsInContent(const std::shared_ptr<Shelf::BaseContent>& content);

  void DisplayTopGroup();
  void DisplayGroup(const std::shared_ptr<Shelf::GroupContent>& group, bool backing);
  void DisplayCategoryContent(const std::shared_ptr<Shelf::CategoryContent>& category);
  void DisplayAllWithoutGroups();
  void BackGroup();

  void DestroyShelf() override;
  int UpdateIndication() override;
  void OnPointerUp(const std::shared_ptr<Shelf::BaseContent>& content) override;

  // What is on display.
  const ContentList& GalleryContents() const { return galleryContentList; }
  const std::vector<std::shared_ptr<Shelf::CategoryContent>>& CategoryContents() const { return categoryContentList; }
  const std::shared_ptr<Shelf::CategoryContent>& CurrentCategory() const { return currentCategoryContent; }
  const std::vector<std::shared_ptr<Shelf::GroupContent>>& History() const { return previousGroupContentList; }

  // --- Authored data ---
  Platform::Engine::Handle<ButtonInterface> backButton;
  Platform::Engine::Handle<Platform::Engine::SceneObject> categoryParent;
  std::vector<Platform::Engine::Handle<Platform::Engine::SceneObject>> customToggleElements;

protected:
  void OnInit() override;
  void UpdateShelf() override;
  void DetermineEmptyDisplayTextActive() override;

private:
  void ClearDisplay();
  void DestroyCards(bool leaveParentNow);
  void ShowTitle(const std::string& text);
  void SetBackButtonActive(bool active);
  void SetCustomToggleElementsActive(bool active);
  void AddGroupCard(const std::shared_ptr<Shelf::GroupContent>& group);
  void OpenGroupCard(const std::shared_ptr<Shelf::GroupContent>& group);
  void ShowDisplay();

  int currentID = unassignedID;
  bool useGroups = true;
  std::vector<std::shared_ptr<Shelf::GroupContent>> previousGroupContentList;
  ContentList galleryContentList;
  std::vector<std::shared_ptr<Shelf::CategoryContent>> categoryContentList;
  std::shared_ptr<Shelf::CategoryContent> currentCategoryContent;
  // The flat list as GetBaseContents gives it.
  mutable ContentList leafContents;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
