/*
 * Ties each action class to a description and to the names of the services it calls. RegisterAll
 * runs one Add per class, and Add both registers the type with ActionRegistry and stores the names
 * in a map private to this code, keyed by the class's actionClassName. ServicesOf reads that map,
 * so it finds nothing until RegisterAll has run. The names are plain strings that the compiler
 * can't check against TutorialServices, so the lists must be kept in step with the actions by
 * hand.
 */
#include "progression/Tutorials/TutorialActions.h"

#include <map>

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

// The map is built on the first call and shared by all later ones, so it exists even if
// registration starts during static initialization elsewhere.
std::map<std::string, std::vector<std::string>>& ServiceUse() {
  static std::map<std::string, std::vector<std::string>> use;
  return use;
}

// `services`: the tutorial services the action calls, directly or through the call bridge.
template <class T>
void Add(const char* description, std::vector<std::string> services) {
  // T must be a complete type with a static actionClassName, which is why the headers of the
  // action groups are included above.
  Platform::StateMachine::ActionRegistry::Register<T>(ActionBaseState::category, description);
  // Assignment replaces the entry, so a second RegisterAll leaves one list per class and doesn't
  // append names twice. Two classes with the same actionClassName would share one key, and the
  // later Add would win.
  ServiceUse()[T::actionClassName] = std::move(services);
}

}  // namespace

