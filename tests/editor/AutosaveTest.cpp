// The autosave on a manual clock: its interval, the quiet moment it waits
// for, the indicator, and the save when the application is paused.
#include <gtest/gtest.h>

#include "platform/engine/FrameDriver.h"
#include "support/EditorFixture.h"

using namespace EditorTest;
using Editor::InstanceHandler;
using Editor::NavigationHandler;

namespace {

// Drives the editor's autosave frame by frame and compares the number of saves with game time.
// `SetUp` opens a stored project, starts counting saves and notes in `nextSave` when the first
// autosave is due. The tests then run frames to just before and just after a moment of interest,
// and check `saves` on both sides. Activity, another page, an application pause or a play test is
// put in between to see whether the save is held back or brought forward.
class AutosaveTest : public EditorFixture {
protected:
  void SetUp() override {
    EditorFixture::SetUp();
    RegisterEditorScene(false, true, true);
    ASSERT_TRUE(Open(StoreProject(ProjectType::ADVANCED)));
    CountSaves();
    // Read after the project is open, because the due time is counted from the opening.
    nextSave = EditorManager::Instance()->AutosaveNextTime();
  }

  // Runs frames until the game time reaches `time` (or a save happens, when asked).
  void RunUntil(double time, bool stopAtSave = false) {
    while (Now() < time && !(stopAtSave && saves > 0)) Frames(1);
  }

  // Quiet since `since`: no save for two seconds, then one soon after.
  void ExpectSaveTwoSecondsAfter(double since) {
    // The two limits bracket the two seconds: nothing may be saved at 1.9, and one save must have
    // come by 2.6. The 0.6 of slack leaves room for the check that notices the quiet, and the run
    // ends early at the save.
    RunUntil(since + 1.9);
    EXPECT_EQ(saves, 0);
    EXPECT_FALSE(EditorManager::CanAutoSave());
    RunUntil(since + 2.6, true);
    EXPECT_EQ(saves, 1);
  }

