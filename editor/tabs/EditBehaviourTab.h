// The behaviour page: one drop shelf per layer of the behaviour, holding the
// layer's scripts under a title widget with the layer's name and switches,
// and a shelf of the project's other scripts. Scripts move between the
// shelves by dragging; nothing reaches the behaviour until it is saved
// (opening a script, adding one, or a SUCCESS report), which writes shelf n
// into layer n and stores the project. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/workspace/DragShelfUIElements.h"
#include "foundation/TypeName.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/TextField.h"
#include "shell/pages/ReportCallback.h"
#include "shell/pages/UIObject.h"
#include "widgets/ShelfItems.h"

namespace TambleEngine::Edit {
class Behavior;
class ScriptData;
}  // namespace TambleEngine::Edit

namespace TambleEngine::GraphicalInterface::Editor {

class GetScriptDataTab;

class EditBehaviourTab : public UIObject {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::Editor::EditBehaviourTab>();
  static constexpr const char* projectShelfName = "Nameless";
  // Every tag bit: the scripts a behaviour may take.
  static constexpr std::int32_t scriptTagMask = 2147483647;
  static constexpr int unsortedLayer = -1;

  // Makes one layer shelf (with its title widget) under the container's
  // content, for the layer at that position (0 the first).
  using LayerShelfTemplate = std::function<DragShelfUIElements&(Platform::Engine::SceneObject& content, int position)>;

  void Set(Edit::Behavior* behaviour) { currentBehaviour = behaviour; }
  Edit::Behavior* CurrentBehaviour() const { return currentBehaviour; }

  void UpdateResourceShelves();
  void SaveCurrentBehavior();
  void AddNewLayer();
  void AddExistingScriptData(const std::shared_ptr<Shelf::BaseContent>& item);
  void EditScriptData(const std::shared_ptr<Shelf::BaseContent>& item);
  void AddNewScriptData();

  using UIObject::ReportBack;
  void ReportBack(State state) override;

  const std::vector<Platform::Engine::Handle<DragShelfUIElements>>& LayerShelves() const { return layerShelfList; }

  // --- Authored data ---
  Platform::Engine::Handle<Platform::Engine::SceneObject> layerContainer;
  LayerShelfTemplate layerShelfTemplate;
  Platform::Engine::Handle<DragShelfUIElements> projectScriptDataShelf;
  Platform::Engine::Handle<Platform::UI::TextField> nameInputField;
  // The script page; the scene's own when unset.
  Platform::Engine::Handle<GetScriptDataTab> scriptDataTab;

protected:
  void OnInit() override;
  void OnEnter() override;
  void OnLeave(UIObject* nextUIObject) override;

private:
  // What the layer shelves go under: the container's scrolled content, or
  // the container itself.
  Platform::Engine::SceneObject* LayerContent() const;
  GetScriptDataTab* ScriptTab();
  // Shelf n's scripts and title into layer n, without storing.
  void WriteShelvesIntoLayers();
  // Saves, then opens the script page with the script (none: a new one);
  // any report of it leads back here with this page's first callback.
  void DetourToScript(Edit::ScriptData* script);
  // Puts the kept action back into the callback it was taken from.
  void EndDetour();

  std::vector<Platform::Engine::Handle<DragShelfUIElements>> layerShelfList;
  Edit::Behavior* currentBehaviour = nullptr;
  // While the script page is open: this page's callback and its own action.
  std::weak_ptr<ReportCallback> detourCallback;
  ReportCallback::Receiver detourAction;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
