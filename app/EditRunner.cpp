#include "app/EditRunner.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <vector>

#include "editing/Behavior.h"
#include "editing/Blueprint.h"
#include "editing/Project.h"
#include "editing/ProjectHandler.h"
#include "editing/Scene.h"
#include "editor/workspace/CreateManager.h"
#include "editor/workspace/EditorManager.h"
#include "editor/workspace/InstanceHandler.h"
#include "editor/workspace/InstanceManager.h"
#include "editor/workspace/InstanceTrashCan.h"
#include "editor/workspace/BlueprintShelfView.h"
#include "editor/workspace/ChecklistTab.h"
#include "editor/workspace/PublishProjectFinishScreen.h"
#include "editor/workspace/PublishProjectTab.h"
#include "editor/workspace/ToolBarManager.h"
#include "editor/workspace/WorldEditorAdvanced.h"
#include "editor/workspace/WorldEditorBase.h"
#include "editing/ProjectMetaData.h"
#include "engine_objects/GameObject.h"
#include "foundation/Debug.h"
#include "front_end/hub/CreateManageTab.h"
#include "foundation/Random.h"
#include "platform/engine/Clock.h"
#include "platform/render/Camera.h"
#include "platform/statemachine/State.h"
#include "platform/statemachine/StateMachine.h"
#include "platform/render/CameraComponent.h"
#include "platform/ui/Input.h"
#include "platform/ui/Screen.h"
#include "play_screen/CameraShake.h"
#include "play_screen/OnScreenPlayInput.h"
#include "play_screen/PlayManager.h"
#include "level/GameSession.h"
#include "level/Project.h"
#include "play_screen/UICameraManager.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "editor/workspace/GroupShelf.h"
#include "foundation/SerializeAttribute.h"
#include "foundation/TypeName.h"
#include "level/Resource.h"
#include "level/Scene.h"
#include "level/Tamble.h"
#include "level/Instance.h"
#include "level/Blueprint.h"
#include "online/User.h"
#include "online/UserManager.h"
#include "progression/InstructionStateManager.h"
#include "photo/pages/CreateBlueprint.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScriptedInput.h"
#include "engine_objects/Geometry.h"
#include "engine_objects/Native/OutlineLayerData.h"
#include "platform/ui/Slider.h"
#include "shell/loading/LoadingScreenManager.h"
#include "shell/loading/LoadingScreenManagerBehaviour.h"
#include "shell/pages/UIHandler.h"
#include "shell/pages/UIObject.h"
#include "shell/scenes/GraphicalInterfaceManager.h"
#include "shell/scenes/SceneHandler.h"
#include "shell/scenes/Section.h"
#include "simulation/Runner/LevelRunner.h"
#include "widgets/ConfirmScreen.h"
#include "widgets/InputScreen.h"