  // In seconds of game time, the same clock as `Now()`.
  double nextSave = 0;
};

TEST_F(AutosaveTest, TheFirstAutosaveComes145SecondsAfterOpening) {
  // A whole second of tolerance, since frames pass between the opening and this line. After the
  // save further down the run stops at once, so 0.1 is enough there.
  EXPECT_NEAR(nextSave - Now(), EditorManager::autosaveTimeInterval, 1.0);
  RunUntil(nextSave - 0.05);
  EXPECT_EQ(saves, 0);
  RunUntil(nextSave + 0.6, true);
  EXPECT_EQ(saves, 1);
  // The next one a whole interval after this one.
  const double after = EditorManager::Instance()->AutosaveNextTime();
  EXPECT_NEAR(after - Now(), EditorManager::autosaveTimeInterval, 0.1);
  RunUntil(after - 0.05);
  EXPECT_EQ(saves, 1);
}

TEST_F(AutosaveTest, TheIndicatorShowsFromTheFrameBeforeTheSaveUntilTwoSecondsAfter) {
  ASSERT_NE(Indicator(), nullptr);
  RunUntil(nextSave - 0.05);
  EXPECT_FALSE(Indicator()->ActiveSelf());
  // Drawn in the frame whose end runs the save.
  bool drawnBeforeSave = false;
  // The hook looks at the indicator while a frame is drawn. It must be active in a frame where
  // `saves` is still 0, which a check after the save could not show.
  Platform::Engine::FrameDriver::SetRenderHook(
      [&] { drawnBeforeSave = drawnBeforeSave || (saves == 0 && Indicator()->ActiveSelf()); });
  RunUntil(nextSave + 1.0, true);
  // The hook refers to the local `drawnBeforeSave`, so it has to be removed before the test
  // returns.
  Platform::Engine::FrameDriver::SetRenderHook({});
  ASSERT_EQ(saves, 1);
  EXPECT_TRUE(drawnBeforeSave);
  const double saved = Now();
  RunUntil(saved + 1.9);
  EXPECT_TRUE(Indicator()->ActiveSelf());
  RunUntil(saved + 2.1);
  EXPECT_FALSE(Indicator()->ActiveSelf());
}

TEST_F(AutosaveTest, TheIndicatorHidesWhenTheRoutineStops) {
  RunUntil(nextSave + 0.6, true);
  ASSERT_EQ(saves, 1);
  ASSERT_TRUE(Indicator()->ActiveSelf());
  EditorManager::StopAutoSave();
  EXPECT_FALSE(Indicator()->ActiveSelf());
  EXPECT_FALSE(EditorManager::Instance()->IsAutosaving());
}

TEST_F(AutosaveTest, ActivityPostponesTheAutosaveUntilItIsOver) {
  struct Case {
    const char* name;
    std::function<void()> begin;
    std::function<void()> end;
    double quietAfterEnd;
  };
  const std::vector<Case> cases = {
      {"a moving instance", [this] { SetSelectionAction(InstanceHandler::ActionType::Moving); },
       [this] { SetSelectionAction(InstanceHandler::ActionType::None); }, 0.0},
      {"a scaling instance", [this] { SetSelectionAction(InstanceHandler::ActionType::Scaling); },
       [this] { SetSelectionAction(InstanceHandler::ActionType::IDLE); }, 0.0},
      {"a moving camera", [] { NavigationHandler::SetPerformingActionUntil(static_cast<float>(Now() + 1000)); },
       [] { NavigationHandler::SetPerformingActionUntil(static_cast<float>(Now())); }, 0.0},
  };
  for (const Case& activity : cases) {
    SCOPED_TRACE(activity.name);
    // A count left from the previous case would make `RunUntil` with `stopAtSave` return without
    // running a frame.
    saves = 0;
    // Read again for each case, because the save of the case before has moved the due time.
    const double due = EditorManager::Instance()->AutosaveNextTime();
    RunUntil(due - 5);
    activity.begin();
    // Ten seconds past the due time with the activity still going on; a save in that span would
    // end the run early and fail the next check.
    RunUntil(due + 10, true);
    EXPECT_EQ(saves, 0);
    activity.end();
    RunUntil(Now() + 1.0, true);
    EXPECT_EQ(saves, 1);
    // Leaves the two seconds for which the indicator stays up after a save, so the next case
    // starts with it hidden.
    RunUntil(Now() + 2.5);
  }
}

TEST_F(AutosaveTest, ATouchedShelfKeepsTheAutosaveAwayForTwoSeconds) {
  RunUntil(nextSave - 5);
  double touched = 0;
  // The shelf is touched again every ten frames until ten seconds past the due time, so no two
  // quiet seconds arise. `touched` keeps the moment of the last touch, from which the wait is then
  // measured.
  while (Now() < nextSave + 10) {
    TouchShelf();
    touched = Now();
    Frames(10);
  }
  EXPECT_EQ(saves, 0);
  ExpectSaveTwoSecondsAfter(touched);
}

TEST_F(AutosaveTest, AnotherPageNeverAutosavesAndComingBackWaitsTwoSecondsMore) {
  using TambleEngine::GraphicalInterface::UIObject;
  auto* other = Platform::Engine::World::FindComponent<TestSupport::TestPage>(true);
  ASSERT_NE(other, nullptr);
  RunUntil(nextSave - 10);
  other->GoTo(false, nullptr, nullptr);
  Frames(2);
  ASSERT_EQ(CurrentPage(), "OtherPage");
  RunUntil(nextSave + 30);
  EXPECT_EQ(saves, 0);

  EditorManager::CurrentEditor()->EntryUIObject()->GoTo(false, nullptr, nullptr);
  Frames(1);
  ASSERT_EQ(CurrentPage(), Editor::EditorSceneTemplate::entryPageName);
  // The due time passed long ago, yet the save does not come at once: the two quiet seconds count
  // from the return to the editing page.
  ExpectSaveTwoSecondsAfter(Now());
}

TEST_F(AutosaveTest, APauseSoonAfterASaveDoesNotSaveAgain) {
  EditorManager::SaveCurrentProject(false, true);
  ASSERT_EQ(saves, 1);
  const double saved = EditorManager::Instance()->LastSavedTimePoint();
  RunUntil(saved + 3.99);
  // About 3.99 seconds after the save a pause adds nothing; the one at about 4.1 seconds does
  // save.
  Platform::Engine::FrameDriver::NotifyApplicationPause(true);
  EXPECT_EQ(saves, 1);
  RunUntil(saved + 4.1);
  Platform::Engine::FrameDriver::NotifyApplicationPause(true);
  // No frame runs between the notification and this check, so a save left to a later frame would
  // be missed.
  EXPECT_EQ(saves, 2) << "saved inside the pause notification";
  Platform::Engine::FrameDriver::NotifyApplicationPause(false);
  EXPECT_EQ(saves, 2);
}

TEST_F(AutosaveTest, APauseDuringAPlayTestQuitsItAndSaves) {
  // Still far from the first autosave, so the one save counted below belongs to the pause.
  RunUntil(Now() + 5);
  EditorManager::Instance()->ToggleRunGame(true);
  Frames(2);
  ASSERT_EQ(EditorManager::Mode(), Mode::PLAY);
  Platform::Engine::FrameDriver::NotifyApplicationPause(true);
  EXPECT_EQ(playTest.quits, 1);
  EXPECT_EQ(saves, 1);
  // The quit and the save are counted straight after the notification, but the mode is checked a
  // few frames later.
  Frames(3);
  EXPECT_EQ(EditorManager::Mode(), Mode::EDIT);
}

}  // namespace
