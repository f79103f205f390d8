/*
 * Drives the level editor from a script: Main steps the game to the main menu, opens a new,
 * tutorial or stored project, plays JSON events on it and can print the outcome as one JSON line.
 * Game frames run through one function, which steps the game and then lets a Recorder note new
 * pages, dialogs and reports. Scripts are either timed by the clock or played event by event, and
 * the first event tells which. Helpers throw on failure; Main catches, writes to stderr and
 * returns 1. On both ways out LeaveEditor gives up the project before Main returns.
 */
#include "app/EditRunner.h"

#include "app/ScriptSteps.h"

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
#include <type_traits>
#include <variant>
#include <vector>

#include "editing/Behavior.h"
#include "editing/Blueprint.h"
#include "editing/Project.h"
#include "editing/ProjectHandler.h"
#include "editing/Scene.h"
#include "editing/ScriptData.h"
#include "editor/tabs/EditBehaviourTab.h"
#include "editor/tabs/NewResource.h"
#include "editor/workspace/CreateManager.h"
#include "editor/workspace/EditorManager.h"
#include "editor/workspace/InstanceHandler.h"
#include "editor/workspace/InstanceManager.h"
#include "editor/workspace/InstanceTrashCan.h"
#include "editor/workspace/ScriptVariableEditTab.h"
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
#include "level/Project.h"
#include "play_screen/UICameraManager.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "editor/workspace/GroupShelf.h"
#include "foundation/SerializeAttribute.h"
#include "foundation/TypeName.h"
#include "level/Resource.h"
#include "level/Scene.h"
#include "level/ScriptData.h"
#include "level/Tamble.h"
#include "level/Instance.h"
#include "level/Scripting/ScriptVariable.h"
#include "level/Scripting/VariableInstance.h"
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

using ScriptSteps::FindUI;
using ScriptSteps::ShortName;

// The object at the path, else the "Class/field" widget the script steps name.
Platform::UI::Vector2 CentreOf(const std::string& path) {
  if (SceneObject* object = FindUI(path)) {
    const auto p = Platform::UI::RectTransform::Of(*object).Position();
    return {p.x, p.y};
  }
  if (const auto field = ScriptSteps::PointOf(Json{{"ui", path}})) return *field;
  throw std::runtime_error("no UI object " + path);
}

// The adopted loading screens, with the texts of the screens begun noted.
class NotingScreens final : public LoadingScreenManager::Screens {
public:
  explicit NotingScreens(Json& initialLoading) : loading(initialLoading) {}
  void BeginLoading(const std::string& text, LoadingScreenManager::LoadingType type, bool displayProgress,
                    float minimum, bool canBeOverriden, GraphicalInterface::Utility::ActionDelegate began,
                    GraphicalInterface::Utility::ActionDelegate finished,
                    const std::optional<std::string>& key) override {
    // The text is noted before the manager is looked up, so a screen counts even when there is no
    // manager to show it. Screens begun without a text are left out.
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
    // Without a manager the answer is false, so a caller does not wait for a screen that cannot
    // show.
    return manager && manager->IsShowingLoadingScreen();
  }

private:
  // Refers to the recorder's own array, so when Main assigns an empty array there, the notes start
  // afresh here too.
  Json& loading;
};

// The value is used as an index, so the names must stand in the enum's order, and a state added to
// the enum needs its name here.
const char* StateName(ReportCallback::ReportCallbackState state) {
  static const char* names[] = {"SUCCESS", "FAILED", "ABORT"};
  return names[static_cast<int>(state)];
}