namespace TambleApp {

namespace {

using namespace TambleEngine;
using namespace TambleEngine::GraphicalInterface;
using Json = nlohmann::ordered_json;
using Platform::Engine::SceneObject;

std::string ShortName(const UIObject& page) {
  const std::string dotted = Utility::DottedTypeName(typeid(page));
  const auto dot = dotted.rfind('.');
  return dot == std::string::npos ? dotted : dotted.substr(dot + 1);
}

SceneObject* FindNamed(SceneObject& object, const std::string& name) {
  if (object.Name() == name && object.ActiveInHierarchy()) return &object;
  for (std::size_t i = 0; i < object.ChildCount(); ++i) {
    if (SceneObject* found = FindNamed(*object.Child(i), name)) return found;
  }
  return nullptr;
}

// "a/b/c": the first active object named a, then its descendants b and c.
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

Platform::UI::Vector2 CentreOf(const std::string& path) {
  SceneObject* object = FindUI(path);
  if (!object) throw std::runtime_error("no UI object " + path);
  const auto p = Platform::UI::RectTransform::Of(*object).Position();
  return {p.x, p.y};
}

// The adopted loading screens, with the texts of the screens begun noted.
class NotingScreens final : public LoadingScreenManager::Screens {
public:
  explicit NotingScreens(Json& initialLoading) : loading(initialLoading) {}
  void BeginLoading(const std::string& text, LoadingScreenManager::LoadingType type, bool displayProgress,
                    float minimum, bool canBeOverriden, GraphicalInterface::Utility::ActionDelegate began,
                    GraphicalInterface::Utility::ActionDelegate finished,
                    const std::optional<std::string>& key) override {
    if (!text.empty()) loading.push_back(text);
    if (auto* manager = LoadingScreenManagerBehaviour::Instance()) {
      manager->BeginLoading(text, type, displayProgress, minimum, canBeOverriden, std::move(began), std::move(finished),
                            key);
    }
  }
  void HandleLoading(float progress, const std::string& subText) override {
    if (auto* manager = LoadingScreenManagerBehaviour::Instance()) manager->HandleLoading(progress, subText);
  }
  void EndLoading(LoadingScreenManager::EndLoadingType type, const std::optional<std::string>& key) override {
    if (auto* manager = LoadingScreenManagerBehaviour::Instance()) manager->EndLoading(type, key);
  }
  bool IsShowingLoadingScreen() const override {
    auto* manager = LoadingScreenManagerBehaviour::Instance();
    return manager && manager->IsShowingLoadingScreen();
  }

private:
  Json& loading;
};

class Recorder {
public:
  void Frame() {
    if (UIObject* current = UIObject::CurrentUIObject(); current && current != last.Get()) {
      last = current;
      pages.push_back(ShortName(*current));
    }
    for (ConfirmScreen* dialog : Platform::Engine::World::FindComponents<ConfirmScreen>()) {
      if (!dialog->infoText || seen.count(dialog)) continue;
      seen.insert(dialog);
      dialogs.push_back(dialog->infoText->Text());
    }
  }
  Json pages = Json::array();
  Json dialogs = Json::array();
  Json reports = Json::array();
  Json loading = Json::array();

private:
  Platform::Engine::Handle<UIObject> last;
  std::set<const ConfirmScreen*> seen;
};

// --- The timed events ---

double Round(double value) { return std::round(value * 1000.0) / 1000.0; }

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
  const auto slash = path.find('/');
  if (slash == std::string::npos) return std::nullopt;
  const std::string owner = path.substr(0, slash);
  const std::string field = path.substr(slash + 1);
  for (UIObject* page : UIHandler::TryGetAllUIObjectsOfType<UIObject>(nullptr, true)) {
    if (ShortName(*page) != owner) continue;
    if (auto* editing = dynamic_cast<Editor::WorldEditorBase*>(page)) {
      const std::map<std::string, SceneObject*> fields = {
          {"playButton", ObjectOf(editing->playButton.Get())},
          {"publishButton", ObjectOf(editing->publishButton.Get())},
          {"assetValueRootButton", ObjectOf(editing->assetValueRootButton.Get())},
          {"scaleSlider", ObjectOf(editing->scaleSlider.Get())},
          {"groupShelfWorld", ObjectOf(editing->groupShelfWorld.Get())},
      };
      if (const auto found = fields.find(field); found != fields.end()) return CentreOfObject(found->second);
    }
    if (auto* advanced = dynamic_cast<Editor::WorldEditorAdvanced*>(page)) {
      if (field == "themeSelectionButton") return CentreOfObject(ObjectOf(advanced->themeSelectionButton.Get()));
      if (field == "createResourceButton") return CentreOfObject(ObjectOf(advanced->createResourceButton.Get()));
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
      };
      if (const auto found = tools.find(field); found != tools.end()) {
        return CentreOfObject(ObjectOf(found->second->button.Get()));
      }
    }
  }
  if (owner == "GroupShelf") {
    // The card of the blueprint of that name.
    // The card of the blueprint of that name; the group that holds it is
    // opened first when its card is not on display.
    const auto named = [&field](const std::shared_ptr<Shelf::BaseContent>& item) {
      const Play::Blueprint* blueprint = Editor::BlueprintShelfView::Of(item.get());
      return blueprint && blueprint->GetName() == field;
    };
    for (auto* shelf : Platform::Engine::World::FindComponents<Editor::GroupShelf>()) {
      for (const auto& item : shelf->GalleryContents()) {
        if (named(item)) return CentreOfObject(ObjectOf(item->GetBaseInterface()));
      }
      for (const auto& top : shelf->GetBaseContents()) {
        auto group = std::dynamic_pointer_cast<Shelf::GroupContent>(top);
        if (!group) continue;
        const auto leaves = Editor::GroupShelf::GetAllContentsInContent(group);
        if (std::none_of(leaves.begin(), leaves.end(), named)) continue;
        shelf->DisplayGroup(group, false);
        for (const auto& item : shelf->GalleryContents()) {
          if (named(item)) return CentreOfObject(ObjectOf(item->GetBaseInterface()));
        }
      }
    }
  }
  // The open dialog's own widgets: the newest shown of that kind.
  if (owner == "InputScreen" || owner == "ConfirmScreen") {
    std::optional<Platform::UI::Vector2> found;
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
    return found;
  }
  if (owner == "InstanceTrashCan" && field == "dropZone") {
    if (auto* can = Editor::InstanceTrashCan::Instance()) {
      return Platform::UI::Vector2{can->colliderViewPos.x * static_cast<float>(Platform::UI::Screen::Width()),
                                   can->colliderViewPos.y * static_cast<float>(Platform::UI::Screen::Height())};
    }
  }
  // Otherwise the shown object of that name, as the template names the widget.
  return CentreOfObject(FindUI(field));
}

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
  if (found == keys.end()) throw std::runtime_error("unknown key " + name);
  return found->second;
}

