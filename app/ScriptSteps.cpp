/*
 * Carries out the input steps of a script against the running editor and describes what the editor
 * then holds. RunInputStep turns a step into scripted mouse, key or slider input, and PointOf
 * gives it the screen position from plain numbers, a world position or a widget's name. Names go
 * through FieldCentre, which searches the live pages and shelves and in the end the scene by
 * object name through FindUI. IsInputStep tells which steps RunInputStep can take. AddEditorState
 * reads the live editor and StoredProjects the project files, so comparing them shows what has
 * been saved.
 */
#include "app/ScriptSteps.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>

#include "editor/workspace/ChecklistTab.h"
#include "editor/workspace/PublishProjectFinishScreen.h"
#include "editor/workspace/PublishProjectTab.h"
#include "online/UserManager.h"
#include "platform/statemachine/State.h"
#include "platform/statemachine/StateMachine.h"
#include "platform/ui/Label.h"
#include "progression/InstructionStateManager.h"
#include "widgets/ConfirmScreen.h"
#include "widgets/InputScreen.h"
#include "widgets/ShelfSelectionScreen.h"
#include "editing/Project.h"
#include "editing/ProjectFileManager.h"
#include "editing/ProjectHandler.h"
#include "editing/ProjectMetaData.h"
#include "editing/Scene.h"
#include "editor/workspace/BlueprintShelfView.h"
#include "editor/workspace/CreateManager.h"
#include "editor/workspace/EditorManager.h"
#include "editor/workspace/GroupShelf.h"
#include "editor/workspace/InstanceHandler.h"
#include "editor/workspace/InstanceManager.h"
#include "editor/workspace/InstanceTrashCan.h"
#include "editor/workspace/ToolBarManager.h"
#include "editor/workspace/WorldEditorAdvanced.h"
#include "editor/workspace/WorldEditorBase.h"
#include "editor/workspace/ScriptVariableEditTab.h"
#include "engine_objects/GameObject.h"
#include "foundation/BinaryCollection.h"
#include "foundation/Debug.h"
#include "foundation/Random.h"
#include "foundation/TypeName.h"
#include "level/Blueprint.h"
#include "level/Instance.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraComponent.h"
#include "platform/ui/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScriptedInput.h"
#include "platform/ui/Slider.h"
#include "play_screen/CameraShake.h"
#include "play_screen/UICameraManager.h"
#include "shell/pages/UIHandler.h"
#include "shell/pages/UIObject.h"
#include "shell/scenes/SceneHandler.h"

