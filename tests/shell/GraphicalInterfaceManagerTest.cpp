// The interface manager's stages: the play tick's order and its conditions,
// the stop after a fatal error (while the persistent managers go on), an
// exception in the frame work, the frame that starts a load, and finding
// the manager and the section type.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "foundation/PlayerPrefs.h"
#include "foundation/support/LogCapture.h"
#include "platform/engine/Preferences.h"
#include "shell/scenes/PlayingProject.h"
#include "shell/support/JournalQueries.h"
#include "shell/support/ShellFixture.h"

namespace {

using namespace ShellTest;
using namespace TambleEngine::GraphicalInterface;
using Platform::Engine::SceneObject;
using TambleEngine::Debug;
using TambleEngine::ErrorHandler::ErrorExceptionInterface;

// Most tests start the game up to the main menu, run frames of a chosen length and read what
// happened from one journal, into which the recording project, section, pages and managers write
// their calls. Clearing the journal marks the start of the stretch under test, and Only and Count
// pick entries out of it by name. Faults are injected through a page hook or reported directly,
// and later frames show which stages still work. The lookup tests skip the start-up and build bare
// managers by hand.
const std::vector<std::string_view> tickCalls = {"statistics", "timer", "controller", "script", "physics", "early resolve"};

class GraphicalInterfaceManagerTest : public ShellFixture {
protected:
  void SetUp() override {
    ShellFixture::SetUp();
    RegisterGameScenes({1});
    // A failed assertion here is fatal for SetUp, and googletest then does not run the test body,
    // so the tests can rely on a started game.
    ASSERT_TRUE(StartUpToMainMenu());
    // The lookup reads the playing flag each time it is called, so a test can take the level away
    // between frames without setting a new lookup.
    PlayingProject::SetLookup([this]() -> PlayingProject* { return playing ? &project : nullptr; });
    journal.clear();
  }
  // Dereferences the singleton without a check, so it needs the start-up from SetUp to have
  // created the manager.
  RecordingManager& Manager() const { return *ScenePersistent::GetSingletonComponent<RecordingManager>(); }

