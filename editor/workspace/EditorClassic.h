// The classic editor type: a classic project is one photographed drawing,
// turned into the project's single map object (a blueprint tagged
// MapObject, named "MyClassicMapBlueprint", shown as "MyClassicMap") whose
// one instance is the level's ground. The type finds and names that map
// object, asks the creation page for a new photo, and blocks what a classic
// level must not do by gesture: scaling the map, rotating or scaling an
// objective. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "editor/workspace/EditorTypeObject.h"
#include "platform/engine/Object.h"
#include "shell/pages/ReportCallback.h"
#include "shell/pages/UIElement.h"

namespace TambleEngine::Edit {
class Blueprint;
class Project;
}  // namespace TambleEngine::Edit
namespace TambleEngine::Play {
class Instance;
}  // namespace TambleEngine::Play

namespace TambleEngine::GraphicalInterface::Editor::Classic {

class EditorClassic final : public EditorTypeObject {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.Editor.Classic.EditorClassic";
  static constexpr const char* mapObjectBaseName = "MyClassicMap";
  static constexpr const char* mapObjectResourceName = "MyClassicMapBlueprint";
  static constexpr const char* severalMapObjectsText =
      ": There were several map objects in classic mode, this is NOT allowed.";
  static constexpr const char* notClassicText = ": Tried getting the singleton when we were not in classic mode.";

  using State = ReportCallback::ReportCallbackState;
  using ResultAction = std::function<void(State)>;

  // The current editor when it is this class; none, logged, otherwise.
  static EditorClassic* Instance();
  // The open project's one blueprint tagged MapObject, cached once found;
  // none (logged) when the project holds several.
  static Edit::Blueprint* CurrentMapObject();
  // Outside the classic editor nothing happens; a blueprint is named.
  static void CurrentMapObject(Edit::Blueprint* blueprint);
  // The first instance whose name contains "MyClassicMap".
  static Play::Instance* CurrentMapObjectInstance();
  // Opens the map-object creation page: CAMERA once the editor tutorial is
  // finished, else the tutorial's FAKEMAP. The action gets its result.
  static void NewPhoto(ResultAction action, std::shared_ptr<UIElement::UXData> uxData);

  void Init() override;
  void SetActive(bool active) override;

  static void ResetForTests();

private:
  // The cache names the blueprint by its project and resource number, so a
  // closed project's blueprint is never answered.
  struct Cache {
    Edit::Project* project = nullptr;
    std::uint32_t resourceNumber = 0;
    Edit::Blueprint* blueprint = nullptr;
  };
  static Edit::Blueprint* CachedMapObject();
  static void StoreCache(Edit::Blueprint* blueprint);

  static inline Platform::Engine::Handle<EditorClassic> instance;
  static Cache cache;
};

}  // namespace TambleEngine::GraphicalInterface::Editor::Classic
