// Recording doubles of the services the shell calls in later layers, all
// writing into one journal so that tests can check the order of calls.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Routine.h"
#include "shell/loading/LoadingScreenManager.h"
#include "shell/services/OnlineFrontDoor.h"
#include "shell/pages/PageHandler.h"
#include "shell/scenes/PlayingProject.h"
#include "shell/services/PresentationServices.h"
#include "shell/services/ProgressionServices.h"
#include "shell/scenes/ScenePersistent.h"

namespace ShellTest {

using Journal = std::vector<std::string>;
using TambleEngine::GraphicalInterface::Utility;

// Its answers come from the public flags, which a test sets before the shell asks. Calls that
// matter for order go to the journal, while the plain queries HasLoggedIn and StatisticsRecording
// leave no entry.
class RecordingFrontDoor final : public TambleEngine::GraphicalInterface::OnlineFrontDoor {
public:
  explicit RecordingFrontDoor(Journal& initialJournal) : journal(initialJournal) {}

  bool loggedIn = true;
  bool smartLinkAnswer = false;
  bool recording = false;
  // Actions parked by WaitAsyncLogin while `loggedIn` is false, kept in order of arrival until
  // LogIn runs them.
  std::vector<Utility::ActionDelegate> waitingForLogin;

  Platform::Engine::Routine InitIE() override { return Login(journal); }
  bool HasLoggedIn() const override { return loggedIn; }
  // The entry is written before the action can run, so whatever the action journals comes after
  // "WaitAsyncLogin".
  void WaitAsyncLogin(Utility::ActionDelegate action) override {
    journal.push_back("WaitAsyncLogin");
    if (loggedIn) {
      action();
    } else {
      waitingForLogin.push_back(std::move(action));
    }
  }
  void CheckSmartLink(std::function<void(bool)> answer) override {
    journal.push_back("CheckSmartLink");
    answer(smartLinkAnswer);
  }
  void PromptUserToPlaySharedLevel() override { journal.push_back("PromptUserToPlaySharedLevel"); }
  void SoftOpen() override { journal.push_back("SoftOpen"); }
  bool StatisticsRecording() const override { return recording; }
  // Journals and also flips `recording`, so StatisticsRecording answers true from here until
  // StatisticsStopRecording.
  void StatisticsReset(TambleEngine::GraphicalInterface::PlayingProject&) override {
    journal.push_back("statistics reset");
    recording = true;
  }
  void StatisticsStopRecording() override {
    journal.push_back("statistics stopped");
    recording = false;
  }
  // The flag is set first, so an action that calls WaitAsyncLogin again runs at once instead of
  // being parked. The list is moved to a local before the loop because such calls could otherwise
  // change the vector while it is being walked.
  void LogIn() {
    loggedIn = true;
    auto waiting = std::move(waitingForLogin);
    for (const auto& action : waiting) action();
  }

private:
  // A static coroutine keeps a reference to the journal in its frame and no pointer to the double.
  // The journal therefore has to outlive the routine, but the double need not.
  static Platform::Engine::Routine Login(Journal& journal) {
    journal.push_back("InitIE");
    co_return;
  }
  Journal& journal;
};

// Enum values are journaled as their integers, so expected entries in tests depend on the numeric
// values of InstructionValue.
class RecordingProgression final : public TambleEngine::GraphicalInterface::ProgressionServices {
public:
  explicit RecordingProgression(Journal& initialJournal) : journal(initialJournal) {}
  Platform::Engine::Routine CatalogInitIE() override { return Catalog(journal); }
  void UpdateCurrencyDisplay() override { journal.push_back("UpdateCurrencyDisplay"); }
  void SetRunTutorialState(InstructionValue value) override {
    journal.push_back("RunTutorial " + std::to_string(static_cast<int>(value)));
  }
  // Key "coins" with a value of 1 gives "SetDictValue coins 1", and " analytics" is appended when
  // the flag is set.
  void SetDictValue(const std::string& key, InstructionValue value, bool withAnalytics) override {
    journal.push_back("SetDictValue " + key + " " + std::to_string(static_cast<int>(value)) +
                      (withAnalytics ? " analytics" : ""));
  }

private:
  static Platform::Engine::Routine Catalog(Journal& journal) {
    journal.push_back("CatalogInitIE");
    co_return;
  }
  Journal& journal;
};

// Both calls have no effect beyond their journal entry, which places them in order among the calls
// to the other doubles.
class RecordingPresentation final : public TambleEngine::GraphicalInterface::PresentationServices {
public:
  explicit RecordingPresentation(Journal& initialJournal) : journal(initialJournal) {}
  void InitializeShadowRenderer() override { journal.push_back("InitializeShadowRenderer"); }
  void HideCharacterPreview() override { journal.push_back("HideCharacterPreview"); }

private:
  Journal& journal;
};

// Pages that are ready at once (or when the test says), as the UI handler would report.
class RecordingPageHandler final : public TambleEngine::GraphicalInterface::PageHandler {
public:
  explicit RecordingPageHandler(Journal& initialJournal) : journal(initialJournal) {}

