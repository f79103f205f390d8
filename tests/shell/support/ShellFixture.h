// The foundation fixture plus a fresh app shell: its static state reset,
// recording doubles of the later layers' services in place (all writing to
// `journal`), and helpers to build persistent hosts, scenes and sections.
#pragma once

#include <memory>
#include <string>

#include "foundation/Diagnostics.h"
#include "foundation/support/FoundationFixture.h"
#include "platform/engine/Preferences.h"
#include "platform/engine/SceneObject.h"
#include "shell/scenes/GraphicalInterfaceManager.h"
#include "shell/scenes/SceneHandler.h"
#include "shell/scenes/ScenePersistent.h"
#include "shell/scenes/Section.h"
#include "shell/utility/UtilityCoroutine.h"
#include "shell/support/RecordingServices.h"

namespace ShellTest {

// A persistent manager that notes every call it receives.
class RecordingManager final : public TambleEngine::GraphicalInterface::ScenePersistentObject {
public:
  RecordingManager(Journal& initialJournal, std::string initialName)
      : journal(initialJournal), name(std::move(initialName)) {}

  bool recordUpdates = false;
  int updates = 0;

  void Init() override {
    ScenePersistentObject::Init();
    Note("Init");
  }
  void OnFocus() override { Note("OnFocus"); }
  void OnSceneLoaded() override { Note("OnSceneLoaded"); }
  void OnSceneUnloaded() override { Note("OnSceneUnloaded"); }
  void OnUILoaded() override { Note("OnUILoaded"); }
  void OnUpdate() override {
    ++updates;
    if (recordUpdates) Note("OnUpdate");
  }

private:
  void Note(const char* what) {
    journal.push_back(name + " " + what + "@" + std::to_string(Platform::Engine::Clock::FrameCount()));
  }
  Journal& journal;
  std::string name;
};

// A section that notes its calls and reports its scene ready.
class RecordingSection : public TambleEngine::GraphicalInterface::Section {
public:
  static Journal* journal;

  void UpdateCall() override {
    Section::UpdateCall();
    if (journal) journal->push_back("section UpdateCall");
  }

protected:
  void Initialize() override {
    Section::Initialize();
    if (journal) journal->push_back("section Initialize");
    TambleEngine::GraphicalInterface::SceneHandler::OnSceneFullyInitialized();
  }
  void UnInitialize() override {
    Section::UnInitialize();
    if (journal) journal->push_back("section UnInitialize");
  }
};

class RecordingEditorSection final : public RecordingSection {};

class ShellFixture : public FoundationFixture {
protected:
  using SceneIndex = TambleEngine::GraphicalInterface::SceneHandler::SceneIndex;

  void SetUp() override;
  void TearDown() override;

  // A persistent host object with one recording manager per invoke order,
  // named "m<order>".
  Platform::Engine::SceneObject& MakeHost(std::initializer_list<int> invokeOrders);
  // Registers a host template of recording managers and the scenes ENTRY
  // (scene handler and entry section), MAINMENU and EDIT (recording sections).
  void RegisterGameScenes(std::initializer_list<int> invokeOrders = {1});
  // Loads ENTRY at once and runs frames until the main menu's section has
  // initialised (at most `limit` frames); false when it never did.
  bool StartUpToMainMenu(int limit = 200);
  // Runs frames until the condition holds (at most `limit`); false when it never did.
  template <class Condition>
  bool FramesUntil(Condition condition, int limit = 200) {
    for (int i = 0; i < limit; ++i) {
      if (condition()) return true;
      Frames(1, 1.0 / 60.0);
    }
    return condition();
  }

  Journal journal;
  RecordingFrontDoor* frontDoor = nullptr;
  RecordingProgression* progression = nullptr;
  RecordingPresentation* presentation = nullptr;
  RecordingPageHandler* pages = nullptr;
  RecordingLoadingScreens* loadingScreens = nullptr;
  FakeOnlineServices* online = nullptr;
};

}  // namespace ShellTest
