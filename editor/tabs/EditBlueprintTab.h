// The blueprint page: swaps the drawn sheet and the behaviour of one
// blueprint for others of the project that carry every bit of its tag,
// picked from a group shelf. The save button makes the swaps the ones kept;
// leaving with swaps made since asks whether to keep them, and declining
// puts back the sheet and behaviour the page was handed the blueprint with.
// Main thread only.
#pragma once

#include <memory>
#include <string>

#include "editor/workspace/GroupShelf.h"
#include "foundation/TypeName.h"
#include "platform/engine/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "shell/pages/UIObject.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "widgets/EditorShelves.h"
#include "widgets/Shelf.h"

namespace TambleEngine::Edit {
class Behavior;
class Blueprint;
class Tamble;
}  // namespace TambleEngine::Edit

namespace TambleEngine::Play {
class Resource;
}  // namespace TambleEngine::Play

namespace TambleEngine::GraphicalInterface::Editor {

class EditBlueprintTab : public UIObject {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::Editor::EditBlueprintTab>();
  static constexpr const char* shelfTitle = "Your Shelf";
  static constexpr const char* tamblesGroupName = "Tambles";
  static constexpr const char* behaviourGroupName = "Behaviour";
  static constexpr const char* unsavedText = "You have unsaved changes. \nDo you want to save your changes?";
  static constexpr const char* confirmTemplate = "BasicConfirmScreen";

  void Set(Edit::Blueprint* blueprint);
  Edit::Blueprint* Get() const { return currentBlueprint; }
  void SaveChanges();
  void RevertChanges();
  void ValidateChanges();
  void AttachResource(const std::shared_ptr<Shelf::BaseContent>& item);

  // --- Authored data ---
  Platform::Engine::Handle<GroupShelf> groupShelf;
  Platform::Engine::Handle<ScriptVariableShelf> scriptVariableShelf;
  Platform::Engine::Handle<ButtonInterface> saveButton;
  Platform::Engine::Handle<Platform::UI::Label> resourceNameText;
  Platform::Engine::Handle<Platform::UI::Image> currentTambleImage;
  Platform::Engine::Handle<Platform::UI::Label> currentBehaviourText;

protected:
  void OnInit() override;
  void OnInitPage() override;
  void OnEnter() override;
  void OnLeave(UIObject* nextUIObject) override;

private:
  // The blueprint's sheet and behaviour now; none for an empty slot.
  Edit::Tamble* CurrentTamble() const;
  Edit::Behavior* CurrentBehavior() const;
  // Puts the resource into its slot, or empties the slot when it is none or
  // has left the project meanwhile.
  void Restore(Play::Resource* resource, const std::type_info& slot);
  void ShowTamble(const Edit::Tamble* tamble);
  void ShowBehavior(const Edit::Behavior* behavior);

  Edit::Blueprint* currentBlueprint = nullptr;
  Edit::Tamble* startTamble = nullptr;
  Edit::Behavior* startBehavior = nullptr;
  Edit::Tamble* lastSaveTamble = nullptr;
  Edit::Behavior* lastSaveBehavior = nullptr;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