// Plays the level that starts (a play test) through the play page's
// on-screen buttons as the event's input file says, until it is won;
// throws when it is not.
void PlayThrough(const Json& event, const std::filesystem::path& folder, const std::function<void()>& frame) {
  const std::string file = event.at("play").get<std::string>();
  OnScreenPlayInput input(Play::Simulation::InputScript::Load(OnScreenPlayInput::FindInputFile(file, folder).string()));
  const double seconds = event.value("seconds", 60.0);
  bool started = false;
  for (long long frames = 0; frames < 20000; ++frames) {
    const PlayManager* page = UIHandler::TryGetUIObject<PlayManager>(nullptr, false);
    const Play::Project* project = PlayManager::CurrentProject();
    const Play::Player::GameSession* session = project ? project->GetGameSession() : nullptr;
    if (started && session && session->IsVictoryGameOver()) return;
    if (page && session && PlayManager::IsGameRunning()) {
      if (session->GetTime() > seconds) throw std::runtime_error("play " + file + ": not won");
      started = true;
      input.Apply(*page, *session);
    } else {
      OnScreenPlayInput::GoOnFromLevelScreen();
    }
    frame();
  }
  throw std::runtime_error("play " + file + (started ? ": not won" : ": no level started"));
}

// Plays the timed events in order, one frame at a time.
class TimedScript {
public:
  TimedScript(const Json& script, std::filesystem::path initialFolder, std::function<void()> initialFrame,
              std::function<void()> initialScreenshot)
      : events(script.at("events")),
        folder(std::move(initialFolder)),
        frame(std::move(initialFrame)),
        screenshot(std::move(initialScreenshot)) {}

  static bool IsTimed(const Json& script) {
    const Json& events = script.at("events");
    return !events.empty() && events.front().contains("time");
  }

  // Frames run, including those the events wait for.
  long long Play() {
    const double start = Platform::Engine::Clock::Time();
    long long frames = 0;
    for (const Json& event : events) {
      const double time = event.at("time").get<double>();
      const std::optional<std::string> page =
          event.contains("page") ? std::optional(event["page"].get<std::string>()) : std::nullopt;
      for (long long waited = 0; !Due(time, page, start); ++waited) {
        if (waited > maxWait) throw std::runtime_error("an event waited too long: " + event.dump());
        Step();
        ++frames;
      }
      Run(event);
    }
    return frames;
  }

