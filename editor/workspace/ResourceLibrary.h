// The resource library: the project's instantiable, editable blueprints on
// a group shelf, one group per editor category, the selected one's name in
// a field that renames it in place (its display name only), its removal
// after a confirmation, the way to a new resource and to the edit tab of
// the selected resource's type. ResourceLibraryBase is the library's empty
// host page. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "editor/workspace/GroupShelf.h"
#include "foundation/TypeName.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/TextField.h"
#include "shell/pages/UIObject.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "widgets/ShelfItems.h"

namespace TambleEngine::Play {
class Resource;
}  // namespace TambleEngine::Play

namespace TambleEngine::GraphicalInterface::Editor {

class ResourceLibraryBase : public UIObject {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::Editor::ResourceLibraryBase>();
};

class ResourceLibrary : public UIObject {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::Editor::ResourceLibrary>();
  static constexpr int MAPBLUEPRINTID = 1;
  static constexpr int CONTENTBLUEPRINTID = 2;
  static constexpr int BEHAVIORID = 3;
  static constexpr const char* shelfTitle = "Your Shelf";
  static constexpr const char* removeText = "Are you sure you want to remove this resource:";
  // Instantiable and Editable.
  static constexpr std::int32_t listedTagMask = 12;

  void SelectContent(const std::shared_ptr<Shelf::BaseContent>& item);
  void OnInputFieldNameChange(const std::string& text);
  void RemoveCurrentResource();
  void GoToNewResource();
  void EditResource();
  void AddNewResource();
  void UpdateCall() override;
  Play::Resource* SelectedResource() const;

  // --- Authored data ---
  Platform::Engine::Handle<ButtonInterface> editButton;
  Platform::Engine::Handle<ButtonInterface> createResourceButton;
  Platform::Engine::Handle<ButtonInterface> removeResourceButton;
  std::string removeDialogTemplate = "ConfirmRemoveResource";
  Platform::Engine::Handle<GroupShelf> groupShelf;
  Platform::Engine::Handle<Platform::Engine::SceneObject> imageDisplay;
  Platform::Engine::Handle<Platform::UI::TextField> currentResourceNameInputField;

  // The pages of the resource editing issue, found by their types once
  // they land; the scene sets them. The tab hook hands a tab its resource.
  struct EditPages {
    Platform::Engine::Handle<UIObject> newResourceSelection;
    Platform::Engine::Handle<UIObject> behaviourTab;
    Platform::Engine::Handle<UIObject> blueprintTab;
    Platform::Engine::Handle<UIObject> scriptDataTab;
    std::function<void(UIObject& tab, Play::Resource& resource)> setTabResource;
    std::function<void()> createMapObject;
  };
  EditPages editPages;

protected:
  void OnInitPage() override;
  void OnEnter() override;
  void OnLeave(UIObject* nextUIObject) override;

private:
  void OpenTab(UIObject* tab, Play::Resource& resource);
  void WireControls();

  std::shared_ptr<Shelf::ResourceContent> selectedContent;
  bool controlsWired = false;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
