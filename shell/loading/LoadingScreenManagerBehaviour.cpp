/*
 * Chooses which loading screen is up and lets one manager at a time own that choice. The static
 * LoadingScreenManager calls reach it through Forwarder, which finds the adopted manager by way of
 * Instance. Adopt prepares the screens and installs the forwarder; BeginLoading then makes one
 * screen current, and HandleLoading and EndLoading act on that screen alone.
 * DeactivateLoadingScreen clears it, which in turn lets Update run the callbacks queued in
 * OnFinishedLoading.
 */
#include "shell/loading/LoadingScreenManagerBehaviour.h"

#include <memory>
#include <stdexcept>

#include "foundation/Debug.h"
#include "foundation/ErrorExceptionInterface.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/ui/Label.h"
#include "shell/loading/LoadingScreenBase.h"

namespace TambleEngine::GraphicalInterface {

using Platform::Engine::Handle;
using Platform::Engine::World;

namespace {

// What LoadingScreenManager's static operations reach once a manager is adopted.
class Forwarder final : public LoadingScreenManager::Screens {
public:
  // The manager is looked up at each call and never stored, so the forwarder holds no pointer that
  // could outlive it. With no manager the request is dropped along with its callbacks.
  void BeginLoading(const std::string& text, LoadingScreenManager::LoadingType type, bool displayProgress, float minimum,
                    bool canBeOverriden, Utility::ActionDelegate began, Utility::ActionDelegate finished,
                    const std::optional<std::string>& key) override {
    if (auto* manager = LoadingScreenManagerBehaviour::Instance()) {
      manager->BeginLoading(text, type, displayProgress, minimum, canBeOverriden, std::move(began), std::move(finished), key);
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
};

}  // namespace

Handle<LoadingScreenManagerBehaviour>& LoadingScreenManagerBehaviour::Adopted() {
  static Handle<LoadingScreenManagerBehaviour> adopted;
  return adopted;
}

// A static queue, apart from the callbacks each screen holds for its own request. It is emptied by
// Update once no screen is current.
CombinedAction<>& LoadingScreenManagerBehaviour::OnFinishedLoading() {
  static CombinedAction<> action;
  return action;
}

void LoadingScreenManagerBehaviour::ResetForTests() {
  // The installed forwarder stays in place; it goes through Instance, so its next call searches
  // for a manager afresh.
  Adopted() = {};
  OnFinishedLoading().Clear();
  LoadingScreenBase::AllLoadingScreenList().clear();
}

std::string LoadingScreenManagerBehaviour::TypeName(LoadingType type) {
  // The names stand in the order of the enum's values 0 to 8, so a new type needs an entry here
  // and a higher bound below. A value outside the table is given as its number, 9 as "9".
  static const char* const names[] = {"FULLSCREEN",  "POPUPSCREEN",       "INPUTBLOCK",           "LOGO",           "ILLUSTRATEDRAWING1",
                                      "EDITORMANAGER", "CAMPLOADINGSCREEN", "PUBLISHPROJECTSCREEN", "LEVELINFOSCREEN"};
  const auto index = static_cast<int>(type);
  return index >= 0 && index < 9 ? names[index] : std::to_string(index);
}

void LoadingScreenManagerBehaviour::Adopt() {
  Adopted() = this;
  for (auto& [type, screen] : loadingScreenDict) {
    // A type without a screen is logged and skipped, so the others still get their Init.
    // BeginLoading checks for the null again when that type is asked for.
    if (!screen) {
      Debug::LogError(std::string(className) + ": Null key. " + TypeName(type));
      continue;
    }
    screen->Init();
  }
  if (loadingScreenRoot) loadingScreenRoot->SetActive(false);
  // The topmost parent is the one kept, so the whole tree that holds the manager and its parents
  // stays through a scene change.
  Platform::Engine::SceneObject* root = &GetSceneObject();
  while (root->Parent()) root = root->Parent();
  root->KeepAcrossSceneLoads();
  LoadingScreenManager::Install(std::make_unique<Forwarder>());
}

void LoadingScreenManagerBehaviour::TryInitialize() {
  if (Adopted()) return;
  const auto managers = World::FindComponents<LoadingScreenManagerBehaviour>(true);
  if (managers.empty()) {
    try {
      // Thrown only to be caught at once: throw_with_nested attaches the exception being handled,
      // so the fatal error carries this one as its cause.
      throw std::runtime_error(std::string(className) + ": There were no instances in scene, make sure there is one.");
    } catch (const std::exception&) {
      try {
        std::throw_with_nested(ErrorHandler::WrappedException("Didn't find any loading screen, quitting..."));
      } catch (const std::exception& fatal) {
        ErrorHandler::ErrorExceptionInterface::DoException(fatal, true);
      }
    }
    return;
  }
  managers.front()->Adopt();
  // The first manager found is adopted and the objects of the others are destroyed, so a single
  // one remains to answer.
  for (std::size_t i = 1; i < managers.size(); ++i) World::Destroy(&managers[i]->GetSceneObject());
}

LoadingScreenManagerBehaviour* LoadingScreenManagerBehaviour::Instance() {
  TryInitialize();
  return Adopted().Get();
}

// Unlike Instance, this does not search for a manager or adopt one, so asking has no side effects.
bool LoadingScreenManagerBehaviour::Exists() { return static_cast<bool>(Adopted()); }

void LoadingScreenManagerBehaviour::Awake() {
  // A second manager removes its own object. One that TryInitialize adopted before its Awake
  // passes both checks and is not set up twice.
  if (Adopted() && Adopted().Get() != this) {
    World::Destroy(&GetSceneObject());
    return;
  }
  if (!Adopted()) Adopt();
}

void LoadingScreenManagerBehaviour::OnDestroy() {
  // Only the adopted manager gives up the slot; a duplicate being destroyed must not uninstall the
  // forwarder of the one in use.
  if (Adopted().Get() == this) {
    Adopted() = {};
    LoadingScreenManager::Install(nullptr);
  }
}

void LoadingScreenManagerBehaviour::Update() {
  if (currentLoadingScreen_ || OnFinishedLoading().Empty()) return;
  // Copied and cleared before running, so a callback may queue another, which then waits for a
  // later Update.
  const CombinedAction<> finished = OnFinishedLoading();
  OnFinishedLoading().Clear();
  finished.Invoke();
}

void LoadingScreenManagerBehaviour::BeginLoading(const std::string& customLoadingText, LoadingType loadingType,
                                                 bool displayProgress, float minimumLoadingTime, bool canBeOverriden,
                                                 Utility::ActionDelegate callbackBeganLoading,
                                                 Utility::ActionDelegate callbackFinished,
                                                 const std::optional<std::string>& handleKey) {
  LoadingScreenBase* current = currentLoadingScreen_.Get();
  // A screen that may not be overridden keeps its place. A request of the same type joins it
  // through UpdateExistingLoading; one of another type is dropped, callbacks included.
  if (current && !current->canBeOverriden) {
    if (current->loadingType == loadingType) {
      current->UpdateExistingLoading(minimumLoadingTime, std::move(callbackBeganLoading), std::move(callbackFinished),
                                     handleKey);
    }
    return;
  }
  EndLoading(EndLoadingType::INSTANT, std::nullopt);
  const auto found = loadingScreenDict.find(loadingType);
  LoadingScreenBase* screen = found == loadingScreenDict.end() ? nullptr : found->second;
  if (!screen) {
    Debug::LogError(std::string(className) + ": Null key. " + TypeName(loadingType));
    currentLoadingScreen_ = {};
    return;
  }
  // Set before the screen's BeginLoading, because began callbacks run inside that call and may
  // already report progress or end the loading, which both act on the current screen.
  currentLoadingScreen_ = screen;
  if (loadingScreenRoot) loadingScreenRoot->SetActive(true);
  screen->loadingType = loadingType;
  // Stored for the next request, which reads it to decide whether this screen gives way.
  screen->canBeOverriden = canBeOverriden;
  screen->SetCustomText(customLoadingText);
  screen->ShowProgress(displayProgress);
  screen->BeginLoading(minimumLoadingTime, std::move(callbackBeganLoading), std::move(callbackFinished), handleKey);
}

void LoadingScreenManagerBehaviour::HandleLoading(float progress, const std::string& subText) {
  LoadingScreenBase* current = currentLoadingScreen_.Get();
  if (!current) {
    Debug::LogWarning(std::string(className) +
                      ": Tried handling loading when the loading had not been started, make sure you start loading first.");
    return;
  }
  current->SetProgress(progress, subText);
}

void LoadingScreenManagerBehaviour::EndLoading(EndLoadingType endLoadingType, const std::optional<std::string>& handleKey) {
  LoadingScreenBase* current = currentLoadingScreen_.Get();
  // The key must match the one the loading began with. A loading begun with "a" ignores an end
  // with "b" or with no key, and one begun without a key ends only without one.
  if (!current || current->handleKey != handleKey) return;
  current->DisableAllOtherLoadingScreens();
  switch (endLoadingType) {
    case EndLoadingType::INSTANT:
      current->EndLoading(true);
      break;
    case EndLoadingType::DOFINISH:
      current->EndLoading(false);
      break;
    case EndLoadingType::ALLOWOVERRIDE:
      // Set before ending, so a new request may replace the screen while it is still waiting out
      // its minimum time.
      current->canBeOverriden = true;
      current->EndLoading(false);
      break;
    case EndLoadingType::ONLYOVERRIDEABLE:
      // A screen that may not be overridden stays up and needs one of the other end types.
      if (current->canBeOverriden) current->EndLoading(false);
      break;
    default:
      Debug::LogError(std::string(className) + ": Invalid end-loading type");
  }
}

void LoadingScreenManagerBehaviour::DeactivateLoadingScreen() {
  // Uses the adopted manager directly, as going through Instance could search for a new one during
  // a shutdown.
  LoadingScreenManagerBehaviour* manager = Adopted().Get();
  if (!manager) return;
  if (LoadingScreenBase* current = manager->currentLoadingScreen_.Get()) {
    current->SetActive(false);
    current->StopAllRoutines();
  }
  manager->currentLoadingScreen_ = {};
  if (manager->loadingScreenRoot) manager->loadingScreenRoot->SetActive(false);
}

}  // namespace TambleEngine::GraphicalInterface
