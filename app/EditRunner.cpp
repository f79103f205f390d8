#include "app/EditRunner.h"

#include <algorithm>
#include <cstdio>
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
#include "foundation/SerializeAttribute.h"
#include "foundation/TypeName.h"
#include "level/Resource.h"
#include "level/Scene.h"
#include "level/Tamble.h"
#include "level/Instance.h"
#include "level/Blueprint.h"
#include "photo/pages/CreateBlueprint.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScriptedInput.h"
#include "shell/loading/LoadingScreenManager.h"
#include "shell/loading/LoadingScreenManagerBehaviour.h"
#include "shell/pages/UIHandler.h"
#include "shell/pages/UIObject.h"
#include "shell/scenes/GraphicalInterfaceManager.h"
#include "shell/scenes/SceneHandler.h"
#include "shell/scenes/Section.h"
#include "simulation/Runner/LevelRunner.h"
#include "widgets/ConfirmScreen.h"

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

}  // namespace

int EditRunner::Main(const Options& options) {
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
    if (LoadingScreenManagerBehaviour::Exists()) {
      LoadingScreenManager::Install(std::make_unique<NotingScreens>(recorder.loading));
    }

    // As the game opens a project: in the editor scene once it is set up, so
    // that the level's objects belong to the scene that edits them and are
    // not swept away by the scene change.
    struct Opening {
      std::string error;
      bool opened = false;
    };
    const auto opening = std::make_shared<Opening>();
    const std::string level = options.level;
    SceneHandler::GoToScene(
        SceneHandler::SceneIndex::EDIT,
        [opening, level] {
          const Play::Simulation::LevelRunner loader(
              [](std::string_view json, std::span<const std::uint8_t> bytes, std::string& reason) {
                return std::unique_ptr<Play::Project>(
                    Edit::Project::TryLoad(json, bytes, SerializeAttribute::Flag::Edit, true, reason));
              });
          std::unique_ptr<Play::Project> loaded = loader.Load(level, opening->error);
          auto* edit = dynamic_cast<Edit::Project*>(loaded.get());
          if (!edit) return;
          loaded.release();
          Editor::ProjectHandler::ProjectPtr project(edit);
          auto metaData = Editor::ProjectHandler::UserOwned::NewProjectMetaData();
          metaData->projectType = Play::ProjectType::ADVANCED;
          project->SetProjectMetaData(metaData);
          opening->opened = true;
          Editor::CreateManager::OnProjectReady(project);
        },
        {}, LoadingScreenManager::LoadingType::ILLUSTRATEDRAWING1, true);
    for (int i = 0; i < startUpFrames && !opening->opened && opening->error.empty(); ++i) frame();
    if (!opening->opened) throw std::runtime_error("cannot open " + options.level + ": " + opening->error);
    for (int i = 0; i < startUpFrames && !Editor::EditorManager::EditingProject(); ++i) frame();
    if (!Editor::EditorManager::EditingProject()) throw std::runtime_error("the editor did not open the level");
    for (int i = 0; i < 30; ++i) frame();
    // The loading screens of the script's own steps, not the editor's opening.
    recorder.loading = Json::array();

    if (options.uiScript) {
      std::ifstream file(*options.uiScript);
      const Json script = Json::parse(std::string(std::istreambuf_iterator<char>(file), {}));
      for (const Json& event : script.at("events")) {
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
          instances.push_back({{"blueprint", blueprint ? blueprint->GetName() : ""},
                               {"geometry", drawing != nullptr && drawing->GetGeometry() != nullptr}});
        }
      }
    }
    const Json state = {{"pages", recorder.pages},
                        {"dialogs", recorder.dialogs},
                        {"loading", recorder.loading},
                        {"reports", recorder.reports},
                        {"project", {{"resources", resources}, {"instances", instances}}}};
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
