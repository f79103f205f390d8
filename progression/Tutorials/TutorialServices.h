// What the tutorial actions need of the layers beside and above progression:
// the tutorial state flags, the achievement manager, the player's progress
// flags and name prompt, the played level's signals and the editor, and the
// widgets (dialogs, speech bubbles, hints, masks, pokes, particles, shelves,
// the colour-sampling page). The layers that own them install their forms;
// until then each call logs that it is not available and does nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/ui/Vector.h"
#include "shell/services/ProgressionServices.h"
#include "shell/utility/Delegate.h"

namespace Platform::UI {
class RectTransform;
}

namespace TambleEngine::GraphicalInterface {

class UIElement;

class TutorialServices {
public:
  using Value = ProgressionServices::InstructionValue;
  using Action = Delegate<>;
  using SignalHandler = Delegate<std::uint32_t>;

  // A shelf's indication, as the shelf widgets take it.
  struct ShelfIndication {
    bool indicate = true;
    bool indicateDockButton = true;
    std::string resourceName;
    int tag = 0;
    int maxNrIndications = 1;
  };

  virtual ~TutorialServices() = default;

  // --- Tutorial state flags ---
  virtual bool StatesFetched() const;
  virtual bool HasDictKey(const std::string& key) const;
  virtual Value GetDictValue(const std::string& key) const;
  virtual void SetDictValue(const std::string& key, Value value, bool useAnalytics);

  // --- Achievements: the ids the catalog marks "tutorial" are the only ones a flow may advance ---
  virtual bool IsTutorialAchievement(int id) const;
  virtual void UpdateAchievementProgress(int id, int change, bool instantVisualFeedback, Action onClaimed);

  // --- The player ---
  virtual bool HasLoggedIn() const;
  virtual bool HasProgressed(int progress) const;
  virtual void AddProgress(int progress);
  virtual void ValidateAndInputUserName(bool force, bool onlyPromptIfInvalid, const std::string& customPromptText,
                                        Action onEnded);
  virtual void PostAnalytics(const std::string& eventName);

  // --- The played level and the editor ---
  virtual void RegisterOnSignal(const std::string& signal, SignalHandler handler);
  virtual void UnRegisterOnSignal(const std::string& signal, const SignalHandler& handler);
  // Runs once when the editor is (or next is) open in edit mode with a project.
  virtual void OnEnterEditor(Action action);
  // The project being edited (0: none), to tell whether it is still the same.
  virtual std::uint64_t EditedProjectId() const;
  // Removes the instance from the edited project; false when it is not there.
  virtual bool RemoveInstance(std::uint32_t guid);

  // --- The play page: the running game, its camera, health, finish screens and sounds ---
  // On the play page with a game running, a play camera and a playing project.
  virtual bool IsPlaying() const;
  // The position of the first object of the playing project whose name contains `namePart`.
  virtual bool FindPlayingInstance(const std::string& namePart, Platform::UI::Vector2& position) const;
  virtual Platform::UI::Vector2 CameraPosition() const;
  virtual float CameraOrthoSize() const;
  // Moves the play camera over `moveTime`, then waits `waitTime`.
  virtual void CameraSlerpAndWait(Platform::UI::Vector2 position, float orthoSize, float moveTime, float waitTime,
                                  Action onArrive, Action onWaited);
  virtual void CameraSlerp(Platform::UI::Vector2 position, float orthoSize, float time, Action onDone);
  // One-shot; runs at once when a game is already running.
  virtual void OnNextPlayStarted(Action action);
  virtual void RemoveOnNextPlayStarted(const Action& action);
  virtual bool IsPublishable() const;
  // Beaten players' levels (0), campaign levels (1) or both (2) of the logged-in player.
  virtual int NrBeatenLevels(int levelType) const;
  virtual void OnFinishedAnimating(Action action);
  virtual void RemoveOnFinishedAnimating(const Action& action);
  virtual void SetFinishYieldAnimation(bool yield);
  virtual void RegisterOnHealthChanged(Action action);
  virtual void UnRegisterOnHealthChanged(const Action& action);
  virtual int CurrentHealth() const;
  // Audio types: Menu 0, Gameplay 1, Music 2.
  virtual void PlaySound(const std::string& clipName, int audioType, float volumeMultiplier);
  virtual void SetAudioPaused(int audioType, bool paused, bool instant);