  RecordingProject project{journal};
  bool playing = true;
};

TEST_F(GraphicalInterfaceManagerTest, EveryFixedStepOfARunningSessionAdvancesTheLevelInOrder) {
  Frames(3, 0.02);
  const Journal tick{"timer 20ms", "controller 20ms", "script 20ms", "physics 20ms", "early resolve"};
  // The statistics are reset once ahead of the first tick and not again: one entry, then three
  // rounds of five, 16 in all. The 20 ms in the entries is the 0.02 s frame length.
  Journal expected{"statistics reset"};
  for (int i = 0; i < 3; ++i) expected.insert(expected.end(), tick.begin(), tick.end());
  EXPECT_EQ(Only(journal, tickCalls), expected);
}

TEST_F(GraphicalInterfaceManagerTest, TheTickRunsOnlyWhileTheSessionRunsUnpausedAndNotWon) {
  const struct {
    bool playing, running, paused, won, ticks;
  } cases[] = {
      {true, true, false, false, true},   // a defeat alone keeps it running
      {true, true, true, false, false},   // paused: pause menu or defeat sequence
      {true, true, false, true, false},   // won
      {true, false, false, false, false}, // not started or ended
      {false, true, false, false, false}, // no level played
  };
  for (const auto& c : cases) {
    playing = c.playing;
    project.running = c.running;
    project.paused = c.paused;
    project.victoryGameOver = c.won;
    journal.clear();
    // The managers' update count is compared in each case, including those where the level stands
    // still, to show that they do not depend on the tick's conditions.
    const int updatesBefore = Manager().updates;
    Frames(2, 0.02);
    EXPECT_EQ(Count(journal, "timer"), c.ticks ? 2 : 0);
    EXPECT_EQ(Count(journal, "physics"), c.ticks ? 2 : 0);
    // Recording follows the same conditions as the tick, so pausing, winning or leaving the level
    // turns it off.
    EXPECT_EQ(frontDoor->recording, c.ticks);
    EXPECT_EQ(Manager().updates, updatesBefore + 2);
  }
}

TEST_F(GraphicalInterfaceManagerTest, AfterAFatalErrorNoStageWorksWhileManagersAndPerFrameCallbacksGoOn) {
  int perFrame = 0;
  // The delegate is kept in a named variable because the same one is needed to unregister it. It
  // holds a reference to the local counter, so it must be unregistered before the test returns.
  const Utility::ActionDelegate count = [&] { ++perFrame; };
  Utility::Coroutine::RegisterUpdate(count);
  const std::runtime_error failure("broken");
  ErrorExceptionInterface::DoException(failure, true);
  // Set after the fatal error, this value must not reach the stored preferences during the three
  // frames below, which shows that the saving of preferences has stopped too.
  TambleEngine::PlayerPrefs::SetLocalValue("AfterTheEnd", 1);
  journal.clear();
  const int updatesBefore = Manager().updates;
  Frames(3, 0.02);
  EXPECT_EQ(Only(journal, tickCalls), Journal{});
  EXPECT_EQ(Count(journal, "section UpdateCall"), 0);
  EXPECT_EQ(Count(journal, "pages UpdateUI"), 0);
  EXPECT_EQ(Platform::Engine::Preferences::GetString("playerPrefs").find("AfterTheEnd"), std::string::npos);
  EXPECT_EQ(Manager().updates, updatesBefore + 3);
  EXPECT_EQ(perFrame, 3);
  Utility::Coroutine::UnregisterUpdate(count);
}

TEST_F(GraphicalInterfaceManagerTest, AnExceptionInTheFrameWorkIsOneFatalErrorNamingTheStage) {
  pages->onUpdateUI = [] { throw std::runtime_error("page hook failed"); };
  Frames(1);
  // With the hook gone, a second fault could not come from it, so one dialog and one "pages
  // UpdateUI" entry after three frames mean that the pages were not updated again. The single
  // entry belongs to the frame that threw.
  pages->onUpdateUI = {};
  Frames(2);
  EXPECT_TRUE(ErrorExceptionInterface::FatalExceptionOccurred());
  EXPECT_EQ(dialogs_->CreatedCount(), 1);
  ASSERT_NE(dialogs_->OpenDialog(), nullptr);
  // The dialog names the stage in which the exception was caught; the original message is found in
  // the log.
  EXPECT_EQ(dialogs_->OpenDialog()->Text(), "Exception in GraphicalInterfaceManager.Update");
  EXPECT_NE(LogText().find("page hook failed"), std::string::npos);
  EXPECT_EQ(Count(journal, "pages UpdateUI"), 1);
}

TEST_F(GraphicalInterfaceManagerTest, AFaultTheGameCanRecoverFromLeavesTheRunGoingAndItsDialogTakesTheWayBack) {
  int wayBack = 0;
  // Here the game recovers from invalid arguments only.
  ErrorExceptionInterface::SetRecovery([&wayBack](const std::exception& e) -> std::function<void()> {
    // An empty function means there is no way back and the fault stays fatal. A non-empty one
    // keeps the run going, and the dialog calls it when confirmed.
    if (dynamic_cast<const std::invalid_argument*>(&e) == nullptr) return {};
    return [&wayBack] { ++wayBack; };
  });
  pages->onUpdateUI = [] { throw std::invalid_argument("damaged level"); };
  Frames(1);
  pages->onUpdateUI = {};
  Frames(2);
  EXPECT_FALSE(ErrorExceptionInterface::FatalExceptionOccurred());
  // One update in the throwing frame and one in each of the two after it.
  EXPECT_EQ(Count(journal, "pages UpdateUI"), 3) << "the frame work goes on";
  ASSERT_NE(dialogs_->OpenDialog(), nullptr);
  EXPECT_EQ(dialogs_->OpenDialog()->Text(), "Exception in GraphicalInterfaceManager.Update");
  dialogs_->OpenDialog()->Confirm();
  EXPECT_EQ(wayBack, 1);
  EXPECT_FALSE(ErrorExceptionInterface::FatalExceptionOccurred()) << "confirming did not quit";

  // Any other fault stays fatal.
  pages->onUpdateUI = [] { throw std::runtime_error("page hook failed"); };
  Frames(1);
  pages->onUpdateUI = {};
  EXPECT_TRUE(ErrorExceptionInterface::FatalExceptionOccurred());
  EXPECT_EQ(wayBack, 1);
}

TEST_F(GraphicalInterfaceManagerTest, AFrameThatStartsASceneLoadRunsNoSectionWork) {
  Frames(1);
  EXPECT_EQ(Count(journal, "section UpdateCall"), 1);
  journal.clear();
  // The request is made between frames. The next frame starts the load and unloads the old scene,
  // manager first, then pages, then section, and the section's own update is left out.
  SceneHandler::GoToScene(SceneHandler::SceneIndex::EDIT, {}, {}, LoadingScreenManager::LoadingType::FULLSCREEN, false);
  Frames(1);
  EXPECT_EQ(Count(journal, "section UpdateCall"), 0);
  EXPECT_TRUE(InOrder(journal, {"m1 OnSceneUnloaded", "pages UnInitialize", "section UnInitialize"}));
}

using SectionLookupTest = ShellFixture;

TEST_F(SectionLookupTest, InstanceNeedsExactlyOneManager) {
  TestSupport::LogCapture log;
  // Instance() is asked with no manager and later with two. It returns null both times and logs
  // the number found, and the capture holds both messages until the end.
  EXPECT_EQ(GraphicalInterfaceManager::Instance(), nullptr);
  SceneObject::Create("first")->AddComponent<GraphicalInterfaceManager>();
  SceneObject::Create("second")->AddComponent<GraphicalInterfaceManager>();
  EXPECT_EQ(GraphicalInterfaceManager::Instance(), nullptr);
  EXPECT_TRUE(log.Contains("Found 0 :GraphicalInterfaceManager , make sure there is only/atleast one!", Debug::LogType::Error));
  EXPECT_TRUE(log.Contains("Found 2 :GraphicalInterfaceManager , make sure there is only/atleast one!", Debug::LogType::Error));
}

// Adds nothing to its base, so its type is the one difference the section lookup can see. Being
// derived from a registered section is not enough to be recognised.
class DerivedSection final : public RecordingSection {};

TEST_F(SectionLookupTest, ASubclassOfARegisteredSectionIsAnUndefinedTypeAndLeavesTheTypeAsItWas) {
  RegisterGameScenes();
  SceneObject* object = SceneObject::Create("manager");
  auto& manager = object->AddComponent<GraphicalInterfaceManager>();
  manager.rootUIPages = SceneObject::Create("pages", object)->GetHandle();
  manager.rootUIObjects = SceneObject::Create("objects", object)->GetHandle();
  SceneObject::Create("section")->AddComponent<DerivedSection>();
  // The capture begins after the objects are built, so the message found in it comes from
  // OnSceneLoaded.
  TestSupport::LogCapture log;
  GraphicalInterfaceManager::Instance()->OnSceneLoaded();
  EXPECT_TRUE(log.Contains("TambleEngine.GraphicalInterface.GraphicalInterfaceManager: Undefined section type.", Debug::LogType::Error));
  EXPECT_EQ(GraphicalInterfaceManager::CurrentSectionType(), GraphicalInterfaceManager::SectionType::ENTRY);
  // The unknown type is an error in the log only: the section is still found and initialised,
  // while the section type keeps its value ENTRY.
  EXPECT_TRUE(GraphicalInterfaceManager::CurrentSection()->IsInit());
}

}  // namespace