namespace TambleApp::ScriptSteps {

using namespace TambleEngine;
using namespace TambleEngine::GraphicalInterface;
using Platform::Engine::SceneObject;

namespace {

// Searches depth first with the parent before its children, and passes over objects that are not
// shown, so a hidden twin earlier in the tree does not block a later visible one.
SceneObject* FindNamed(SceneObject& object, const std::string& name) {
  if (object.Name() == name && object.ActiveInHierarchy()) return &object;
  for (std::size_t i = 0; i < object.ChildCount(); ++i) {
    if (SceneObject* found = FindNamed(*object.Child(i), name)) return found;
  }
  return nullptr;
}

}  // namespace

// typeid on the reference gives the page's real class, and the text after the last dot is kept:
// "A.B.ChecklistTab" becomes "ChecklistTab".
std::string ShortName(const UIObject& page) {
  const std::string dotted = Utility::DottedTypeName(typeid(page));
  const auto dot = dotted.rfind('.');
  return dot == std::string::npos ? dotted : dotted.substr(dot + 1);
}

// The first part of the path may lie at any depth under a root; the rest is looked up from there
// by FindChild. For "Panel/Row/Button", Panel is found by name and "Row/Button" is asked of it.
// When a root has Panel but not the rest, the next root is tried. The visibility test here covers
// the first part only; CentreOfObject tests the final object.
SceneObject* FindUI(const std::string& path) {
  const auto slash = path.find('/');
  const std::string first = path.substr(0, slash);
  for (std::size_t i = 0; i < Platform::Engine::World::RootCount(); ++i) {
    SceneObject* start = FindNamed(*Platform::Engine::World::Root(i), first);
    if (!start) continue;
    if (slash == std::string::npos) return start;
    if (SceneObject* found = start->FindChild(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

namespace {

// A null or hidden object gives no point, which RunInputStep treats as a widget that is not shown
// now.
std::optional<Platform::UI::Vector2> CentreOfObject(SceneObject* object) {
  if (!object || !object->ActiveInHierarchy()) return std::nullopt;
  const auto p = Platform::UI::RectTransform::Of(*object).Position();
  return Platform::UI::Vector2{p.x, p.y};
}

template <class T>
SceneObject* ObjectOf(T* component) {
  return component ? &component->GetSceneObject() : nullptr;
}

// "<class>/<field>" on the pages and scene components that scripts reach.
std::optional<Platform::UI::Vector2> FieldCentre(const std::string& path) {
  // The lookups below run in a fixed order: pages, the blueprint shelf, dialogs, the trash can,
  // and last the scene's object names. A path without a slash names no owner and gives no point.
  const auto slash = path.find('/');
  if (slash == std::string::npos) return std::nullopt;
  const std::string owner = path.substr(0, slash);
  const std::string field = path.substr(slash + 1);
  for (UIObject* page : UIHandler::TryGetAllUIObjectsOfType<UIObject>(nullptr, true)) {
    // The name must be that of the page's own class. The casts below accept derived classes, so a
    // page derived from WorldEditorBase answers for the base's fields under its own name.
    if (ShortName(*page) != owner) continue;
    if (auto* editing = dynamic_cast<Editor::WorldEditorBase*>(page)) {
      const std::map<std::string, SceneObject*> fields = {
          {"playButton", ObjectOf(editing->playButton.Get())},
          {"publishButton", ObjectOf(editing->publishButton.Get())},
          {"assetValueRootButton", ObjectOf(editing->assetValueRootButton.Get())},
          {"scaleSlider", ObjectOf(editing->scaleSlider.Get())},
          {"groupShelfWorld", ObjectOf(editing->groupShelfWorld.Get())},
      };
      // A listed field settles the search even when its widget is hidden: the answer is then no
      // point, and the later lookups are not tried.
      if (const auto found = fields.find(field); found != fields.end()) return CentreOfObject(found->second);
    }
    if (auto* advanced = dynamic_cast<Editor::WorldEditorAdvanced*>(page)) {
      if (field == "themeSelectionButton") return CentreOfObject(ObjectOf(advanced->themeSelectionButton.Get()));
      if (field == "createResourceButton") return CentreOfObject(ObjectOf(advanced->createResourceButton.Get()));
      if (field == "resourceLibraryButton") return CentreOfObject(ObjectOf(advanced->resourceLibraryButton.Get()));
    }
    if (auto* variables = dynamic_cast<Editor::ScriptVariableEditTab*>(page)) {
      // The confirm and cancel buttons, else the entry of the variable of that name.
      if (field == "confirmButton") return CentreOfObject(ObjectOf(variables->confirmButton.Get()));
      if (field == "cancelButton") return CentreOfObject(ObjectOf(variables->cancelButton.Get()));
      // Variables come after the two button names, so one named confirmButton cannot be reached
      // this way.
      if (const ScriptVariableShelf* shelf = variables->variableShelf.Get()) {
        for (const auto& item : shelf->GetBaseContents()) {
          if (item->name == field) return CentreOfObject(ObjectOf(item->GetBaseInterface()));
        }
      }
    }
    if (auto* checklist = dynamic_cast<Editor::ChecklistTab*>(page)) {
      if (field == "publishButton") return CentreOfObject(ObjectOf(checklist->publishButton.Get()));
      if (field == "projectNameDisplay") return CentreOfObject(ObjectOf(checklist->projectNameDisplay.Get()));
    }
    if (auto* publish = dynamic_cast<Editor::PublishProjectTab*>(page)) {
      const std::map<std::string, ButtonInterface*> buttons = {
          {"captureScreenshotButton", publish->captureScreenshotButton.Get()},
          {"redoScreenshotButton", publish->redoScreenshotButton.Get()},
          {"publishButton", publish->publishButton.Get()},
          {"cancelButton", publish->cancelButton.Get()},
          {"projectNameChangeButton", publish->projectNameChangeButton.Get()},
          {"levelDescriptionChangeButton", publish->levelDescriptionChangeButton.Get()},
      };
      if (const auto found = buttons.find(field); found != buttons.end())
        return CentreOfObject(ObjectOf(found->second));
    }
    if (auto* toolbar = dynamic_cast<Editor::ToolBarManager*>(page)) {
      auto& layout = toolbar->toolLayout;
      const std::map<std::string, Editor::ToolBarManager::ToolButton*> tools = {
          {"cropButton", &layout.cropButton},
          {"flipButton", &layout.flipButton},
          {"colorSamplingButton", &layout.colorSamplingButton},
          {"duplicateButton", &layout.duplicateButton},
          {"behaviourViewerButton", &layout.behaviourViewerButton},
      };
      if (const auto found = tools.find(field); found != tools.end()) {
        return CentreOfObject(ObjectOf(found->second->button.Get()));
      }
    }
  }
  if (owner == "GroupShelf") {
    // The card of the blueprint of that name; the group that holds it is
    // opened first when its card is not on display.
    const auto named = [&field](const std::shared_ptr<Shelf::BaseContent>& item) {
      // The library's cards are its resources' items, named after them.
      const Play::Blueprint* blueprint = Editor::BlueprintShelfView::Of(item.get());
      // The item's own name is compared only when there is no blueprint behind it.
      return blueprint ? blueprint->GetName() == field : item && item->name == field;
    };
    for (auto* shelf : Platform::Engine::World::FindComponents<Editor::GroupShelf>()) {
      // The shelf shown now: the library's and the editing page's are both in the scene.
      if (!shelf->GetSceneObject().ActiveInHierarchy()) continue;
      // Cards already on display are tried first, so that no group is opened without need.
      for (const auto& item : shelf->GalleryContents()) {
        if (named(item)) return CentreOfObject(ObjectOf(item->GetBaseInterface()));
      }
      for (const auto& top : shelf->GetBaseContents()) {
        auto group = std::dynamic_pointer_cast<Shelf::GroupContent>(top);
        if (!group) continue;
        const auto leaves = Editor::GroupShelf::GetAllContentsInContent(group);
        // The group's leaves are checked before it is opened, so groups without the card stay as
        // they are.
        if (std::none_of(leaves.begin(), leaves.end(), named)) continue;
        shelf->DisplayGroup(group, false);
        // Opening the group may have changed the gallery, so it is read anew to find the card's
        // widget.
        for (const auto& item : shelf->GalleryContents()) {
          if (named(item)) return CentreOfObject(ObjectOf(item->GetBaseInterface()));
        }
      }
    }
  }
  // The open dialog's own widgets: the newest shown of that kind.
  if (owner == "InputScreen" || owner == "ConfirmScreen") {
    std::optional<Platform::UI::Vector2> found;
    // Keeps the last dialog in the list whose widget is shown; a hidden one does not overwrite an
    // earlier find.
    const auto consider = [&found](SceneObject* object) {
      if (const auto centre = CentreOfObject(object)) found = centre;
    };
    if (owner == "InputScreen") {
      for (auto* dialog : Platform::Engine::World::FindComponents<InputScreen>()) {
        if (field == "input") consider(ObjectOf(dialog->input.Get()));
        if (field == "confirmButton") consider(ObjectOf(dialog->confirmButton.Get()));
        if (field == "cancelButton") consider(ObjectOf(dialog->cancelButton.Get()));
      }
    } else {
      for (auto* dialog : Platform::Engine::World::FindComponents<ConfirmScreen>()) {
        if (field == "confirmButton") consider(ObjectOf(dialog->confirmButton.Get()));
        if (field == "cancelButton") consider(ObjectOf(dialog->cancelButton.Get()));
      }
    }
    // Returned even when empty, so a closed dialog does not fall through to the search by object
    // name.
    return found;
  }
  // The shown shelf selection dialog: its first confirm button, its cancel, or "itemN" its Nth card from 0.
  if (owner == "ShelfSelectionScreen") {
    std::optional<Platform::UI::Vector2> found;
    for (auto* dialog : Platform::Engine::World::FindComponents<ShelfSelectionScreen>()) {
      if (!dialog->GetSceneObject().ActiveInHierarchy()) continue;
      SceneObject* object = nullptr;
      if (field == "confirmButton" && !dialog->confirmButtons.empty())
        object = ObjectOf(dialog->confirmButtons[0].Get());
      if (field == "cancelButton") object = ObjectOf(dialog->cancelButton.Get());
      if (field.starts_with("item") && dialog->selectionShelf) {
        const auto& items = dialog->selectionShelf->GetBaseContents();
        // "item2" gives index 2. Text that is not a number reads as 0, and an index past the last
        // card leaves object null, so the dialog adds no point.
        const std::size_t index = std::strtoul(field.c_str() + 4, nullptr, 10);
        if (index < items.size() && items[index]) object = ObjectOf(items[index]->GetBaseInterface());
      }
      if (const auto centre = CentreOfObject(object)) found = centre;
    }
    return found;
  }
  if (owner == "InstanceTrashCan" && field == "dropZone") {
    if (auto* can = Editor::InstanceTrashCan::Instance()) {
      // The can's position is a fraction of the screen, so 0.5 on a screen 1280 wide gives 640.
      return Platform::UI::Vector2{can->colliderViewPos.x * static_cast<float>(Platform::UI::Screen::Width()),
                                   can->colliderViewPos.y * static_cast<float>(Platform::UI::Screen::Height())};
    }
  }
  // Otherwise the shown object of that name, as the template names the widget.
  return CentreOfObject(FindUI(field));
}

Platform::UI::Key KeyNamed(const std::string& name) {
  static const std::map<std::string, Platform::UI::Key> keys = {
      {"backspace", Platform::UI::Key::Backspace},
      {"delete", Platform::UI::Key::Delete},
      {"return", Platform::UI::Key::Return},
      {"escape", Platform::UI::Key::Escape},
      {"tab", Platform::UI::Key::Tab},
      {"left", Platform::UI::Key::Left},
      {"right", Platform::UI::Key::Right},
      {"up", Platform::UI::Key::Up},
  };
  const auto found = keys.find(name);
  // An unlisted name is an error in the script itself, so it throws where a missing widget would
  // be skipped.
  if (found == keys.end()) throw std::runtime_error("unknown key " + name);
  return found->second;
}

// Keeps three decimals, so 1.23456 becomes 1.235 and float noise past them stays out of the
// printed state.
double Round(double value) { return std::round(value * 1000.0) / 1000.0; }

Json Vec(float x, float y) { return Json::array({Round(x), Round(y)}); }

}  // namespace

// Takes three forms: [640, 360] is used as it is, {"world": [3, 2]} goes through the world camera
// at z 0, and {"ui": "ChecklistTab/publishButton"} goes through FieldCentre. No value means the
// target cannot be reached now and the step may be skipped; an object with neither key throws.
std::optional<Platform::UI::Vector2> PointOf(const Json& point) {
  if (point.is_array()) return Platform::UI::Vector2{point.at(0).get<float>(), point.at(1).get<float>()};
  if (point.contains("world")) {
    const auto* camera = UICameraManager::WorldCamera();
    if (!camera) return std::nullopt;
    const auto screen =
        camera->View().WorldToScreenPoint({point["world"].at(0).get<float>(), point["world"].at(1).get<float>(), 0});
    return Platform::UI::Vector2{screen.x, screen.y};
  }
  if (point.contains("ui")) return FieldCentre(point["ui"].get<std::string>());
  throw std::runtime_error("no point in " + point.dump());
}

// A fixed seed makes the random draws repeat from run to run. The camera shaker is seeded apart
// from the shared generator; while there is no camera manager it is passed over, so a call at that
// time leaves it unseeded.
void SeedEffects() {
  Utility::Random::Seed(1);
  if (UICameraManager* cameras = UICameraManager::Instance(); cameras && cameras->cameraShaker) {
    cameras->cameraShaker->Seed(1);
  }
}

bool IsInputStep(const Json& step) {
  for (const char* key : {"press", "move", "release", "scroll", "type", "key", "slide"}) {
    if (step.contains(key)) return true;
  }
  // A tap whose value is a string is not an input step; a tap that carries a point, as an array or
  // object, is.
  return step.contains("tap") && !step["tap"].is_string();
}

// Performs the first matching action of the step. Only a tap returns a function: it has pressed
// the mouse, and the caller must run the function later or the button stays down. The other
// actions, and a tap whose widget is not shown, return an empty function, so test it before the
// call.
std::function<void()> RunInputStep(const Json& step) {
  using Platform::UI::ScriptedInput;
  const auto point = [&step](const char* key) {
    // A missing key throws through at(), while a widget that is not shown is logged and the step
    // does nothing.
    std::optional<Platform::UI::Vector2> at = PointOf(step.at(key));
    if (!at) Debug::Log("tamble: script: skipped " + step.dump() + ": no such widget shown");
    return at;
  };
  if (step.contains("press")) {
    if (const auto at = point("at")) ScriptedInput::PressMouse(*at, step["press"].get<int>());
  } else if (step.contains("move")) {
    if (const auto at = point("move")) ScriptedInput::MoveMouse(*at);
  } else if (step.contains("release")) {
    ScriptedInput::ReleaseMouse(step["release"].get<int>());
  } else if (step.contains("scroll")) {
    ScriptedInput::Scroll(step["scroll"].get<float>());
  } else if (step.contains("tap")) {
    if (const auto at = point("tap")) {
      ScriptedInput::PressMouse(*at);
      // The point is copied into the function, because at is gone when it runs; the release lands
      // where the press did even if the widget has moved since.
      return [release = *at] { ScriptedInput::ReleaseMouse(release); };
    }
  } else if (step.contains("type")) {
    ScriptedInput::Type(step["type"].get<std::string>());
  } else if (step.contains("key")) {
    ScriptedInput::PressKey(KeyNamed(step["key"].get<std::string>()));
  } else if (step.contains("slide")) {
    // A slider set to a value as a drag along it would (the editor scene has no pointer event system).
    const Json& slide = step["slide"];
    SceneObject* object = FindUI(slide.at("ui").get<std::string>());
    auto* slider = object ? object->GetComponent<Platform::UI::Slider>() : nullptr;
    if (!slider) throw std::runtime_error("no slider in " + step.dump());
    slider->SetValue(slide.at("value").get<float>());
  }
  return {};
}

// What the editor shows now: scene, page, mode, project, selection, camera
// and the stored projects.
void AddEditorState(Json& state) {
  // Indexed by the scene's number, so the order must follow it; a number outside 0 to 3 is shown
  // as NONE.
  static const char* scenes[] = {"STARTUP", "ENTRY", "MAINMENU", "EDIT"};
  const auto scene = static_cast<int>(SceneHandler::CurrentSceneIndex());
  state["scene"] = scene >= 0 && scene < 4 ? scenes[scene] : "NONE";
  const UIObject* current = UIObject::CurrentUIObject();
  state["page"] = current ? ShortName(*current) : "";
  // Indexed directly by the mode's value, so the names must stay in the order of the enum.
  static const char* modes[] = {"EDIT", "PLAY", "NONE"};
  state["mode"] = modes[static_cast<int>(Editor::EditorManager::Mode())];
  Json& project = state["project"];
  if (const auto metaData = Editor::EditorManager::EditingProjectMetaData()) {
    project["name"] = metaData->name;
    project["referenceName"] = metaData->referenceName;
    project["type"] = metaData->projectType == Play::ProjectType::CLASSIC ? "CLASSIC" : "ADVANCED";
  }
  project["points"] = Round(Editor::InstanceManager::AssetValues().CurrValue());
  if (Edit::Project* editing = Editor::EditorManager::EditingProject()) {
    if (const Edit::Scene* main = Editor::ProjectHandler::GetMainScene(editing)) {
      // Indexing a missing key creates a null, so in a fresh state an empty scene shows instances
      // as null and not as an empty array.
      Json& instances = project["instances"];
      std::size_t i = 0;
      for (const auto& instance : main->GetInstanceList()) {
        // Entries are matched to instances by position: an instance without a game object still
        // takes a place, as an empty object, so later entries do not shift. Entries already in
        // state are updated in place.
        if (i >= instances.size()) instances.push_back(Json::object());
        const DataType::GameObject* object = instance->GetGameObject();
        if (object) {
          float x = 0, y = 0, z = 0, rx = 0, ry = 0, rz = 0, sx = 0, sy = 0, sz = 0;
          object->GetPosition(x, y, z);
          object->GetRotation(rx, ry, rz);
          object->GetScale(sx, sy, sz);
          instances[i]["name"] = object->GetName();
          instances[i]["position"] = Vec(x, y);
          instances[i]["rotation"] = Round(rz);
          instances[i]["scale"] = Vec(sx, sy);
        }
        ++i;
      }
    }
  }
  const Play::Instance* selected = Editor::InstanceHandler::CurrentInstance();
  // Null when nothing is selected or the selected instance has no game object.
  state["selection"] = selected && selected->GetGameObject() ? Json(selected->GetGameObject()->GetName()) : Json();
  if (const auto* camera = UICameraManager::WorldCamera()) {
    // The viewport runs from 0 to 1 both ways, so (0.5, 0.5) is the middle of the picture, given
    // here as a world position.
    const auto centre = camera->View().ViewportToWorldPoint({0.5f, 0.5f, 0});
    state["camera"] = {{"position", Vec(centre.x, centre.y)}, {"size", Round(camera->View().OrthographicSize())}};
  }
  Json stored = Json::array();
  for (const auto& metaData : Editor::ProjectHandler::GetLocalProjectMetaDataList(true)) {
    if (metaData) stored.push_back(metaData->name);
  }
  state["stored"] = stored;
  // The finished-publishing dialogs on display: their template's kind and the level's name.
  Json finished = Json::array();
  for (const auto* dialog : Platform::Engine::World::FindComponents<Editor::PublishProjectFinishScreen>()) {
    // Without its publish info a dialog has no kind to show and is left out.
    if (!dialog->publishInfo) continue;
    const bool fake = dialog->publishInfo->publishType == Editor::CreateManager::PublishType::Fake;
    const Platform::UI::Label* name = dialog->levelNameText.Get();
    finished.push_back({{"type", fake ? "Fake" : "Normal"}, {"name", name ? name->Text() : ""}});
  }
  state["finishedPublishing"] = finished;
  // The running tutorial flows' states by flow.
  Json flows = Json::object();
  for (const auto* machine : Platform::StateMachine::StateMachine::All()) {
    const auto* active = machine->ActiveState();
    // Machines of the same name share one entry and the last one listed stays; a machine without
    // an active state shows null.
    flows[machine->MachineName()] = active ? Json(active->Name()) : Json();
  }
  state["flows"] = flows;
  using States = InstructionStateManager;
  state["editorTutorial"] = States::Name(States::GetState(States::StateDictID::HasEditorTutorial));
  if (const auto* user = Network::UserManager::User.get()) state["progress"] = static_cast<int>(user->GetProgress());
}

// Lists the stored projects with their instances read from the files and not from the editor's
// memory. A project whose files cannot be read keeps its entry with an error in place of its
// instances, and the listing goes on. Keys and rounding match the instances of AddEditorState,
// except that the blueprint's name is added here.
Json StoredProjects() {
  using Store = Editor::ProjectHandler;
  Json projects = Json::array();
  for (const auto& metaData : Store::GetLocalProjectMetaDataList(true)) {
    if (!metaData) continue;
    Json entry = {{"name", metaData->name},
                  {"referenceName", metaData->referenceName},
                  {"type", metaData->projectType == Play::ProjectType::CLASSIC ? "CLASSIC" : "ADVANCED"}};
    ::TambleEngine::Json document;
    std::unique_ptr<BinaryCollection> collection;
    if (!Editor::ProjectFileManager::FetchProjectFromFile(metaData->referenceName, document, collection,
                                                          Store::PathType::PERSISTENT,
                                                          Editor::CreateManager::projectDirectory)) {
      entry["error"] = "its files do not read";
      projects.push_back(std::move(entry));
      continue;
    }
    // Read from the stored document itself, so that what shows is what a
    // later load finds: the first scene's instances, each naming its
    // blueprint by its place in the blueprint list.
    const Json none = Json::array();
    const Json& resources = document.value("resourceDict", Json::object());
    const Json& blueprints = resources.contains("Blueprint") ? resources["Blueprint"] : none;
    const Json& scenes = resources.contains("Scene") ? resources["Scene"] : none;
    Json instances = Json::array();
    if (!scenes.empty() && scenes[0].contains("instances")) {
      for (const Json& instance : scenes[0]["instances"]) {
        // -1 stands for no blueprint; the check below also catches an index past the list. With 5
        // blueprints, 2 gives the third one's name, while -1 and 7 give an empty name.
        const int index = instance.value("blueprint", Json::object()).value("index", -1);
        const Json& object = instance.value("gameObject", Json::object());
        // A missing vector or axis reads as 0, scale included.
        const auto axis = [&object](const char* key, const char* name) {
          return object.contains(key) ? object[key].value(name, 0.0f) : 0.0f;
        };
        instances.push_back({{"name", object.value("name", "")},
                             {"blueprint", index >= 0 && static_cast<std::size_t>(index) < blueprints.size()
                                               ? blueprints[static_cast<std::size_t>(index)].value("name", "")
                                               : ""},
                             {"position", Vec(axis("position", "x"), axis("position", "y"))},
                             {"rotation", Round(axis("rotation", "z"))},
                             {"scale", Vec(axis("scale", "x"), axis("scale", "y"))}});
      }
    }
    entry["instances"] = std::move(instances);
    projects.push_back(std::move(entry));
  }
  return projects;
}

}  // namespace TambleApp::ScriptSteps