  // --- The editor's objects ---
  using InstanceHandler = Delegate<std::uint32_t>;
  // A project is being edited and the editor is in edit mode.
  virtual bool InEditMode() const;
  // One-shot: the next placed object whose name contains `name` (empty: any)
  // and whose tags contain `tag` (ALL: any) is handed over by id.
  virtual void RegisterOnCreateInstance(const std::string& name, int tag, InstanceHandler handler);
  virtual void UnRegisterOnCreateInstance(const InstanceHandler& handler);
  // Uniform scale, the allowed range widened to hold it.
  virtual void SetInstanceScale(std::uint32_t guid, float scale);
  // Releases the object the player holds.
  virtual void UnAttachInstance();
  virtual bool HasInstance(std::uint32_t guid) const;
  virtual int InstanceTags(std::uint32_t guid) const;
  virtual void RegisterOnSelected(InstanceHandler handler);
  virtual void UnRegisterOnSelected(const InstanceHandler& handler);
  virtual void AnimatePromptSelectInstance(std::uint32_t guid, bool animate);
  // A hand hint at `screenPos` following the object, tapping ("Click") on each cycle; DestroyTouchIndication removes
  // it.
  virtual void CreateTouchIndicationOnInstance(Platform::UI::Vector2 screenPos, std::uint32_t guid);
  virtual void DestroyTouchIndication();
  // Operation: Translation 0, Rotation 1, Scaling 2.
  virtual void AddInstanceBlock(int operation, int tag, const std::string& feedbackText, Action feedback);
  virtual void ClearInstanceBlocks();
  virtual void RemoveInstancesByTag(int tag);
  virtual void SetImportantInstanceGraphics(int graphicObjectType, int graphicType);
  virtual void OnNextProjectOpened(Action action);
  virtual void RemoveOnNextProjectOpened(const Action& action);
  virtual bool SpeechBubbleOpen() const;

  // --- Progression: daily levels, rank, story, contests ---
  // The current daily-level group has arrived.
  virtual bool DailyLevelsReady() const;
  virtual int CompletedDailyLevels() const;
  virtual bool AllDailyLevelsCompleted() const;
  virtual int CurrentRank() const;
  // Whether level `levelIndex` of story chapter `chapterIndex` is beaten; false past its end.
  virtual bool StoryLevelBeaten(int chapterIndex, int levelIndex) const;
  virtual int StoryChapterLevelCount(int chapterIndex) const;
  virtual bool HasContests() const;

  // Runs the action once the current daily-level group is ready.
  virtual void AddOnDailyLevelsReady(Action action);
  // Claims and shows the all-completed reward; the action runs when it is closed, or at once without one.
  virtual void TryDisplayDailyLevelsCompletedScreen(Action action);
  virtual void SetLevelBrowserYield(bool yield);
  virtual void ShopPromptSelect(int tabType, const std::string& itemName, int categoryIndex, Action onSelect,
                                Action onEquip);
  virtual void OnNextAchievementClaimed(Action action);
  virtual void RemoveOnNextAchievementClaimed(const Action& action);
  virtual void ShowStackedAchievements();
  virtual void SetAchievementsAutomatic(bool automatic);
  virtual void ClearStackedAchievements();
  virtual void ShowStackedRewards(Action onDone);
  virtual void ClearStackedRewards();
  virtual void ShowNotificationsOfType(int notificationType, Action onDone);
  virtual void SetNotificationsAutomatic(bool automatic);
  virtual void ClearNotifications();
  virtual void DisplayLastRankUp(Action onDone);
  virtual void OnNextRankUpScreenFinished(Action action);
  virtual void RemoveOnNextRankUpScreenFinished(const Action& action);
  virtual void OnStoryModeReady(Action action);
  // The daily-level cards presented on the home page in this run (at once when they were).
  virtual void OnDailyLevelsPresented(Action action);
  virtual void RemoveOnDailyLevelsPresented(const Action& action);
  // The end of the named daily-level display's presentation; false when no display has the name.
  virtual bool OnDailyDisplayFinished(const std::string& displayName, Action action);
  virtual void RemoveOnDailyDisplayFinished(const std::string& displayName, const Action& action);
  // The named story map's chapter changes; false when no map has the name.
  virtual bool OnStoryChapterChanged(const std::string& displayName, Action action);
  virtual void RemoveOnStoryChapterChanged(const std::string& displayName, const Action& action);
  // The named story map's current chapter; none when no map has the name.
  virtual std::optional<int> StoryChapterIndex(const std::string& displayName) const;