  // Set to false before Initialize to hold the pages back; the test then calls Finish itself at
  // the moment it wants them ready.
  bool finishAtOnce = true;
  std::function<void()> onUpdateUI;

  // The callback must be stored before Finish is called, since Finish takes it from `pending`.
  void Initialize(Utility::ActionDelegate callbackFinished) override {
    journal.push_back("pages Initialize");
    pending = std::move(callbackFinished);
    if (finishAtOnce) Finish();
  }
  bool IsInit() const override { return init; }
  // The hook runs after the entry is written, so a test can act in the middle of an update and
  // find its own entries behind "pages UpdateUI".
  void UpdateUI() override {
    journal.push_back("pages UpdateUI");
    if (onUpdateUI) onUpdateUI();
  }
  void UnInitialize() override {
    journal.push_back("pages UnInitialize");
    init = false;
  }
  // Needs an Initialize before it, as it consumes the stored callback. `init` turns true first, so
  // the callback already sees IsInit() as true. The exchange empties `pending` before the call, so
  // a callback that starts another Initialize does not have its new delegate overwritten. The
  // persistent objects hear OnUILoaded only after the callback has returned.
  void Finish() {
    init = true;
    const Utility::ActionDelegate finished = std::exchange(pending, {});
    finished();
    TambleEngine::GraphicalInterface::ScenePersistent::OnUILoaded();
  }

private:
  Journal& journal;
  bool init = false;
  Utility::ActionDelegate pending;
};

// Stands in for the screens without any timing: a request begins at once, its finished callback is
// dropped, and EndLoading only adds an entry.
class RecordingLoadingScreens final : public TambleEngine::GraphicalInterface::LoadingScreenManager::Screens {
public:
  using Manager = TambleEngine::GraphicalInterface::LoadingScreenManager;
  explicit RecordingLoadingScreens(Journal& initialJournal) : journal(initialJournal) {}

  // Progress values are kept here and not in the journal, so they do not disturb checks on the
  // order of calls.
  std::vector<float> progress;

  void BeginLoading(const std::string& text, Manager::LoadingType type, bool displayProgress, float minimumLoadingTime,
                    bool, Utility::ActionDelegate began, Utility::ActionDelegate, const std::optional<std::string>&) override {
    // The minimum time is written in tenths of a second, cut to a whole number: 0.5 gives "min 5"
    // and 0.25 gives "min 2". Type value 1 with text "Loading", progress shown and 0.5 seconds
    // reads "BeginLoading 1 Loading progress min 5".
    journal.push_back("BeginLoading " + std::to_string(static_cast<int>(type)) + " " + text + (displayProgress ? " progress" : "") +
                      " min " + std::to_string(static_cast<int>(minimumLoadingTime * 10)));
    began();
  }
  void HandleLoading(float value, const std::string&) override { progress.push_back(value); }
  void EndLoading(Manager::EndLoadingType type, const std::optional<std::string>&) override {
    journal.push_back("EndLoading " + std::to_string(static_cast<int>(type)));
  }
  // Changed by the test alone; BeginLoading and EndLoading leave it as it is.
  bool showing = false;
  bool IsShowingLoadingScreen() const override { return showing; }

private:
  Journal& journal;
};

// Session state is read from the three flags, and each system update becomes an entry with its
// step, so a test can check both the order of the systems and the time they were given.
class RecordingProject final : public TambleEngine::GraphicalInterface::PlayingProject {
public:
  explicit RecordingProject(Journal& initialJournal) : journal(initialJournal) {}

  bool running = true;
  bool paused = false;
  bool victoryGameOver = false;

  bool SessionRunning() const override { return running; }
  bool SessionPaused() const override { return paused; }
  bool SessionVictoryGameOver() const override { return victoryGameOver; }
  void UpdateTimer(float step) override { Note("timer", step); }
  void UpdateControllerSystem(float step) override { Note("controller", step); }
  void UpdateScriptSystem(float step) override { Note("script", step); }
  void SimulatePhysicsSystem(float step) override { Note("physics", step); }
  void EarlyResolveScriptWork() override { journal.push_back("early resolve"); }

private:
  // Adding a half before the cast rounds a positive step to the nearest millisecond: 1/60 s is
  // 16.67, becomes 17.17 and is written as "17ms". Without it, a float just under a whole number
  // would lose a millisecond.
  void Note(const char* what, float step) {
    journal.push_back(std::string(what) + " " + std::to_string(static_cast<int>(step * 1000 + 0.5f)) + "ms");
  }
  Journal& journal;
};

}  // namespace ShellTest
