// Opening a project in the editor through the project flow, the editor
// types and their blocks, the hooks, the play test and leaving back to the
// main menu.
#include <gtest/gtest.h>

#include "editor/workspace/EditorAdvanced.h"
#include "editor/workspace/PlayPagePlayTest.h"
#include "play_screen/PlayManager.h"
#include "shell/utility/Utility.h"
#include "foundation/VersionManager.h"
#include "foundation/support/LogCapture.h"
#include "platform/render/CameraComponent.h"
#include "widgets/ConfirmScreen.h"
#include "support/EditorFixture.h"

using namespace EditorTest;
using Editor::InstanceHandler;
using TambleEngine::GraphicalInterface::SceneHandler;
using TambleEngine::GraphicalInterface::UIObject;
using TAG = TambleEngine::Play::TagItem::TAG;
using LogType = TambleEngine::Debug::LogType;

namespace {

// Opens stored projects in the editor scene, moves between editing, play testing and the main
// menu, and checks what the editor leaves behind. Scene changes and mode switches finish over
// later frames, so tests act, run frames and then read the editor manager together with the
// fixture's recorders, such as playTest and progressionLog. LeaveToMainMenu lets a test open a
// second project in the same run, which shows whether state from the first one leaks into the
// next. Hooks, recorders and scene changes have to be in place before Open, because opening
// already uses them.
class EditorManagerTest : public EditorFixture {
protected:
  // Leaves the editor and runs frames until the main menu is up again.
  bool LeaveToMainMenu() {
    EditorManager::LeaveProject();
    // The scene index alone is not enough: the section can still be null or uninitialised at that
    // point. The null check has to come before IsInit, which would otherwise be called on a
    // missing section.
    return FramesUntil([] {
      const auto* section = TambleEngine::GraphicalInterface::GraphicalInterfaceManager::CurrentSection();
      return SceneHandler::CurrentSceneIndex() == SceneIndex::MAINMENU && section && section->IsInit();
    });
  }
};

TEST_F(EditorManagerTest, OpeningEndsInEditOnTheEntryPageWithTheProjectReady) {
  const MetaDataPtr metaData = StoreProject(ProjectType::ADVANCED);
  ASSERT_TRUE(Open(metaData));

  EXPECT_EQ(CurrentPage(), Editor::EditorSceneTemplate::entryPageName);
  EXPECT_EQ(EditorManager::EditingProjectMetaData()->referenceName, metaData->referenceName);
  EXPECT_EQ(EditorManager::EditingProjectMetaData()->appVersion, TambleEngine::VersionManager::CurrentVersionNumber());
  // Asserted, because the loop below would pass without checking anything if no start event had
  // been recorded.
  ASSERT_EQ(CountEvents("create_start"), 1);
  for (const auto& [name, properties] : online->events) {
    if (name != "create_start") continue;
    EXPECT_EQ(properties.at("level_name_backend"), metaData->referenceName);
    // StoreProject was called without a name, so this is the name it gives by default.
    EXPECT_EQ(properties.at("level_name"), "Castle");
  }
  // Quit control, death count and collectable count in the play test.
  EXPECT_EQ(playTest.levelHandling, std::vector<int>{13});
  // Comparing the whole list also fails on a second initialisation, not just on wrong values.
  EXPECT_EQ(sortOrder.inits, (std::vector<std::pair<float, float>>{{10.0f, 220.0f}}));
  EXPECT_GE(sortOrder.forcedUpdates, 1);
  EXPECT_EQ(progressionLog.lockedAssetUpdates, 1);
  // Calling back() on an empty vector is undefined, so the test stops here if nothing was
  // recorded. Just the last entry counts: earlier changes of the bar do not matter.
  ASSERT_FALSE(progressionLog.currencyBar.empty());
  EXPECT_FALSE(progressionLog.currencyBar.back());
  EXPECT_TRUE(EditorManager::Instance()->IsAutosaving());
  EXPECT_FALSE(TambleEngine::ErrorHandler::ErrorExceptionInterface::FatalExceptionOccurred());
}

TEST_F(EditorManagerTest, AClassicProjectOpensTheClassicTypeOfTheGamesScene) {
  const MetaDataPtr metaData = StoreProject(ProjectType::CLASSIC);
  // Created before Open, so that messages logged while the editor starts are captured too.
  TestSupport::LogCapture log;
  ASSERT_TRUE(Open(metaData));
  EXPECT_EQ(EditorManager::GetEditorType(), Editor::EditorTypeObject::EditorType::Classic);
  // A project without a map goes to take its first photo.
  EXPECT_TRUE(FramesUntil([] { return CurrentPage() == "CreateMapObjectTab"; }, 100));
  EXPECT_EQ(log.Count(std::string(EditorManager::className) + ": The scene holds no classic editor type."), 0u);
}

TEST_F(EditorManagerTest, TheChosenTypeDrivesThePagesAndTheOtherIsSwitchedOff) {
  // Both types have to be in the scene, otherwise there would be no unused type to find switched
  // off.
  AddClassicTypeToScene();
  const MetaDataPtr classic = StoreProject(ProjectType::CLASSIC, "Classic");
  const MetaDataPtr advanced = StoreProject(ProjectType::ADVANCED, "Advanced");
  ASSERT_TRUE(Open(classic));

  EXPECT_EQ(EditorManager::GetEditorType(), Editor::EditorTypeObject::EditorType::Classic);
  EXPECT_EQ(CurrentPage(), "ClassicEntryPage");
  auto* advancedType = EditorManager::Instance()->advancedEditorObject.Get();
  // The unused type must still exist: it is deactivated, not destroyed.
  ASSERT_NE(advancedType, nullptr);
  EXPECT_FALSE(advancedType->GetSceneObject().ActiveSelf());
  EXPECT_FALSE(advancedType->EntryUIObject()->GetEngaged());
  EXPECT_EQ(InstanceHandler::RotationBlock().Count(), 0);
  EXPECT_EQ(InstanceHandler::ScaleBlock().Count(), 0);

  // The second half opens the other type in the same run, so the choice made for the first project
  // must not stick.
  ASSERT_TRUE(LeaveToMainMenu());
  ASSERT_TRUE(Open(advanced));
  EXPECT_EQ(EditorManager::GetEditorType(), Editor::EditorTypeObject::EditorType::Advanced);
  EXPECT_EQ(CurrentPage(), Editor::EditorSceneTemplate::entryPageName);
  auto* classicType = EditorManager::Instance()->classicEditorObject.Get();
  ASSERT_NE(classicType, nullptr);
  EXPECT_FALSE(classicType->GetSceneObject().ActiveSelf());
  EXPECT_FALSE(classicType->EntryUIObject()->GetEngaged());
  EXPECT_TRUE(EditorManager::Instance()->advancedEditorObject->EntryUIObject()->GetEngaged());
}

TEST_F(EditorManagerTest, TheAdvancedTypeBlocksObjectivesAndTheBlocksNeverPileUp) {
  AddClassicTypeToScene();
  const MetaDataPtr advanced = StoreProject(ProjectType::ADVANCED, "Advanced");
  const MetaDataPtr classic = StoreProject(ProjectType::CLASSIC, "Classic");
  // Two rounds are needed to see a pile-up: a block left over from the first would give a count of
  // 2 in the second.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_TRUE(Open(advanced));
    ASSERT_EQ(InstanceHandler::RotationBlock().Count(), 1);
    ASSERT_EQ(InstanceHandler::ScaleBlock().Count(), 1);
    EXPECT_EQ(InstanceHandler::RotationBlock().Item(0).tag, TAG::Objective);
    EXPECT_EQ(InstanceHandler::ScaleBlock().Item(0).tag, TAG::Objective);
    // Objectives are barred from turning and scaling, while the list for moving stays empty.
    EXPECT_EQ(InstanceHandler::TranslateBlock().Count(), 0);
    ASSERT_TRUE(LeaveToMainMenu());
  }
  // Opened right after the advanced type, so a block that survived leaving would show up here as a
  // count of 1.
  ASSERT_TRUE(Open(classic));
  EXPECT_EQ(InstanceHandler::RotationBlock().Count(), 0);
  EXPECT_EQ(InstanceHandler::ScaleBlock().Count(), 0);
}