  // --- Widgets ---
  virtual void DisplayConfirmScreen(const std::string& templateName, const std::string& text, Action confirm,
                                    Action cancel);
  virtual void DisplayMultiSelectionScreen(const std::string& templateName, const std::string& text,
                                           const std::vector<Action>& choices, bool useCancelButton, Action cancel);
  virtual void DestroyAllHelperObjects();
  virtual void DisplayDialog(const std::vector<std::string>& terms, const std::string& characterKey, int placement,
                             Action onEnded);
  virtual void CreateContentScreen(int contentScreenType, Action onConfirm);
  virtual void ShowScreenPoke(int graphicType);
  virtual void OpenFacebookPage();
  virtual void CreateTouchIndication(Platform::UI::Vector2 screenPos, Platform::UI::RectTransform* follow);
  virtual void MaskAllowVisible(bool allow);
  virtual void MaskAdd(Platform::UI::RectTransform* target, bool startVisible, int addedSortOrder);
  virtual void MaskActivate(bool startVisible);
  virtual void MaskClear(bool instant);
  virtual void PlayUIParticle(Platform::UI::Vector2 screenPos, int effect, float scaleMultiplier);
  virtual void SetShelfIndication(UIElement& shelf, const ShelfIndication* indication);
  virtual void ColorSampleIndicateTakeSample(float centerX, float centerY, float sizeX, float sizeY);
  virtual void ColorSampleIndicateClickLayer(int layerIndex, bool forceUserToClick, bool showTouchIndication,
                                             Action onNextSample);
  virtual void ColorSampleSetOnDiscardSample(Action action);
  virtual void ColorSampleSetOnPickSample(Action action);

  static TutorialServices& Current();
  // None puts the default back.
  static void Install(std::unique_ptr<TutorialServices> services);

protected:
  // Logs that `what` has no provider yet.
  static void Unavailable(const char* what);
};

}  // namespace TambleEngine::GraphicalInterface

