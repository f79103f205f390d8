// The page that owns a resource while it is being made: a large object, an
// object copied from a blueprint or a behaviour. It makes the resource in
// the editing project, proposes a display name (every new resource's
// resource name is "MyBlueprint") and hands it to the page that completes
// it: the new-blueprint wizard or the behaviour creation page. Their report
// decides: SUCCESS keeps the resource, anything else takes it out of the
// project again, and so does going back out of this page, so that a
// cancelled creation never leaves a half-made resource to be saved.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "foundation/TypeName.h"
#include "platform/engine/Object.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "shell/pages/ReportCallback.h"
#include "shell/pages/UIObject.h"
#include "widgets/ShelfItems.h"

namespace TambleEngine::Play {
class Resource;
}  // namespace TambleEngine::Play

namespace TambleEngine::Edit {
class Blueprint;
}  // namespace TambleEngine::Edit

namespace TambleEngine::GraphicalInterface::Editor {

class NewResource : public UIObject {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::Editor::NewResource>();
  static constexpr const char* resourceNameAll = "MyBlueprint";
  static constexpr const char* mapBehaviorName = "Standard_AdvancedMap_Behavior";
  // MapObject, Instantiable, Editable, Transformable, Destructable, Environment.
  static constexpr std::int32_t mapObjectTag = 622;
  // Instantiable, Editable, Transformable, Destructable.
  static constexpr std::int32_t contentObjectTagMask = 108;
  static constexpr const char* missingMapBehaviorText =
      ": Tried creating a map object, but couldn't find the default map behavior.";
  static constexpr const char* noContentTagText = ".CreateContentObject: Blueprint does not contain ContentObject tag.";
  static constexpr const char* notBehaviorText = ": The shelf content you clicked was not a behavior.";
  static constexpr const char* leftOverText =
      ": The resource variable wasn't null, we probably forgot to empty it from last run. Can cause serious memory "
      "leaks. Make sure this UIObjects callback method is always called.";
  static constexpr const char* notAssignedText =
      "The resource wasn't assigned when going here, you entered this UIObject the wrong way, use the create methods.";
  static constexpr const char* unassignedText = ": Variable wasn't assigned.";

  void CreateMapObject();
  void CreateContentObject(const std::string& kindName, Edit::Blueprint& baseBlueprint);
  void CreateBehaviour();
  void SelectBehaviorForBlueprint(const std::shared_ptr<Shelf::BaseContent>& item);
  void GenerateValidName(const std::string& baseName);
  void SetCurrentName(const std::string& name);

  // --- Authored data ---
  Platform::Engine::Handle<Platform::UI::TextField> resourceNameInput;
  Platform::Engine::Handle<Platform::UI::Label> infoText;
  // The pages that complete a resource; the scene's own when unset.
  Platform::Engine::Handle<UIObject> blueprintWizard;
  Platform::Engine::Handle<UIObject> behaviourCreation;
  // Hands the behaviour creation page the behaviour being made.
  std::function<void(UIObject& page, Play::Resource& behaviour)> setBehaviour;

  // --- State, for the tests and the scripted runs ---
  Play::Resource* CurrentResource() const { return newResource; }
  const std::string& ResourceName() const { return resourceName; }
  const std::shared_ptr<ReportCallback>& ClearValuesReportCallback() const { return clearValuesReportCallback; }

protected:
  void OnInit() override;
  void OnInitPage() override;
  void OnGoTo() override;
  void OnBack() override;

private:
  // Logs a resource left over from a creation that never reported.
  void TakeNew(Play::Resource& resource);
  // Enters the page with a new callback for the completing page.
  void Enter();
  void WireField();
  void ShowTexts(const std::string& baseName, const std::string& info);
  void EnterWizard(Edit::Blueprint& blueprint, bool withNewCallback);
  // The wizard's or behaviour page's report: SUCCESS keeps the resource.
  void OnReport(ReportCallback::ReportCallbackState state);
  // Takes a resource still held out of the project.
  void Discard();

  std::string resourceName;
  Play::Resource* newResource = nullptr;
  std::shared_ptr<ReportCallback> clearValuesReportCallback;
  bool fieldWired = false;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