TEST_F(EditorManagerTest, OnEnterEditorSetWhileEditingRunsAtOnceAndOnce) {
  ASSERT_TRUE(Open(StoreProject(ProjectType::ADVANCED)));
  int runs = 0;
  EditorManager::OnEnterEditor([&runs] { ++runs; });
  // No frame runs between setting the hook and this check, so it must have run inside the call
  // itself.
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(EditorManager::HasOnEnterEditor());
  // The next edit-ready step finds nothing left to run.
  EditorManager::SwitchEditorMode(Mode::EDIT, false);
  Frames(3);
  EXPECT_EQ(runs, 1);
}

TEST_F(EditorManagerTest, OnEnterProjectRunsAtTheEndOfTheNextRunOnly) {
  int runs = 0;
  EditorManager::OnEnterProject([&runs] {
    ++runs;
    // Read inside the hook, which proves that editing has already begun when it runs.
    EXPECT_EQ(EditorManager::Mode(), Mode::EDIT);
  });
  ASSERT_TRUE(Open(StoreProject(ProjectType::ADVANCED)));
  // This count also guards the check inside the hook, which would go unnoticed if the hook never
  // ran.
  EXPECT_EQ(runs, 1);
}

TEST_F(EditorManagerTest, LeavingSavesReleasesAndLandsOnTheCreateTab) {
  const MetaDataPtr metaData = StoreProject(ProjectType::ADVANCED);
  ASSERT_TRUE(Open(metaData));
  // A weak pointer watches the project without owning it. A shared one would keep it alive and
  // spoil the release check below.
  std::weak_ptr<TambleEngine::Edit::Project> project =
      std::static_pointer_cast<TambleEngine::Edit::Project>(EditorManager::EditingProject()->shared_from_this());
  // Called after Open, so that the one save expected below is the one made on leaving.
  CountSaves();
  CreateManager::SetLastPublishInfo(CreateManager::PublishInfo(metaData, CreateManager::PublishType::Fake, "", "", ""));

  ASSERT_TRUE(LeaveToMainMenu());
  EXPECT_EQ(saves, 1);
  // Either the object is gone, or someone still holds it but it is marked dead. Both count as
  // released, and lock() is reached just in the second case.
  EXPECT_TRUE(project.expired() || !project.lock()->IsAlive());
  EXPECT_EQ(progressionLog.nextTab, Editor::EditorProgressionServices::TabType::Create);
  EXPECT_FALSE(CreateManager::LastPublishInfo().has_value()) << "the finished publish was taken for display";
  EXPECT_EQ(CountEvents("create_end"), 1);
  EXPECT_FALSE(TambleEngine::ErrorHandler::ErrorExceptionInterface::FatalExceptionOccurred());
}