// Every service by name, so that a check can tell which of them a program's
// services leave on the default above.
// clang-format off
#define TAMBLE_TUTORIAL_SERVICES(X) \
  X(StatesFetched) X(HasDictKey) X(GetDictValue) X(SetDictValue) X(IsTutorialAchievement) \
  X(UpdateAchievementProgress) X(HasLoggedIn) X(HasProgressed) X(AddProgress) \
  X(ValidateAndInputUserName) X(PostAnalytics) X(RegisterOnSignal) X(UnRegisterOnSignal) \
  X(OnEnterEditor) X(EditedProjectId) X(RemoveInstance) X(IsPlaying) X(FindPlayingInstance) \
  X(CameraPosition) X(CameraOrthoSize) X(CameraSlerpAndWait) X(CameraSlerp) X(OnNextPlayStarted) \
  X(RemoveOnNextPlayStarted) X(IsPublishable) X(NrBeatenLevels) X(OnFinishedAnimating) \
  X(RemoveOnFinishedAnimating) X(SetFinishYieldAnimation) X(RegisterOnHealthChanged) \
  X(UnRegisterOnHealthChanged) X(CurrentHealth) X(PlaySound) X(SetAudioPaused) X(InEditMode) \
  X(RegisterOnCreateInstance) X(UnRegisterOnCreateInstance) X(SetInstanceScale) X(UnAttachInstance) \
  X(HasInstance) X(InstanceTags) X(RegisterOnSelected) X(UnRegisterOnSelected) \
  X(AnimatePromptSelectInstance) X(CreateTouchIndicationOnInstance) X(DestroyTouchIndication) \
  X(AddInstanceBlock) X(ClearInstanceBlocks) X(RemoveInstancesByTag) X(SetImportantInstanceGraphics) \
  X(OnNextProjectOpened) X(RemoveOnNextProjectOpened) X(SpeechBubbleOpen) X(DailyLevelsReady) \
  X(CompletedDailyLevels) X(AllDailyLevelsCompleted) X(CurrentRank) X(StoryLevelBeaten) \
  X(StoryChapterLevelCount) X(HasContests) X(AddOnDailyLevelsReady) \
  X(TryDisplayDailyLevelsCompletedScreen) X(SetLevelBrowserYield) X(ShopPromptSelect) \
  X(OnNextAchievementClaimed) X(RemoveOnNextAchievementClaimed) X(ShowStackedAchievements) \
  X(SetAchievementsAutomatic) X(ClearStackedAchievements) X(ShowStackedRewards) \
  X(ClearStackedRewards) X(ShowNotificationsOfType) X(SetNotificationsAutomatic) \
  X(ClearNotifications) X(DisplayLastRankUp) X(OnNextRankUpScreenFinished) \
  X(RemoveOnNextRankUpScreenFinished) X(OnStoryModeReady) X(OnDailyLevelsPresented) \
  X(RemoveOnDailyLevelsPresented) X(OnDailyDisplayFinished) X(RemoveOnDailyDisplayFinished) \
  X(OnStoryChapterChanged) X(RemoveOnStoryChapterChanged) X(StoryChapterIndex) \
  X(DisplayConfirmScreen) X(DisplayMultiSelectionScreen) X(DestroyAllHelperObjects) X(DisplayDialog) \
  X(CreateContentScreen) X(ShowScreenPoke) X(OpenFacebookPage) X(CreateTouchIndication) \
  X(MaskAllowVisible) X(MaskAdd) X(MaskActivate) X(MaskClear) X(PlayUIParticle) X(SetShelfIndication) \
  X(ColorSampleIndicateTakeSample) X(ColorSampleIndicateClickLayer) X(ColorSampleSetOnDiscardSample) \
  X(ColorSampleSetOnPickSample)
// clang-format on

namespace TambleEngine::GraphicalInterface {

namespace ServiceOwner {
template <class Member>
struct Of;
template <class R, class C, class... A>
struct Of<R (C::*)(A...)> {
  using type = C;
};
template <class R, class C, class... A>
struct Of<R (C::*)(A...) const> {
  using type = C;
};
}  // namespace ServiceOwner

// The services that `Services` (a TutorialServices) does not override anywhere
// below TutorialServices: they log that they are not available, or answer
// nothing.
template <class Services>
std::set<std::string> ServicesLeftOnDefault() {
  std::set<std::string> left;
#define TAMBLE_TUTORIAL_SERVICE_LEFT(name)                                                                    \
  if constexpr (std::is_same_v<typename ServiceOwner::Of<decltype(&Services::name)>::type, TutorialServices>) \
    left.insert(#name);
  TAMBLE_TUTORIAL_SERVICES(TAMBLE_TUTORIAL_SERVICE_LEFT)
#undef TAMBLE_TUTORIAL_SERVICE_LEFT
  return left;
}

}  // namespace TambleEngine::GraphicalInterface