// Pages and dialogs are found by looking after each frame, so one that comes and goes within a
// single step leaves no note. The loading texts are not gathered here but pushed in by
// NotingScreens.
class Recorder {
public:
  void Frame() {
    // Only a change is noted: frames showing A, A, B, A give A, B, A. A frame without a current
    // page leaves the last one remembered, so coming back to the same page adds nothing.
    if (UIObject* current = UIObject::CurrentUIObject(); current && current != last.Get()) {
      last = current;
      pages.push_back(ShortName(*current));
    }
    // The new-resource page's creations report to the page itself: each
    // one's report is noted as it arrives, before the page acts on it.
    if (auto* newResource = Platform::Engine::World::FindComponent<Editor::NewResource>(true)) {
      const std::shared_ptr<ReportCallback>& creation = newResource->ClearValuesReportCallback();
      // The callback already wrapped is remembered, since wrapping it again each frame would note
      // one report many times. A weak pointer does this without keeping the callback alive.
      if (creation && creation != noted.lock() && creation->callback) {
        noted = creation;
        // The wrapper takes the place of the page's callback and calls it after noting the state,
        // so the page still gets its report.
        creation->callback = [this,
                              receiver = std::move(creation->callback)](ReportCallback::ReportCallbackState state) {
          reports.push_back({{"page", "NewResource"}, {"state", StateName(state)}});
          receiver(state);
        };
      }
    }
    for (ConfirmScreen* dialog : Platform::Engine::World::FindComponents<ConfirmScreen>()) {
      // A dialog without its text widget is passed over but not marked, so a later frame can still
      // note it. Once marked, it is not read again, even if its text changes.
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
  std::weak_ptr<ReportCallback> noted;
};

// A number (to three places), flag or text variable's value under the name.
void AddValue(Json& values, const std::string& name, const DataType::Scripting::ScriptVariable& variable) {
  std::visit(
      [&values, &name](const auto& held) {
        using Held = std::decay_t<decltype(held)>;
        // Widened to double, the float 0.1 would print as 0.10000000149011612; multiplied by 1000,
        // rounded and divided again it prints as 0.1. Values of a type that neither branch names
        // add no key.
        if constexpr (std::is_same_v<Held, float>) {
          values[name] = std::round(held * 1000.0) / 1000.0;
        } else if constexpr (std::is_same_v<Held, bool> || std::is_same_v<Held, std::string>) {
          values[name] = held;
        }
      },
      variable.GetValue());
}

// --- The timed events ---

// Plays the level that starts (a play test) through the play page's
// on-screen buttons as the event's input file says, until it is won;
// throws when it is not.
void PlayThrough(const Json& event, const std::filesystem::path& folder, const std::function<void()>& frame) {
  const std::string file = event.at("play").get<std::string>();
  OnScreenPlayInput input(Play::Simulation::InputScript::Load(OnScreenPlayInput::FindInputFile(file, folder).string()));
  const double seconds = event.value("seconds", 60.0);
  // The input is asked first in each round, and a frame runs only while the play is undecided. A
  // loss and running out of rounds both end at the throw below.
  for (long long frames = 0; frames < 20000; ++frames) {
    const OnScreenPlayInput::Progress progress = input.Step(seconds);
    if (progress == OnScreenPlayInput::Progress::Won) return;
    if (progress == OnScreenPlayInput::Progress::Lost) break;
    frame();
  }
  throw std::runtime_error("play " + file + ": " + input.FailureText());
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

  // The first event decides for the whole script. Play then asks "time" of each event and throws
  // at one without it, so the two kinds cannot be mixed in a script that begins timed.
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
      // An event that is already due runs without a frame before it, so two events with the same
      // time follow each other directly unless the first one runs frames itself.
      for (long long waited = 0; !Due(time, page, start); ++waited) {
        // The limit counts frames, not seconds, and starts anew for each event. A page that does
        // not come up therefore ends the script with an error that shows the event, instead of
        // waiting for ever.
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
  // Runs a frame and notes when the current page changed. Due measures page times from that
  // moment, so the frames of a timed script must go through here and not through the bare frame
  // function.
  void Step() {
    frame();
    if (UIObject* current = UIObject::CurrentUIObject(); current != lastPage.Get()) {
      lastPage = current;
      pageSince = Platform::Engine::Clock::Time();
    }
  }

  // Without a page the time counts from the start of Play, with one from the moment that page came
  // up: time 2 on a page that came up at 10.0 is due from 12.0. The small allowance keeps rounding
  // in summed frame times from putting an event off by a frame.
  bool Due(double time, const std::optional<std::string>& page, double start) const {
    const double now = Platform::Engine::Clock::Time();
    if (!page) return now - start >= time - 1e-6;
    const UIObject* current = UIObject::CurrentUIObject();
    // The page must also be the one Step noted last; before that, pageSince still belongs to the
    // page before it. Leaving the page and coming back starts its count again.
    return current && current == lastPage.Get() && ShortName(*current) == *page && now - pageSince >= time - 1e-6;
  }

  void Run(const Json& event) {
    if (ScriptSteps::IsInputStep(event)) {
      // Some steps hand back a second half to be called later. The frame between the two lets the
      // game meet the first half before it is undone.
      if (const auto release = ScriptSteps::RunInputStep(event)) {
        Step();
        release();
      }
    } else if (event.contains("play")) {
      // Passes Step as the frame function, so that page changes during the play test still restart
      // the page's time.
      PlayThrough(event, folder, [this] { Step(); });
    } else if (event.contains("screenshot")) {
      // The function may be empty, in which case the event passes without a picture and without an
      // error.
      if (screenshot) screenshot();
    } else {
      throw std::runtime_error("unknown UI script event " + event.dump());
    }
  }

  // Refers into the caller's script, which must outlive this object, as Main's does.
  const Json& events;
  std::filesystem::path folder;
  std::function<void()> frame;
  std::function<void()> screenshot;
  Platform::Engine::Handle<UIObject> lastPage;
  double pageSince = 0;
};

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
  // The factory above makes editor projects out of the level's data, which is what this cast
  // relies on. A null from a failed load stays null through the cast, so one check covers both.
  auto* edit = dynamic_cast<Edit::Project*>(loaded.get());
  if (!edit) throw std::runtime_error("cannot open " + level + ": " + error);
  // Hands the one object from the first owner to the second; without the release both would delete
  // it.
  loaded.release();
  Editor::ProjectHandler::ProjectPtr project(edit);
  auto metaData = Editor::ProjectHandler::UserOwned::NewProjectMetaData();
  metaData->projectType = Play::ProjectType::ADVANCED;
  project->SetProjectMetaData(metaData);
  // The result is kept until the loaded project has been destroyed, so that happens whether
  // storing worked or not.
  const bool stored = Editor::ProjectHandler::SaveAndStoreProject(project.get());
  project->Destroy(false);
  project.reset();
  if (!stored) throw std::runtime_error("cannot store " + level + " as a project");
  frame();
  // Only the metadata is handed over, as the loaded project is gone by now. That is why a failed
  // store has to stop the run above.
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
  // The finished project comes through the callback, which may need further frames. If it was
  // called at once, the loop runs none; if it is not called within startUpFrames, the run fails.
  for (int i = 0; i < EditRunner::startUpFrames && !made; ++i) frame();
  if (!made) throw std::runtime_error("no new project was made");
  if (!Editor::ProjectHandler::SaveAndStoreProject(made.get()))
    throw std::runtime_error("the new project was not stored");
  // The project made here has served once it is stored, and it goes before the editor opens it by
  // its metadata.
  made->Destroy(false);
  made.reset();
  Editor::CreateManager::GoToProject(metaData, Editor::CreateManager::EnterProjectType::EDIT);
}

}  // namespace

// Returns 0 when the script ran to its end and 1 after an exception, such as a missing page,
// malformed JSON or a lost play test. The state is printed only after success, so a failed run
// writes no JSON line from here.
int EditRunner::Main(const Options& options) {
  // Shakes and effects draw from the shared random numbers: a scripted run repeats them.
  Utility::Random::Seed(1);
  Recorder recorder;
  // Helpers get this function and not step itself, as the recorder would otherwise miss the pages
  // and dialogs of their frames.
  const auto frame = [&] {
    step();
    recorder.Frame();
  };
  try {
    // The scene index alone is not enough: the section and the page handler must be set up too,
    // since the steps below use them.
    const auto mainMenu = [] {
      const auto* section = GraphicalInterfaceManager::CurrentSection();
      return SceneHandler::CurrentSceneIndex() == SceneHandler::SceneIndex::MAINMENU && section && section->IsInit() &&
             UIHandler::IsInit();
    };
    for (int i = 0; i < startUpFrames && !mainMenu(); ++i) frame();
    // The loop may have ended by its count, so the condition is asked once more.
    if (!mainMenu()) throw std::runtime_error("the game did not reach the main menu");
    ScriptSteps::SeedEffects();
    // NotingScreens passes its calls on to this manager, so it is installed only where one exists.
    if (LoadingScreenManagerBehaviour::Exists()) {
      LoadingScreenManager::Install(std::make_unique<NotingScreens>(recorder.loading));
    }
    if (options.editorTutorial) {
      // As the home page's welcome does when the player takes the tour.
      using States = InstructionStateManager;
      // A finished tutorial stays finished; another state becomes STARTED. This comes before the
      // project is opened, so the editor starts with the state in place.
      if (States::GetState(States::StateDictID::HasEditorTutorial) != States::Value::FINISHED)
        States::SetState(States::StateDictID::HasEditorTutorial, States::Value::STARTED);
    }

    // newProject and tutorialProject are markers in place of a level's name; other text is loaded
    // as a stored level.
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
    // These extra frames come before the list is cleared, so loading screens that begin in them
    // still count as part of the opening.
    for (int i = 0; i < 30; ++i) frame();
    // The loading screens of the script's own steps, not the editor's opening.
    recorder.loading = Json::array();

    if (options.uiScript) {
      std::ifstream file(*options.uiScript);
      if (!file) throw std::runtime_error("cannot read " + *options.uiScript);
      const Json script = Json::parse(std::string(std::istreambuf_iterator<char>(file), {}));
      const std::filesystem::path folder = std::filesystem::path(*options.uiScript).parent_path();
      long long played = 0;
      if (TimedScript::IsTimed(script)) {
        played = TimedScript(script, folder, frame, screenshot).Play();
      }
      // A timed script is filled up to the wanted count: with 500 asked for and 320 played, 180
      // more run. An untimed script has played 0 here, so its whole count runs before its first
      // event. A negative count adds none.
      for (; options.frames >= 0 && played < options.frames; ++played) frame();
      // A timed script has been played already, so an empty array stands in for its events and the
      // loop does nothing.
      for (const Json& event : TimedScript::IsTimed(script) ? Json::array() : script.at("events")) {
        if (event.contains("frames")) {
          for (int i = 0, n = event["frames"].get<int>(); i < n; ++i) frame();
        } else if (event.contains("goto")) {
          const std::string name = event["goto"].get<std::string>();
          UIObject* target = nullptr;
          for (UIObject* page : UIHandler::TryGetAllUIObjectsOfType<UIObject>(nullptr, true)) {
            // Pages go by their short name, the same form the recorder notes, and the first match
            // is taken.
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
          if (auto* behaviourTab = dynamic_cast<Editor::EditBehaviourTab*>(target);
              behaviourTab && event.contains("resource")) {
            const std::string wanted = event["resource"].get<std::string>();
            auto* behaviour = Editor::EditorManager::EditingProject()->FindResourceByName<Edit::Behavior>(wanted);
            if (!behaviour) throw std::runtime_error("no behaviour " + wanted);
            behaviourTab->Set(behaviour);
          }
          Json* reports = &recorder.reports;
          // The report may come many frames later, when this event's locals are gone. It therefore
          // holds copies of the name and the pointers, and the array it points to lasts as long as
          // Main.
          const auto report = [reports, name, madeBehavior](ReportCallback::ReportCallbackState state) {
            reports->push_back({{"page", name}, {"state", StateName(state)}});
            if (!madeBehavior || state == ReportCallback::ReportCallbackState::SUCCESS) return;
            if (Edit::Project* editing = Editor::EditorManager::EditingProject()) {
              // The wizard may have removed the behaviour by itself already, so the pointer is
              // looked for among the project's resources before it is used.
              const auto kept = editing->GetAllResources();
              if (std::find(kept.begin(), kept.end(), madeBehavior) != kept.end()) madeBehavior->Remove(false);
            }
          };
          target->GoTo(std::make_shared<ReportCallback>(report), nullptr);
          // The frames after an action let the game react, so that the next event meets the screen
          // as it is afterwards.
          for (int i = 0; i < 4; ++i) frame();
        } else if (event.contains("tap")) {
          // Optionally off the object's centre by "by" and held for "hold" frames.
          const Json& tap = event["tap"];
          auto at = CentreOf(tap.at("ui").get<std::string>());
          // The offset is added to the centre: "by" [10, -5] on a button centred at (200, 100)
          // presses at (210, 95).
          if (tap.contains("by")) {
            at.x += tap["by"].at(0).get<float>();
            at.y += tap["by"].at(1).get<float>();
          }
          Platform::UI::ScriptedInput::PressMouse(at);
          // The button stays down for these frames, 2 unless "hold" says otherwise. With 0, press
          // and release would fall between the same two frames.
          for (int i = 0, n = tap.value("hold", 2); i < n; ++i) frame();
          Platform::UI::ScriptedInput::ReleaseMouse(at);
          for (int i = 0; i < 4; ++i) frame();
        } else if (event.contains("drag") && event["drag"].contains("to")) {
          // Sideways first, so that the shelf takes it for a card's drag, then onto the target.
          const auto from = CentreOf(event["drag"].at("ui").get<std::string>());
          // Both centres are read before the press, so the target is where it stood before the
          // drag moved anything.
          const auto to = CentreOf(event["drag"].at("to").get<std::string>());
          const Platform::UI::Vector2 aside{from.x + 80.0f, from.y};
          Platform::UI::ScriptedInput::PressMouse(from);
          // The button is down for two frames before the first move, so the press is handled at
          // its starting point.
          frame();
          frame();
          for (int i = 1; i <= 4; ++i) {
            // Four equal steps at a constant height: from x = 100 the pointer goes to 120, 140,
            // 160 and 180.
            Platform::UI::ScriptedInput::MoveMouse({from.x + (aside.x - from.x) * i / 4, from.y});
            frame();
          }
          for (int i = 1; i <= 8; ++i) {
            // Eight equal steps on both axes, starting at the point aside: from x = 180 to a
            // target at 580 each adds 50, and the last one reaches the target, where the button is
            // released.
            Platform::UI::ScriptedInput::MoveMouse(
                {aside.x + (to.x - aside.x) * i / 8, aside.y + (to.y - aside.y) * i / 8});
            frame();
          }
          Platform::UI::ScriptedInput::ReleaseMouse(to);
          for (int i = 0; i < 4; ++i) frame();
        } else if (event.contains("drag")) {
          const auto from = CentreOf(event["drag"].at("ui").get<std::string>());
          const float dx = event["drag"].at("by").at(0).get<float>();
          const float dy = event["drag"].at("by").at(1).get<float>();
          Platform::UI::ScriptedInput::PressMouse(from);
          frame();
          frame();
          for (int i = 1; i <= 8; ++i) {
            // The offset is split over eight frames, so "by" [160, 0] moves 20 per frame. A single
            // jump would give the game only one move to recognise as a drag.
            Platform::UI::ScriptedInput::MoveMouse({from.x + dx * i / 8, from.y + dy * i / 8});
            frame();
          }
          Platform::UI::ScriptedInput::ReleaseMouse({from.x + dx, from.y + dy});
          for (int i = 0; i < 4; ++i) frame();
        } else if (ScriptSteps::IsInputStep(event)) {
          // The shared steps: typing into the focused field, keys, the pointer's own moves.
          if (const auto release = ScriptSteps::RunInputStep(event)) {
            frame();
            release();
          }
          for (int i = 0; i < 4; ++i) frame();
        } else if (event.contains("play")) {
          PlayThrough(event, folder, frame);
        } else if (event.contains("screenshot")) {
          if (screenshot) screenshot();
        } else {
          // An event that no branch knows ends the run, so a misspelt step cannot pass as done.
          throw std::runtime_error("unknown UI script event " + event.dump());
        }
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tamble: --edit: %s\n", e.what());
    // The failure may have come before a project was open; LeaveEditor allows for that.
    LeaveEditor();
    return 1;
  }
  // The state is gathered before LeaveEditor runs, because that destroys the project these values
  // are read from.
  if (options.printState) {
    Json resources = Json::array();
    // Each behaviour's layers in order, with their scripts.
    Json behaviours = Json::array();
    // Each script's declared variables with their defaults.
    Json scriptVariables = Json::array();
    // The main scene's instances by blueprint, and whether its drawing gives the blueprint geometry.
    Json instances = Json::array();
    // The script may have left the editor. The lists then stay empty, and the line is printed all
    // the same.
    if (Edit::Project* project = Editor::EditorManager::EditingProject()) {
      for (Play::Resource* resource : project->GetAllResources()) {
        resources.push_back({{"name", resource->GetName()}, {"type", std::string(resource->FullClassName())}});
      }
      for (Play::Behavior* resource : project->GetAllResources<Play::Behavior>()) {
        auto* behaviour = dynamic_cast<Edit::Behavior*>(resource);
        if (!behaviour) continue;
        Json layers = Json::array();
        for (const auto& [key, layer] : behaviour->GetLayerDict()) {
          Json scripts = Json::array();
          for (const Edit::ScriptData* script : behaviour->GetEditScriptDataList(key)) {
            // An empty slot prints as "", so the positions in the list still match those in the
            // layer.
            scripts.push_back(script ? script->GetName() : "");
          }
          layers.push_back({{"name", layer->GetName()}, {"scripts", scripts}});
        }
        behaviours.push_back({{"name", behaviour->GetName()}, {"layers", layers}});
      }
      for (Play::ScriptData* script : project->GetAllResources<Play::ScriptData>()) {
        Json values = Json::object();
        for (const DataType::Scripting::ScriptVariable* variable : script->GetDeclaredVariables()) {
          if (variable) AddValue(values, variable->GetName(), *variable);
        }
        scriptVariables.push_back({{"name", script->GetName()}, {"variables", std::move(values)}});
      }
      // Without a main scene the list of instances stays empty.
      if (const Edit::Scene* scene = Editor::ProjectHandler::GetMainScene(project)) {
        for (const auto& instance : scene->GetInstanceList()) {
          const Play::Blueprint* blueprint = instance->GetBlueprint();
          const Play::Tamble* drawing = blueprint ? blueprint->GetResource<Play::Tamble>() : nullptr;
          // A missing blueprint or drawing shows as "" and false instead of dropping the entry, so
          // there is one entry per instance in the scene.
          Json entry = {{"blueprint", blueprint ? blueprint->GetName() : ""},
                        {"geometry", drawing != nullptr && drawing->GetGeometry() != nullptr}};
          // The outlines' points, so that a rebuilt geometry shows as changed.
          if (const auto* geometry =
                  drawing ? dynamic_cast<const DataType::Geometry*>(drawing->GetGeometry()) : nullptr) {
            std::size_t points = 0;
            for (const auto& layer : geometry->GetLayerDataList()) {
              if (const auto* outlined = dynamic_cast<const DataType::Native::OutlineLayerData*>(layer.get())) {
                // Adds up the points over the outlined layers: outlines of 4 and 6 points in one
                // layer and 5 in another give 15. Layers of other kinds add nothing.
                for (const auto& outline : outlined->GetOutlines()) points += outline.size();
              }
            }
            entry["outlinePoints"] = points;
          }
          // The values of the instance's script variables by name.
          if (const auto* list = instance->GetVariableList()) {
            Json values = Json::object();
            for (const DataType::Scripting::VariableInstance* value : list->GetList()) {
              if (const DataType::Scripting::ScriptVariable* variable = value->GetVariable()) {
                AddValue(values, value->GetName(), *variable);
              }
            }
            // The key is left out when no value could be printed, so its absence covers an empty
            // list as well as one holding only other types.
            if (!values.empty()) entry["variables"] = std::move(values);
          }
          instances.push_back(std::move(entry));
        }
      }
    }
    Json state = {{"pages", recorder.pages},
                  {"dialogs", recorder.dialogs},
                  {"loading", recorder.loading},
                  {"reports", recorder.reports},
                  {"project",
                   {{"resources", resources},
                    {"instances", instances},
                    {"behaviours", behaviours},
                    {"scripts", scriptVariables}}}};
    ScriptSteps::AddEditorState(state);
    std::printf("%s\n", state.dump().c_str());
    // Flushed here so that the line is out before the editor is taken down.
    std::fflush(stdout);
  }
  LeaveEditor();
  return 0;
}

// Called on both ways out of Main. When no living project is open, the first part is skipped, but
// the projects the handler keeps are released in either case.
void EditRunner::LeaveEditor() {
  // As the game leaves the editor: out of edit mode, then the project goes
  // while the scene's objects still exist, its standard assets kept for
  // reuse. Nothing follows here, so the kept project goes too, before the
  // world is torn down under its objects.
  if (Edit::Project* project = Editor::EditorManager::EditingProject(); project && project->IsAlive()) {
    Editor::EditorManager::SwitchEditorMode(Editor::EditorManager::EditorMode::NONE, false);
    project->Destroy(true);
  }
  Editor::ProjectHandler::ReleaseAll();
}

}  // namespace TambleApp