// A new action takes its header above and one Add here; a class left out is unknown to ServicesOf.
// Keep the service names in single braces: with {{"A", "B"}} the two literals can be taken as a
// pair of iterators for one string, which is undefined behaviour.
void TutorialActions::RegisterAll() {
  // An empty list says that the action calls no tutorial service. ServicesOf gives the same empty
  // result for a class that was never added, so its callers can't tell the two apart.
  Add<ButtonOnDown>("Waits until the button is pressed and held on.", {});
  Add<ButtonOnDrag>("Waits until the button is dragged.", {});
  Add<ButtonOnOverrideClick>("Waits for a release of the button, in place of its own action.", {});
  // Where an action both sets a callback and takes it back, both calls are listed, here
  // RegisterOnSignal and UnRegisterOnSignal.
  Add<SignalOnCalled>("Waits for a signal of the played level.",
                      {"RegisterOnSignal", "UnRegisterOnSignal", "OnEnterEditor", "EditedProjectId", "RemoveInstance"});
  // GetDictValue comes from evaluating the condition and HasDictKey from ErrorCheck, so a service
  // used only while checking settings is listed too.
  Add<StateCondition>("Sends one of two events by a condition over tutorial states.", {"HasDictKey", "GetDictValue"});
  // Only TrySend reaches the services here; this action's ErrorCheck looks at its own statements
  // and their event connections.
  Add<StateValidate>("Sends the event of a tutorial state's value, checking again if asked.", {"GetDictValue"});
  Add<UIObjectOnEnterCondition>("Sends an event when one of the pages is entered.", {});
  // The bridge's RefreshAllFSM works on the state machines and a delayed callback, without
  // TutorialServices, so nothing is listed.
  Add<FSMRefreshAll>("Restarts every flow one frame later.", {});
  Add<StateSet>("Sets a tutorial state.", {"SetDictValue"});
  Add<ScenePersistentGetObject>("Stores a persistent manager in an object variable.", {});
  Add<UserHasProgress>("Sends an event when the player has the progress flag.", {"HasProgressed"});
  Add<UserSetProgress>("Gives the player a progress flag.", {"AddProgress"});
  Add<UserInputName>("Asks for the player's name.", {"ValidateAndInputUserName"});
  Add<MetaThrowError>("Logs an error.", {});
  Add<MetaThrowErrorScreen>("Reports a fatal error and quits.", {});
  Add<MetaPostAnalytics>("Sends an analytics event.", {"PostAnalytics"});
  Add<MetaValidateTestAutomation>("Takes the branch for no test automation.", {});
  // These are the two calls of the bridge's RegisterAchievement, which asks IsTutorialAchievement
  // for each id before it calls UpdateAchievementProgress.
  Add<AchievementRegister>("Advances a tutorial achievement.", {"IsTutorialAchievement", "UpdateAchievementProgress"});
  Add<DisplayDialog>("A character says lines in speech bubbles.", {"DisplayDialog"});
  Add<DisplayContentScreen>("Opens a content screen.", {"CreateContentScreen"});
  // The bridge puts in its default template when the template name is empty, but the service it
  // reaches is the same.
  Add<DisplayConfirmScreen>("Asks a yes/no question.", {"DisplayConfirmScreen"});
  Add<DisplayScreenPoke>("A character pokes into the screen.", {"ShowScreenPoke"});
  Add<DisplayFacebookScreen>("Offers the maker's Facebook page.", {"DisplayConfirmScreen", "OpenFacebookPage"});
  Add<UIHelperClearAll>("Removes every tutorial overlay.", {"DestroyAllHelperObjects"});
  Add<UIHelperIndicateTouch>("Shows a hand hint that follows a rectangle.", {"CreateTouchIndication"});
  Add<MaskAllowVisible>("Whether the spotlight mask may show.", {"MaskAllowVisible"});
  Add<MaskAdd>("Adds a spotlight hole over a rectangle.", {"MaskAdd"});
  Add<MaskEnable>("Switches the spotlight mask on.", {"MaskActivate"});
  Add<MaskClear>("Removes the spotlight mask.", {"MaskClear"});
  Add<EffectPlayUIParticle>("Plays a UI particle effect.", {"PlayUIParticle"});
  Add<TextSet>("Shows a text variable in a label.", {});
  Add<UIObjectClearAll>("Forgets every page callback of the tutorials.", {});
  Add<UIObjectOnEnter>("Waits until a page is entered.", {});
  Add<UIObjectOnLeave>("Waits until a page is left.", {});
  Add<ButtonOnClick>("Waits for the next release of the button.", {});
  Add<ButtonManuallyClick>("Clicks a button.", {});
  // The bridge's ApplyButtonState changes the button and its TutorialMarks directly, so none of
  // the button states needs a service.
  Add<ButtonSetState>("Resets, highlights, locks, shows or hides a button.", {});
  Add<ElementSetState>("Shows or hides a page element.", {});
  // Marking goes through SetShelfIndication, while the locking of the next action is a SetLocked
  // call on the shelf element and lists nothing.
  Add<ShelfIndicateTag>("Marks shelf entries by tag.", {"SetShelfIndication"});
  Add<ShelfSetState>("Locks or unlocks a shelf.", {});
  Add<InstanceOnCreate>(
      "Waits until the player places an object.",
      {"RegisterOnCreateInstance", "UnRegisterOnCreateInstance", "SetInstanceScale", "UnAttachInstance"});
  Add<InstanceOnSelect>("Points at an object until the player selects it.",
                        {"HasInstance", "UnAttachInstance", "CreateTouchIndicationOnInstance", "DestroyTouchIndication",
                         "AnimatePromptSelectInstance", "RegisterOnSelected", "UnRegisterOnSelected"});
  Add<EditorAddInstanceBlock>("Forbids moving, turning or scaling objects of a tag.",
                              {"InEditMode", "AddInstanceBlock", "SpeechBubbleOpen", "DisplayDialog"});
  Add<EditorClearAllInstanceBlock>("Lifts every object block.", {"ClearInstanceBlocks"});
  Add<InstanceOnSelectByTag>("Waits until an object of a tag is selected.",
                             {"RegisterOnSelected", "UnRegisterOnSelected", "InstanceTags"});
  // DestroyAllHelperObjects belongs here because the bridge's ClearColorSampleIndication removes
  // the helper objects as well as both sample callbacks.
  Add<SampleIndicateTake>("Guides one colour sample from an area of the photo onto a layer.",
                          {"ColorSampleIndicateTakeSample", "ColorSampleIndicateClickLayer",
                           "ColorSampleSetOnDiscardSample", "ColorSampleSetOnPickSample", "DestroyAllHelperObjects"});
  Add<EditorOnNextProjectOpened>("Waits until the editor next opens a project.",
                                 {"OnNextProjectOpened", "RemoveOnNextProjectOpened"});
  Add<EditorValidateIsInEditor>("Sends whether a project is being edited.", {"InEditMode"});
  Add<EditorRemoveResourcesByTag>("Removes the placed objects of a tag.", {"InEditMode", "RemoveInstancesByTag"});
  Add<EditorImportantInstanceTrackerSetGraphicType>("Sets the graphics of the player or goal tracker.",
                                                    {"InEditMode", "SetImportantInstanceGraphics"});
  Add<DisplayMultiSelectionScreen>("Asks a multiple-choice question.", {"DisplayMultiSelectionScreen"});
  Add<PlayOnNextGameStarted>("Waits until a game is running.", {"OnNextPlayStarted", "RemoveOnNextPlayStarted"});
  Add<PlayValidatePublishable>("Sends whether the last game may be published.", {"IsPublishable"});
  Add<PlayValidateNumberBeatenLevels>("Compares the number of beaten levels.", {"HasLoggedIn", "NrBeatenLevels"});
  Add<PlayMoveCameraToInstance>(
      "Pans the play camera to an object and back.",
      {"IsPlaying", "FindPlayingInstance", "CameraPosition", "CameraOrthoSize", "CameraSlerpAndWait", "CameraSlerp"});
  Add<VictoryScreenOnFinished>("Waits until the finish screen has animated.",
                               {"OnFinishedAnimating", "RemoveOnFinishedAnimating"});
  Add<VictoryScreenYieldAnimation>("Holds back the finish screen's animation.", {"SetFinishYieldAnimation"});
  Add<HealthOnChanged>("Waits for a change of the player's health.",
                       {"RegisterOnHealthChanged", "UnRegisterOnHealthChanged"});
  Add<HealthGetCurrent>("Stores the player's health in a variable.", {"CurrentHealth"});
  Add<SoundPlay>("Plays a sound.", {"PlaySound"});
  Add<SoundSetPaused>("Pauses or resumes menu sounds, gameplay sounds or music.", {"SetAudioPaused"});
  // The daily-level actions that read results list DailyLevelsReady beside the query; those that
  // only wait for a callback don't.
  Add<DailyLevelValidateCompleted>("Sends the event of the number of completed daily levels.",
                                   {"DailyLevelsReady", "CompletedDailyLevels"});
  Add<DailyLevelAllCompleted>("Sends whether every daily level is completed.",
                              {"DailyLevelsReady", "AllDailyLevelsCompleted"});
  Add<RankValidateCurrent>("Compares the player's rank.", {"CurrentRank"});
  Add<StoryModeValidateChapterNrCompleted>("Sends the event of a chapter's beaten levels in a row.",
                                           {"StoryChapterLevelCount", "StoryLevelBeaten"});
  // DisplayConfirmScreen appears in several entries: a shared service is repeated in each one,
  // since ServicesOf returns a single list and follows no links between actions.
  Add<EventTryIntroduce>("Introduces the contests once per run.", {"HasContests", "DisplayConfirmScreen"});
  Add<DailyLevelWaitForReady>("Waits until the daily levels are ready.", {"AddOnDailyLevelsReady"});
  Add<DailyLevelTryDisplayCompletedScreen>("Shows the all-completed daily-level reward when one waits.",
                                           {"DailyLevelsReady", "TryDisplayDailyLevelsCompletedScreen"});
  Add<DailyLevelWaitForPresented>("Waits until the daily-level cards were presented on the home page.",
                                  {"OnDailyLevelsPresented", "RemoveOnDailyLevelsPresented"});
  Add<DailyLevelDisplayerOnAnimationFinished>("Waits for a daily-level display's presentation to end.",
                                              {"OnDailyDisplayFinished", "RemoveOnDailyDisplayFinished"});
  Add<StoryModeDisplayerOnChapterChange>("Waits for the story map to change chapter.",
                                         {"OnStoryChapterChanged", "RemoveOnStoryChapterChanged"});
  Add<StoryModeDisplayerValidateChapterIndex>("Sends whether the story map shows a chapter.", {"StoryChapterIndex"});
  Add<PlayLevelbrowserYield>("Holds back or releases the level browser.", {"SetLevelBrowserYield"});
  Add<ShopPromptSelection>("Points the shop at an item.", {"ShopPromptSelect"});
  Add<AchievementOnNextClaimed>("Waits for the next claimed achievement.",
                                {"OnNextAchievementClaimed", "RemoveOnNextAchievementClaimed"});
  Add<AchievementShowAllStacked>("Shows the held-back achievement screens.", {"ShowStackedAchievements"});
  Add<AchievementSetAutomaticDisplay>("Whether claimed achievements show at once.", {"SetAchievementsAutomatic"});
  Add<AchievementClearAllStacked>("Drops the held-back achievement screens.", {"ClearStackedAchievements"});
  Add<RewardShowAllStacked>("Shows the held-back reward screens.", {"ShowStackedRewards"});
  Add<RewardClearAllStacked>("Drops the held-back reward screens.", {"ClearStackedRewards"});
  Add<NotificationShowAllStackedOfType>("Shows the held-back toasts of a type.", {"ShowNotificationsOfType"});
  Add<NotificationSetShowAutomatically>("Whether toasts show as they come.", {"SetNotificationsAutomatic"});
  Add<NotificationClearAllStacked>("Drops the held-back toasts.", {"ClearNotifications"});
  Add<RankUpDisplay>("Shows the last rank-up.", {"DisplayLastRankUp"});
  Add<RankUpOnNextScreenFinished>("Waits until the rank-up screen is closed.",
                                  {"OnNextRankUpScreenFinished", "RemoveOnNextRankUpScreenFinished"});
  Add<StoryModeOnReady>("Waits until the story chapters are ready.", {"OnStoryModeReady"});
}

// Returns a reference, not a copy. std::map doesn't move its entries, so the reference stays
// valid, but another RegisterAll replaces the contents: don't hold iterators or references to the
// strings across one.
const std::vector<std::string>& TutorialActions::ServicesOf(const std::string& actionClass) {
  // Static because the returned reference outlives the call; an ordinary local vector would
  // dangle.
  static const std::vector<std::string> none;
  // Unlike operator[], find adds no entry for an unknown name. For "StateCondition" the result is
  // HasDictKey and GetDictValue.
  const auto found = ServiceUse().find(actionClass);
  return found == ServiceUse().end() ? none : found->second;
}

}  // namespace TambleEngine::GraphicalInterface
