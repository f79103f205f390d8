#include "progression/Tutorials/TutorialActions.h"

#include "platform/statemachine/ActionRegistry.h"
#include "progression/Tutorials/ButtonActions.h"
#include "progression/Tutorials/EditorActions.h"
#include "progression/Tutorials/ElementActions.h"
#include "progression/Tutorials/FlowActions.h"
#include "progression/Tutorials/PageActions.h"
#include "progression/Tutorials/PlayActions.h"
#include "progression/Tutorials/ProgressionActions.h"
#include "progression/Tutorials/StateActions.h"

namespace TambleEngine::GraphicalInterface {

namespace {

template <class T>
void Add(const char* description) {
  Platform::StateMachine::ActionRegistry::Register<T>(ActionBaseState::category, description);
}

}  // namespace

void TutorialActions::RegisterAll() {
  Add<ButtonOnDown>("Waits until the button is pressed and held on.");
  Add<ButtonOnDrag>("Waits until the button is dragged.");
  Add<ButtonOnOverrideClick>("Waits for a release of the button, in place of its own action.");
  Add<SignalOnCalled>("Waits for a signal of the played level.");
  Add<StateCondition>("Sends one of two events by a condition over tutorial states.");
  Add<StateValidate>("Sends the event of a tutorial state's value, checking again if asked.");
  Add<UIObjectOnEnterCondition>("Sends an event when one of the pages is entered.");
  Add<FSMRefreshAll>("Restarts every flow one frame later.");
  Add<StateSet>("Sets a tutorial state.");
  Add<ScenePersistentGetObject>("Stores a persistent manager in an object variable.");
  Add<UserHasProgress>("Sends an event when the player has the progress flag.");
  Add<UserSetProgress>("Gives the player a progress flag.");
  Add<UserInputName>("Asks for the player's name.");
  Add<MetaThrowError>("Logs an error.");
  Add<MetaThrowErrorScreen>("Reports a fatal error and quits.");
  Add<MetaPostAnalytics>("Sends an analytics event.");
  Add<MetaValidateTestAutomation>("Takes the branch for no test automation.");
  Add<AchievementRegister>("Advances a tutorial achievement.");
  Add<DisplayDialog>("A character says lines in speech bubbles.");
  Add<DisplayContentScreen>("Opens a content screen.");
  Add<DisplayConfirmScreen>("Asks a yes/no question.");
  Add<DisplayScreenPoke>("A character pokes into the screen.");
  Add<DisplayFacebookScreen>("Offers the maker's Facebook page.");
  Add<UIHelperClearAll>("Removes every tutorial overlay.");
  Add<UIHelperIndicateTouch>("Shows a hand hint that follows a rectangle.");
  Add<MaskAllowVisible>("Whether the spotlight mask may show.");
  Add<MaskAdd>("Adds a spotlight hole over a rectangle.");
  Add<MaskEnable>("Switches the spotlight mask on.");
  Add<MaskClear>("Removes the spotlight mask.");
  Add<EffectPlayUIParticle>("Plays a UI particle effect.");
  Add<TextSet>("Shows a text variable in a label.");
  Add<UIObjectClearAll>("Forgets every page callback of the tutorials.");
  Add<UIObjectOnEnter>("Waits until a page is entered.");
  Add<UIObjectOnLeave>("Waits until a page is left.");
  Add<ButtonOnClick>("Waits for the next release of the button.");
  Add<ButtonManuallyClick>("Clicks a button.");
  Add<ButtonSetState>("Resets, highlights, locks, shows or hides a button.");
  Add<ElementSetState>("Shows or hides a page element.");
  Add<ShelfIndicateTag>("Marks shelf entries by tag.");
  Add<ShelfSetState>("Locks or unlocks a shelf.");
  Add<InstanceOnCreate>("Waits until the player places an object.");
  Add<InstanceOnSelect>("Points at an object until the player selects it.");
  Add<EditorAddInstanceBlock>("Forbids moving, turning or scaling objects of a tag.");
  Add<EditorClearAllInstanceBlock>("Lifts every object block.");
  Add<InstanceOnSelectByTag>("Waits until an object of a tag is selected.");
  Add<EditorOnNextProjectOpened>("Waits until the editor next opens a project.");
  Add<EditorValidateIsInEditor>("Sends whether a project is being edited.");
  Add<EditorRemoveResourcesByTag>("Removes the placed objects of a tag.");
  Add<EditorImportantInstanceTrackerSetGraphicType>("Sets the graphics of the player or goal tracker.");
  Add<DisplayMultiSelectionScreen>("Asks a multiple-choice question.");
  Add<PlayOnNextGameStarted>("Waits until a game is running.");
  Add<PlayValidatePublishable>("Sends whether the last game may be published.");
  Add<PlayValidateNumberBeatenLevels>("Compares the number of beaten levels.");
  Add<PlayMoveCameraToInstance>("Pans the play camera to an object and back.");
  Add<VictoryScreenOnFinished>("Waits until the finish screen has animated.");
  Add<VictoryScreenYieldAnimation>("Holds back the finish screen's animation.");
  Add<HealthOnChanged>("Waits for a change of the player's health.");
  Add<HealthGetCurrent>("Stores the player's health in a variable.");
  Add<SoundPlay>("Plays a sound.");
  Add<SoundSetPaused>("Pauses or resumes menu sounds, gameplay sounds or music.");
  Add<DailyLevelValidateCompleted>("Sends the event of the number of completed daily levels.");
  Add<DailyLevelAllCompleted>("Sends whether every daily level is completed.");
  Add<RankValidateCurrent>("Compares the player's rank.");
  Add<StoryModeValidateChapterNrCompleted>("Sends the event of a chapter's beaten levels in a row.");
  Add<EventTryIntroduce>("Introduces the contests once per run.");
  Add<DailyLevelWaitForReady>("Waits until the daily levels are ready.");
  Add<DailyLevelTryDisplayCompletedScreen>("Shows the all-completed daily-level reward when one waits.");
  Add<DailyLevelWaitForPresented>("Waits until the daily-level cards were presented on the home page.");
  Add<DailyLevelDisplayerOnAnimationFinished>("Waits for a daily-level display's presentation to end.");
  Add<StoryModeDisplayerOnChapterChange>("Waits for the story map to change chapter.");
  Add<StoryModeDisplayerValidateChapterIndex>("Sends whether the story map shows a chapter.");
  Add<PlayLevelbrowserYield>("Holds back or releases the level browser.");
  Add<ShopPromptSelection>("Points the shop at an item.");
  Add<AchievementOnNextClaimed>("Waits for the next claimed achievement.");
  Add<AchievementShowAllStacked>("Shows the held-back achievement screens.");
  Add<AchievementSetAutomaticDisplay>("Whether claimed achievements show at once.");
  Add<AchievementClearAllStacked>("Drops the held-back achievement screens.");
  Add<RewardShowAllStacked>("Shows the held-back reward screens.");
  Add<RewardClearAllStacked>("Drops the held-back reward screens.");
  Add<NotificationShowAllStackedOfType>("Shows the held-back toasts of a type.");
  Add<NotificationSetShowAutomatically>("Whether toasts show as they come.");
  Add<NotificationClearAllStacked>("Drops the held-back toasts.");
  Add<RankUpDisplay>("Shows the last rank-up.");
  Add<RankUpOnNextScreenFinished>("Waits until the rank-up screen is closed.");
  Add<StoryModeOnReady>("Waits until the story chapters are ready.");
}

}  // namespace TambleEngine::GraphicalInterface