  static constexpr long long maxWait = 3000;

private:
  void Step() {
    frame();
    if (UIObject* current = UIObject::CurrentUIObject(); current != lastPage.Get()) {
      lastPage = current;
      pageSince = Platform::Engine::Clock::Time();
    }
  }

  bool Due(double time, const std::optional<std::string>& page, double start) const {
    const double now = Platform::Engine::Clock::Time();
    if (!page) return now - start >= time - 1e-6;
    const UIObject* current = UIObject::CurrentUIObject();
    return current && current == lastPage.Get() && ShortName(*current) == *page && now - pageSince >= time - 1e-6;
  }

  void Run(const Json& event) {
    using Platform::UI::ScriptedInput;
    const auto point = [&event](const char* key) {
      std::optional<Platform::UI::Vector2> at = PointOf(event.at(key));
      if (!at) Debug::Log("tamble: --edit: skipped " + event.dump() + ": no such widget shown");
      return at;
    };
    if (event.contains("press")) {
      if (const auto at = point("at")) ScriptedInput::PressMouse(*at, event["press"].get<int>());
    } else if (event.contains("move")) {
      if (const auto at = point("move")) ScriptedInput::MoveMouse(*at);
    } else if (event.contains("release")) {
      ScriptedInput::ReleaseMouse(event["release"].get<int>());
    } else if (event.contains("scroll")) {
      ScriptedInput::Scroll(event["scroll"].get<float>());
    } else if (event.contains("tap")) {
      if (const auto at = point("tap")) {
        ScriptedInput::PressMouse(*at);
        Step();
        ScriptedInput::ReleaseMouse(*at);
      }
    } else if (event.contains("type")) {
      ScriptedInput::Type(event["type"].get<std::string>());
    } else if (event.contains("key")) {
      ScriptedInput::PressKey(KeyNamed(event["key"].get<std::string>()));
    } else if (event.contains("slide")) {
      // A slider set to a value as a drag along it would (the editor scene has no pointer event system).
      const Json& slide = event["slide"];
      SceneObject* object = FindUI(slide.at("ui").get<std::string>());
      auto* slider = object ? object->GetComponent<Platform::UI::Slider>() : nullptr;
      if (!slider) throw std::runtime_error("no slider in " + event.dump());
      slider->SetValue(slide.at("value").get<float>());
    } else if (event.contains("play")) {
      PlayThrough(event, folder, [this] { Step(); });
    } else if (event.contains("screenshot")) {
      if (screenshot) screenshot();
    } else {
      throw std::runtime_error("unknown UI script event " + event.dump());
    }
  }

  const Json& events;
  std::filesystem::path folder;
  std::function<void()> frame;
  std::function<void()> screenshot;
  Platform::Engine::Handle<UIObject> lastPage;
  double pageSince = 0;
};

Json Vec(float x, float y) { return Json::array({Round(x), Round(y)}); }