TEST_F(EditorManagerTest, ThePlayTestLocksTheEditorAndAnyReportBringsItBack) {
  ASSERT_TRUE(Open(StoreProject(ProjectType::ADVANCED)));
  // All three outcomes run in one opened editor, so each round also relies on the previous one
  // having restored everything.
  for (const State state : {State::SUCCESS, State::FAILED, State::ABORT}) {
    SCOPED_TRACE(static_cast<int>(state));
    // Without clearing, the second round would find two reports, and front() would answer the one
    // from the first round.
    playTest.reports.clear();
    playTest.sets.clear();
    EditorManager::Instance()->ToggleRunGame(true);
    Frames(2);
    ASSERT_EQ(playTest.reports.size(), 1u);
    EXPECT_EQ(playTest.sets, (std::vector<std::pair<bool, bool>>{{true, true}}));
    EXPECT_EQ(EditorManager::Mode(), Mode::PLAY);
    EXPECT_TRUE(Editor::NavigationHandler::Locked());
    EXPECT_TRUE(InstanceHandler::Locked());
    EXPECT_FALSE(TambleEngine::GraphicalInterface::UICameraManager::WorldCamera()->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(EditorManager::Instance()->IsAutosaving());

    // The recorded report is answered by hand, so the test decides the outcome and the moment it
    // arrives.
    RecordingPlayTest::Report(playTest.reports.front(), state);
    Frames(3);
    EXPECT_EQ(EditorManager::Mode(), Mode::EDIT);
    EXPECT_EQ(CurrentPage(), Editor::EditorSceneTemplate::entryPageName);
    EXPECT_FALSE(Editor::NavigationHandler::Locked());
    EXPECT_FALSE(InstanceHandler::Locked());
    EXPECT_TRUE(TambleEngine::GraphicalInterface::UICameraManager::WorldCamera()->GetSceneObject().ActiveSelf());
    EXPECT_TRUE(EditorManager::Instance()->IsAutosaving());
  }
}

TEST_F(EditorManagerTest, TheBackButtonAsksOnlyWhileNoInstanceIsBusy) {
  ASSERT_TRUE(Open(StoreProject(ProjectType::ADVANCED)));
  auto* back = EditorManager::CurrentEditor()->ButtonBackFromEditor();
  ASSERT_NE(back, nullptr);
  // Counts afresh at each call, so the same lambda serves before and after the dialog opens.
  const auto openDialogs = [] {
    return Platform::Engine::World::FindComponents<TambleEngine::GraphicalInterface::ConfirmScreen>().size();
  };
  SetSelectionAction(InstanceHandler::ActionType::Moving);
  // OnClick() returns the handler and the second pair of parentheses runs it, so no pointer input
  // is involved.
  back->OnClick()();
  Frames(1);
  EXPECT_EQ(openDialogs(), 0u);
  SetSelectionAction(InstanceHandler::ActionType::None);
  back->OnClick()();
  Frames(1);
  ASSERT_EQ(openDialogs(), 1u);
  auto* dialog = Platform::Engine::World::FindComponent<TambleEngine::GraphicalInterface::ConfirmScreen>();
  EXPECT_EQ(dialog->infoText->Text(), EditorManager::leavePromptText);
}

TEST_F(EditorManagerTest, ModeSwitchesAreRefusedBeforeInitialisationAndWithoutAProject) {
  TestSupport::LogCapture log;
  // In the main menu there is no editor manager at all.
  EditorManager::SwitchEditorMode(Mode::PLAY, false);
  // Expected as a plain log message, not an error: a refused switch is an ordinary case.
  EXPECT_TRUE(log.Contains("You tried switching editor mode before EditorManager was done initiating, returning.",
                           LogType::Log));
  EXPECT_TRUE(playTest.reports.empty());
}

}  // namespace

