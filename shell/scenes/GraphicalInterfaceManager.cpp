/*
 * Connects the engine's callbacks to the loaded scene's section and to the play session. Loading a
 * scene shows the two roots, finds and classifies the section and then loads it; unloading drops
 * the registration and tells the section. In between, Update() drives the section and
 * FixedUpdate() the session, each inside a guard and neither after a fatal exception. The
 * registered manager and the init flag live in one static state, which the static getters read.
 */
#include "shell/scenes/GraphicalInterfaceManager.h"

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/Debug.h"
#include "foundation/ErrorExceptionInterface.h"
#include "foundation/PlayerPrefs.h"
#include "foundation/Profiler.h"
#include "platform/engine/World.h"
#include "shell/scenes/EntrySection.h"
#include "shell/services/OnlineFrontDoor.h"
#include "shell/scenes/PlayingProject.h"
#include "shell/services/PresentationServices.h"
#include "shell/scenes/SceneHandler.h"
#include "shell/scenes/Section.h"
#include "shell/pages/UIElement.h"
#include "shell/pages/UIHandler.h"
#include "shell/pages/UIObject.h"
#include "shell/detail/StageGuard.h"

namespace TambleEngine::GraphicalInterface {
namespace {

using namespace Platform::Engine;
using ErrorHandler::ErrorExceptionInterface;

// Kept apart from the manager object, so the section classes outlive a scene change. Only the
// entry section is known from the start; others are added through RegisterSectionClass().
struct ManagerState {
  Handle<GraphicalInterfaceManager> instance;
  bool isInit = false;
  std::map<std::type_index, GraphicalInterfaceManager::SectionType> sectionClasses{
      {std::type_index(typeid(Entry::EntrySection)), GraphicalInterfaceManager::SectionType::ENTRY}};
};

ManagerState& State() {
  // Built at the first call, so a section class can be registered even during static
  // initialisation.
  static ManagerState state;
  return state;
}

template <class Step>
void Sampled(const char* label, Step&& step) {
  Profiler::BeginSample(label);
  step();
  Profiler::EndSample();
}

}  // namespace

// The only place that registers a manager. With none or several alive nothing is stored, so the
// next call searches and logs again.
GraphicalInterfaceManager* GraphicalInterfaceManager::Instance() {
  ManagerState& s = State();
  if (s.instance) return s.instance.Get();
  const std::vector<GraphicalInterfaceManager*> live = World::FindComponents<GraphicalInterfaceManager>();
  if (live.size() != 1) {
    Debug::LogError("Found " + std::to_string(live.size()) + " :" + shortName + " , make sure there is only/atleast one!");
    return nullptr;
  }
  s.instance = live.front();
  return live.front();
}

// Like Instance(), but silent and without registering what it finds: with two managers alive and
// none registered it just returns null.
GraphicalInterfaceManager* GraphicalInterfaceManager::Find() {
  if (GraphicalInterfaceManager* registered = State().instance.Get()) return registered;
  const std::vector<GraphicalInterfaceManager*> live = World::FindComponents<GraphicalInterfaceManager>();
  return live.size() == 1 ? live.front() : nullptr;
}

// Does not search: the result is null until Instance() has registered a manager, and again after
// the scene is unloaded.
Section* GraphicalInterfaceManager::CurrentSection() {
  const GraphicalInterfaceManager* manager = State().instance.Get();
  return manager ? manager->currentSection_.Get() : nullptr;
}

GraphicalInterfaceManager::SectionType GraphicalInterfaceManager::CurrentSectionType() {
  const GraphicalInterfaceManager* manager = State().instance.Get();
  // Without a registered manager the answer is ENTRY, the same as in a real entry scene.
  return manager ? manager->currentSectionType_ : SectionType::ENTRY;
}

bool GraphicalInterfaceManager::IsInit() { return State().isInit; }

// A second registration of the same class replaces the first. The lookup uses the exact runtime
// type, so a subclass needs its own entry.
void GraphicalInterfaceManager::RegisterSectionClass(std::type_index sectionClass, SectionType type) {
  State().sectionClasses.insert_or_assign(sectionClass, type);
}

void GraphicalInterfaceManager::StartUpUIElement(UIElement* element) {
  // Too early a call returns silently, even for a null element; null is logged only once scene,
  // manager and UI handler are all ready.
  if (!SceneHandler::SceneLoaded() || !IsInit() || !UIHandler::IsInit()) return;
  if (!element) {
    Debug::LogError(
        "TambleEngine.GraphicalInterface.UIHandler: Null element tried being start-up, must have been destroyed before "
        "being able to invoke this.");
    return;
  }
  element->StartUp();
  element->Init();
}

void GraphicalInterfaceManager::Back() {
  // With no current page the request is dropped; the next two methods do the same.
  if (UIObject* page = UIObject::CurrentUIObject()) page->Back();
}

void GraphicalInterfaceManager::BackToPrevious() {
  if (UIObject* page = UIObject::CurrentUIObject()) page->BackToPrevious();
}

void GraphicalInterfaceManager::ReportBack(bool success) {
  if (UIObject* page = UIObject::CurrentUIObject()) page->ReportBack(success);
}

void GraphicalInterfaceManager::LogError(const char* sentence) { Debug::LogError(std::string(className) + sentence); }

void GraphicalInterfaceManager::OnSceneLoaded() {
  ManagerState& s = State();
  if (s.isInit) {
    LogError(": Tried initializing when already initialized.");
    return;
  }
  // Checked before anything is changed, so a throw here leaves the manager uninitialised and both
  // roots as they were.
  if (!rootUIPages || !rootUIObjects) {
    const std::string message = "The root for all the UIElements or UIObjects was null, set this value in " +
                                GetSceneObject().Name() + ".";
    Debug::LogError(message);
    throw std::runtime_error(message);
  }
  PresentationServices::Current().HideCharacterPreview();
  rootUIPages->SetActive(true);
  rootUIObjects->SetActive(true);
  currentSection_ = World::FindComponent<Section>();
  if (Section* section = currentSection_.Get()) {
    const auto known = s.sectionClasses.find(std::type_index(typeid(*section)));
    if (known == s.sectionClasses.end()) {
      // An unregistered class is logged but still loaded; currentSectionType_ keeps the value it
      // had.
      LogError(": Undefined section type.");
    } else {
      currentSectionType_ = known->second;
    }
  }
  // Set before the section loads, because StartUpUIElement() ignores elements while IsInit() is
  // false.
  s.isInit = true;
  LoadSection(true);
}

void GraphicalInterfaceManager::OnSceneUnloaded() {
  ManagerState& s = State();
  if (!s.isInit) {
    LogError(": Tried un-initializing when wasn't initialized.");
    return;
  }
  // Cleared before the section hears of the unload, so during its hook IsInit() is already false
  // and CurrentSection() finds no manager unless Instance() is called again. LoadSection() is
  // unaffected, since it reads this object's own currentSection_.
  s.instance = {};
  s.isInit = false;
  currentSection_ = World::FindComponent<Section>();
  LoadSection(false);
}

void GraphicalInterfaceManager::LoadSection(bool load) {
  Section* section = currentSection_.Get();
  // Every scene with a manager needs a section, for loading and unloading alike.
  if (!section) throw std::runtime_error(std::string(className) + ".LoadSection: The scene has no section.");
  if (load) {
    section->OnSectionLoaded();
  } else {
    section->OnSectionUnloaded();
  }
}

// Forgets the manager and the init flag but keeps the registered section classes.
void GraphicalInterfaceManager::ResetForTests() {
  ManagerState& s = State();
  s.instance = {};
  s.isInit = false;
}

void GraphicalInterfaceManager::Update() {
  // Only the registered manager works here, so a second one in the scene stays idle, as does one
  // that Instance() has not yet registered.
  if (ErrorExceptionInterface::FatalExceptionOccurred() || !State().isInit || State().instance.Get() != this) return;
  detail::RunGuarded("GraphicalInterfaceManager.Update", [this] {
    if (SceneHandler::UpdateScene()) return;  // no section work in a frame that starts a load
    if (Section* section = currentSection_.Get()) section->UpdateCall();
  });
}

void GraphicalInterfaceManager::FixedUpdate() {
  if (ErrorExceptionInterface::FatalExceptionOccurred()) return;
  // Unlike Update(), this needs neither the init flag nor the registration: PlayTick() decides
  // from the project alone.
  detail::RunGuarded("GraphicalInterfaceManager.FixedUpdate", [this] { PlayTick(); });
}

void GraphicalInterfaceManager::LateUpdate() {
  if (ErrorExceptionInterface::FatalExceptionOccurred()) return;
  detail::RunGuarded("GraphicalInterfaceManager.LateUpdate", [] { PlayerPrefs::Update(); });
}

// Advances the session by one fixed step. Timer, controllers, scripts and physics run in that
// order with the same playTickStep, so scripts see this tick's controller update and physics runs
// after the scripts; EarlyResolveScriptWork() closes the tick.
void GraphicalInterfaceManager::PlayTick() {
  OnlineFrontDoor& online = OnlineFrontDoor::Current();
  PlayingProject* project = PlayingProject::Get();
  // The null test comes first, so the session is asked only when there is a project.
  const bool runs = project && project->SessionRunning() && !project->SessionPaused() && !project->SessionVictoryGameOver();
  if (!runs) {
    // Pausing, winning or losing ends a recording that is still going.
    if (online.StatisticsRecording()) online.StatisticsStopRecording();
    return;
  }
  // Reached on a running tick with no recording, such as the first of a session, and done before
  // the timer moves.
  if (!online.StatisticsRecording()) online.StatisticsReset(*project);
  Sampled("Game session", [project] { project->UpdateTimer(playTickStep); });
  Sampled("Controller system", [project] { project->UpdateControllerSystem(playTickStep); });
  Sampled("Script system", [project] { project->UpdateScriptSystem(playTickStep); });
  Sampled("Physics system", [project] { project->SimulatePhysicsSystem(playTickStep); });
  project->EarlyResolveScriptWork();
}

}  // namespace TambleEngine::GraphicalInterface