// What the editor shows now: scene, page, mode, project, selection, camera
// and the stored projects.
void AddEditorState(Json& state) {
  static const char* scenes[] = {"STARTUP", "ENTRY", "MAINMENU", "EDIT"};
  const auto scene = static_cast<int>(SceneHandler::CurrentSceneIndex());
  state["scene"] = scene >= 0 && scene < 4 ? scenes[scene] : "NONE";
  const UIObject* current = UIObject::CurrentUIObject();
  state["page"] = current ? ShortName(*current) : "";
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
      Json& instances = project["instances"];
      std::size_t i = 0;
      for (const auto& instance : main->GetInstanceList()) {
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
  state["selection"] = selected && selected->GetGameObject() ? Json(selected->GetGameObject()->GetName()) : Json();
  if (const auto* camera = UICameraManager::WorldCamera()) {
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
    flows[machine->MachineName()] = active ? Json(active->Name()) : Json();
  }
  state["flows"] = flows;
  using States = InstructionStateManager;
  state["editorTutorial"] = States::Name(States::GetState(States::StateDictID::HasEditorTutorial));
  if (const auto* user = Network::UserManager::User.get()) state["progress"] = static_cast<int>(user->GetProgress());
}

void OpenLevel(const std::string& level, const std::function<void()>& frame) {
  // As a player's level comes into the editor: stored as an advanced
  // project of the store under a new reference name, then opened as the
  // Create tab opens a project.
  const Play::Simulation::LevelRunner loader(
      [](std::string_view json, std::span<const std::uint8_t> bytes, std::string& reason) {
        return std::unique_ptr<Play::Project>(
            Edit::Project::TryLoad(json, bytes, SerializeAttribute::Flag::Edit, true, reason));
      });
  std::string error;
  std::unique_ptr<Play::Project> loaded = loader.Load(level, error);
  auto* edit = dynamic_cast<Edit::Project*>(loaded.get());
  if (!edit) throw std::runtime_error("cannot open " + level + ": " + error);
  loaded.release();
  Editor::ProjectHandler::ProjectPtr project(edit);
  auto metaData = Editor::ProjectHandler::UserOwned::NewProjectMetaData();
  metaData->projectType = Play::ProjectType::ADVANCED;
  project->SetProjectMetaData(metaData);
  const bool stored = Editor::ProjectHandler::SaveAndStoreProject(project.get());
  project->Destroy(false);
  project.reset();
  if (!stored) throw std::runtime_error("cannot store " + level + " as a project");
  frame();
  Editor::CreateManager::GoToProject(metaData, Editor::CreateManager::EnterProjectType::EDIT);
}

// A new project of the type in the data folder's store, opened as the
// Create tab opens a project.
void OpenNewProject(const std::function<void()>& frame, Play::ProjectType type) {
  using UserOwned = Editor::ProjectHandler::UserOwned;
  auto metaData = UserOwned::NewProjectMetaData();
  Editor::ProjectHandler::ProjectPtr project;
  Editor::ProjectHandler::ProjectPtr made;
  UserOwned::NewProject(project, metaData, type,
                        [&made](Editor::ProjectHandler::ProjectPtr done) { made = std::move(done); });
  for (int i = 0; i < EditRunner::startUpFrames && !made; ++i) frame();
  if (!made) throw std::runtime_error("no new project was made");
  if (!Editor::ProjectHandler::SaveAndStoreProject(made.get()))
    throw std::runtime_error("the new project was not stored");
  made->Destroy(false);
  made.reset();
  Editor::CreateManager::GoToProject(metaData, Editor::CreateManager::EnterProjectType::EDIT);
}

}  // namespace