namespace {

TEST_F(EditorManagerTest, TearingTheSceneDownSavesAndReleasesTheProject) {
  ASSERT_TRUE(Open(StoreProject(ProjectType::ADVANCED)));
  auto* project = EditorManager::EditingProject();
  std::weak_ptr<TambleEngine::Edit::Project> held =
      std::static_pointer_cast<TambleEngine::Edit::Project>(project->shared_from_this());
  CountSaves();
  // Goes to the menu directly, without LeaveProject, so the save and the release have to come from
  // the scene being torn down.
  SceneHandler::GoToScene(SceneIndex::MAINMENU, {}, {},
                          TambleEngine::GraphicalInterface::LoadingScreenManager::LoadingType::FULLSCREEN, false);
  ASSERT_TRUE(FramesUntil([] { return SceneHandler::CurrentSceneIndex() == SceneIndex::MAINMENU; }));
  EXPECT_EQ(saves, 1);
  EXPECT_TRUE(held.expired() || !held.lock()->IsAlive());
}

TEST_F(EditorManagerTest, WithoutAPlayPageThePlayTestEndsAtOnce) {
  // Replaces the fixture's recorder with nothing, and does so before the editor opens.
  Editor::EditorPlayTest::Install(nullptr);
  ASSERT_TRUE(Open(StoreProject(ProjectType::ADVANCED)));
  EditorManager::SwitchEditorMode(Mode::PLAY, false);
  // The switch to PLAY is visible at once. The way back to EDIT comes during the frames below.
  EXPECT_EQ(EditorManager::Mode(), Mode::PLAY);
  Frames(3);
  EXPECT_EQ(EditorManager::Mode(), Mode::EDIT);
  EXPECT_EQ(CurrentPage(), Editor::EditorSceneTemplate::entryPageName);
}

}  // namespace