int EditRunner::Main(const Options& options) {
  // Shakes and effects draw from the shared random numbers: a scripted run repeats them.
  Utility::Random::Seed(1);
  Recorder recorder;
  const auto frame = [&] {
    step();
    recorder.Frame();
  };
  try {
    const auto mainMenu = [] {
      const auto* section = GraphicalInterfaceManager::CurrentSection();
      return SceneHandler::CurrentSceneIndex() == SceneHandler::SceneIndex::MAINMENU && section && section->IsInit() &&
             UIHandler::IsInit();
    };
    for (int i = 0; i < startUpFrames && !mainMenu(); ++i) frame();
    if (!mainMenu()) throw std::runtime_error("the game did not reach the main menu");
    if (UICameraManager* cameras = UICameraManager::Instance(); cameras && cameras->cameraShaker) {
      cameras->cameraShaker->Seed(1);
    }
    if (LoadingScreenManagerBehaviour::Exists()) {
      LoadingScreenManager::Install(std::make_unique<NotingScreens>(recorder.loading));
    }
    if (options.editorTutorial) {
      // As the home page's welcome does when the player takes the tour.
      using States = InstructionStateManager;
      if (States::GetState(States::StateDictID::HasEditorTutorial) != States::Value::FINISHED)
        States::SetState(States::StateDictID::HasEditorTutorial, States::Value::STARTED);
    }

    if (options.level == newProject) {
      OpenNewProject(frame, options.classic ? Play::ProjectType::CLASSIC : Play::ProjectType::ADVANCED);
    } else if (options.level == tutorialProject) {
      // As the Create tab's new project while the editor tutorial is not finished: a copy of the shipped
      // tutorial project.
      MainMenu::CreateManageTab::EnterEditorWithNewProject(Editor::CreateManager::levelBrowserId);
    } else {
      OpenLevel(options.level, frame);
    }
    for (int i = 0; i < startUpFrames && !Editor::EditorManager::EditingProject(); ++i) frame();
    if (!Editor::EditorManager::EditingProject()) throw std::runtime_error("the editor did not open the level");
    for (int i = 0; i < 30; ++i) frame();
    // The loading screens of the script's own steps, not the editor's opening.
    recorder.loading = Json::array();

    if (options.uiScript) {
      std::ifstream file(*options.uiScript);
      const Json script = Json::parse(std::string(std::istreambuf_iterator<char>(file), {}));
      const std::filesystem::path folder = std::filesystem::path(*options.uiScript).parent_path();
      long long played = 0;
      if (TimedScript::IsTimed(script)) {
        played = TimedScript(script, folder, frame, screenshot).Play();
      }
      for (; options.frames >= 0 && played < options.frames; ++played) frame();
      for (const Json& event : TimedScript::IsTimed(script) ? Json::array() : script.at("events")) {
        if (event.contains("frames")) {
          for (int i = 0, n = event["frames"].get<int>(); i < n; ++i) frame();
        } else if (event.contains("goto")) {
          const std::string name = event["goto"].get<std::string>();
          UIObject* target = nullptr;
          for (UIObject* page : UIHandler::TryGetAllUIObjectsOfType<UIObject>(nullptr, true)) {
            if (ShortName(*page) == name) {
              target = page;
              break;
            }
          }
          if (!target) throw std::runtime_error("no page " + name);
          // A wizard that ends without a blueprint takes its own blueprint and drawing away; the
          // behaviour made for it here goes with them.
          Edit::Behavior* madeBehavior = nullptr;
          if (auto* wizard = dynamic_cast<Editor::CreateBlueprint*>(target)) {
            // As the new-resource page does: a content blueprint with its default slots and a new
            // behaviour, its base layer and two layers to sample colours for.
            Edit::Project& editing = *Editor::EditorManager::EditingProject();
            auto& blueprint = Edit::Blueprint::CreateBlueprint(editing, true, {});
            blueprint.SetTag(Play::TagItem::TAG::ContentObject);
            auto& behavior = editing.Create<Edit::Behavior>();
            behavior.SetNumberOfLayers(3);
            blueprint.SetResource(&behavior, typeid(Play::Behavior));
            madeBehavior = &behavior;
            wizard->Set(&blueprint);
          }
          Json* reports = &recorder.reports;
          const auto report = [reports, name, madeBehavior](ReportCallback::ReportCallbackState state) {
            static const char* names[] = {"SUCCESS", "FAILED", "ABORT"};
            reports->push_back({{"page", name}, {"state", names[static_cast<int>(state)]}});
            if (!madeBehavior || state == ReportCallback::ReportCallbackState::SUCCESS) return;
            if (Edit::Project* editing = Editor::EditorManager::EditingProject()) {
              const auto kept = editing->GetAllResources();
              if (std::find(kept.begin(), kept.end(), madeBehavior) != kept.end()) madeBehavior->Remove(false);
            }
          };
          target->GoTo(std::make_shared<ReportCallback>(report), nullptr);
          for (int i = 0; i < 4; ++i) frame();
        } else if (event.contains("tap")) {
          // Optionally off the object's centre by "by" and held for "hold" frames.
          const Json& tap = event["tap"];
          auto at = CentreOf(tap.at("ui").get<std::string>());
          if (tap.contains("by")) {
            at.x += tap["by"].at(0).get<float>();
            at.y += tap["by"].at(1).get<float>();
          }
          Platform::UI::ScriptedInput::PressMouse(at);
          for (int i = 0, n = tap.value("hold", 2); i < n; ++i) frame();
          Platform::UI::ScriptedInput::ReleaseMouse(at);
          for (int i = 0; i < 4; ++i) frame();
        } else if (event.contains("drag")) {
          const auto from = CentreOf(event["drag"].at("ui").get<std::string>());
          const float dx = event["drag"].at("by").at(0).get<float>();
          const float dy = event["drag"].at("by").at(1).get<float>();
          Platform::UI::ScriptedInput::PressMouse(from);
          frame();
          frame();
          for (int i = 1; i <= 8; ++i) {
            Platform::UI::ScriptedInput::MoveMouse({from.x + dx * i / 8, from.y + dy * i / 8});
            frame();
          }
          Platform::UI::ScriptedInput::ReleaseMouse({from.x + dx, from.y + dy});
          for (int i = 0; i < 4; ++i) frame();
        } else if (event.contains("play")) {
          PlayThrough(event, folder, frame);
        } else if (event.contains("screenshot")) {
          if (screenshot) screenshot();
        } else {
          throw std::runtime_error("unknown UI script event " + event.dump());
        }
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tamble: --edit: %s\n", e.what());
    LeaveEditor();
    return 1;
  }
  if (options.printState) {
    Json resources = Json::array();
    // The main scene's instances by blueprint, and whether its drawing gives the blueprint geometry.
    Json instances = Json::array();
    if (Edit::Project* project = Editor::EditorManager::EditingProject()) {
      for (Play::Resource* resource : project->GetAllResources()) {
        resources.push_back({{"name", resource->GetName()}, {"type", std::string(resource->FullClassName())}});
      }
      if (const Edit::Scene* scene = Editor::ProjectHandler::GetMainScene(project)) {
        for (const auto& instance : scene->GetInstanceList()) {
          const Play::Blueprint* blueprint = instance->GetBlueprint();
          const Play::Tamble* drawing = blueprint ? blueprint->GetResource<Play::Tamble>() : nullptr;
          Json entry = {{"blueprint", blueprint ? blueprint->GetName() : ""},
                        {"geometry", drawing != nullptr && drawing->GetGeometry() != nullptr}};
          // The outlines' points, so that a rebuilt geometry shows as changed.
          if (const auto* geometry =
                  drawing ? dynamic_cast<const DataType::Geometry*>(drawing->GetGeometry()) : nullptr) {
            std::size_t points = 0;
            for (const auto& layer : geometry->GetLayerDataList()) {
              if (const auto* outlined = dynamic_cast<const DataType::Native::OutlineLayerData*>(layer.get())) {
                for (const auto& outline : outlined->GetOutlines()) points += outline.size();
              }
            }
            entry["outlinePoints"] = points;
          }
          instances.push_back(std::move(entry));
        }
      }
    }
    Json state = {{"pages", recorder.pages},
                  {"dialogs", recorder.dialogs},
                  {"loading", recorder.loading},
                  {"reports", recorder.reports},
                  {"project", {{"resources", resources}, {"instances", instances}}}};
    AddEditorState(state);
    std::printf("%s\n", state.dump().c_str());
    std::fflush(stdout);
  }
  LeaveEditor();
  return 0;
}

void EditRunner::LeaveEditor() {
  // As the game leaves the editor: out of edit mode, then the project goes
  // while the scene's objects still exist, its standard assets kept for
  // reuse. Nothing follows here, so the kept project goes too, before the
  // world is torn down under its objects.
  if (Edit::Project* project = Editor::EditorManager::EditingProject(); project && project->IsAlive()) {
    Editor::EditorManager::SwitchEditorMode(Editor::EditorManager::EditorMode::NONE, false);
    project->Destroy(true);
  }
  Editor::ProjectHandler::ResetForTests();
}

}  // namespace TambleApp