namespace {

TEST_F(EditorManagerTest, DuringOnboardingNoStartEventIsSentAndNothingAutosaves) {
  using TambleEngine::GraphicalInterface::GraphicalInterfaceManager;
  // Registers the editor scene again as an onboarding section. This has to happen before Open,
  // which enters the scene under that section type.
  TambleEngine::GraphicalInterface::Scenes::RegisterSectionScene(
      SceneIndex::EDIT, "EDIT", GraphicalInterfaceManager::SectionType::ONBOARDING,
      std::type_index(typeid(Editor::EditorSection)), Editor::EditorSceneTemplate::Build);
  ASSERT_TRUE(Open(StoreProject(ProjectType::ADVANCED)));
  // Confirms that the set-up took effect. Without it, the zero counts below could have another
  // cause.
  EXPECT_EQ(GraphicalInterfaceManager::CurrentSectionType(), GraphicalInterfaceManager::SectionType::ONBOARDING);
  EXPECT_EQ(CountEvents("create_start"), 0);
  EXPECT_EQ(progressionLog.lockedAssetUpdates, 0);
  EXPECT_FALSE(EditorManager::Instance()->IsAutosaving());
  EXPECT_EQ(CurrentPage(), Editor::EditorSceneTemplate::entryPageName);
}

}  // namespace

// The game's own play test: the editor scene's play page plays the project
// and quitting it brings the editor back.
TEST_F(EditorManagerTest, ThePlayPagePlaysTheProjectAndQuittingReturnsToEditing) {
  using TambleEngine::GraphicalInterface::PlayManager;
  using TambleEngine::GraphicalInterface::Utility;
  // The real play test takes the recorder's place, so the scene needs a PlayManager of its own,
  // checked right after opening.
  Editor::EditorPlayTest::Install(std::make_unique<Editor::PlayPagePlayTest>());
  ASSERT_TRUE(Open(StoreProject(ProjectType::ADVANCED)));
  ASSERT_NE(Utility::GetObjectInScene<PlayManager>(), nullptr);
  EditorManager::Instance()->ToggleRunGame(true);
  Frames(5);
  EXPECT_EQ(EditorManager::Mode(), Mode::PLAY);
  // Compares pointers: the very project being edited is played, not a copy of it.
  EXPECT_EQ(PlayManager::CurrentProject(), EditorManager::EditingProject());
  // The same value that the recorder received in the first test, here read from the play manager
  // itself.
  EXPECT_EQ(PlayManager::GetLevelHandlingState(), 13);

  Utility::GetObjectInScene<PlayManager>()->QuitGameInstant(true);
  Frames(5);
  EXPECT_EQ(EditorManager::Mode(), Mode::EDIT);
  EXPECT_EQ(CurrentPage(), Editor::EditorSceneTemplate::entryPageName);
  EXPECT_FALSE(TambleEngine::ErrorHandler::ErrorExceptionInterface::FatalExceptionOccurred());
}
