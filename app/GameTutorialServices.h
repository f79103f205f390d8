// The tutorial actions' services as the whole game gives them: the played
// level's signals, the speech bubbles and dialogs, the tutorial overlays,
// the spotlight mask and the screen pokes, the tutorial states, the
// player's record, the editor, the colour-sampling page, the progression
// managers and the held-back reward screens and toasts. The program
// installs it at start-up; --check-flows reports any service it leaves on
// the default.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/Debug.h"
#include "front_end/browsing/BrowsingTutorialServices.h"
#include "editing/Project.h"
#include "front_end/browsing/LevelBrowser.h"
#include "editor/workspace/EditorManager.h"
#include "editor/workspace/InstanceHandler.h"
#include "editor/workspace/InstanceManager.h"
#include "level/Instance.h"
#include "platform/render/CameraComponent.h"
#include "level/Project.h"
#include "play_screen/AudioManager.h"
#include "play_screen/FinishLevelScreenBase.h"
#include "play_screen/HealthManager.h"
#include "play_screen/PlayManager.h"
#include "play_screen/SignalProjectManager.h"
#include "play_screen/UICameraManager.h"
#include "progression/AchievementManager.h"
#include "progression/RankManager.h"
#include "progression/InstructionStateManager.h"
#include "progression/Tutorials/TutorialServices.h"
#include "widgets/ConfirmScreen.h"
#include "widgets/MaskManager.h"
#include "widgets/MultiSelectionScreen.h"
#include "widgets/ScreenPokeManager.h"
#include "platform/engine/Routine.h"
#include "widgets/TouchIndicationInterface.h"
#include "widgets/UIHelper.h"

namespace TambleEngine::GraphicalInterface {

// Holds the registrations a flow makes so that it can take them back. The managers identify
// listeners by address, by handle or not at all, while a flow only has its action or handler, so
// lists and pending members pair the two and are searched by comparing delegates; removal needs an
// equal delegate to the one registered. Signal callbacks and the dialog poll capture this object,
// so it has to outlive them.
class GameTutorialServices final : public BrowsingTutorialServices {
public:
  // The dispatcher knows receivers by address: each handler gets one of its own.
  void RegisterOnSignal(const std::string& signal, SignalHandler handler) override {
    // The number stored is never read; only the address matters. Allocating one per registration
    // lets the same handler be registered more than once without the entries being confused.
    auto receiver = std::make_shared<int>(0);
    receivers[signal].emplace_back(handler, receiver);
    // The callback holds the receiver weakly, so the list entry remains its only lasting owner and
    // erasing the entry frees it.
    SignalProjectManager::RegisterOnSignal(
        receiver.get(),
        [this, signal, weak = std::weak_ptr<int>(receiver), handler](std::uint32_t guid) {
          // The entry goes before the handler runs, so a handler that registers again for the same
          // signal adds a new entry that stays. Locking keeps the receiver alive while Forget
          // compares addresses. After this, UnRegisterOnSignal no longer finds the used
          // registration.
          if (const auto live = weak.lock()) Forget(signal, live.get());
          handler(guid);
        },
        signal);
  }

  // Takes back one registration, the oldest that matches; a handler registered twice needs two
  // calls. An unknown handler is ignored.
  void UnRegisterOnSignal(const std::string& signal, const SignalHandler& handler) override {
    auto& list = receivers[signal];
    for (auto it = list.begin(); it != list.end(); ++it) {
      if (it->first == handler) {
        // The dispatcher must drop the receiver before the erase: erasing frees the int, and a
        // later allocation could get the address the dispatcher still listed.
        SignalProjectManager::UnRegisterOnSignal(it->second.get(), signal);
        list.erase(it);
        return;
      }
    }
  }

  // A flow's dialogs, confirm and multiple-choice screens wait until no other one shows.
  void DisplayDialog(const std::vector<std::string>& terms, const std::string& characterKey, int placement,
                     Action onEnded) override;
  void DisplayConfirmScreen(const std::string& templateName, const std::string& text, Action confirm,
                            Action cancel) override;
  void DisplayMultiSelectionScreen(const std::string& templateName, const std::string& text,
                                   const std::vector<Action>& choices, bool useCancelButton, Action cancel) override;
  bool SpeechBubbleOpen() const override;

  // --- The player: the signed-in user's record, name prompt and analytics ---
  bool HasLoggedIn() const override;
  // Progress flags travel as the numbers of Network::User::Progress, which keeps the user's type
  // out of the interface. The values are cast without a range check.
  bool HasProgressed(int progress) const override;
  void AddProgress(int progress) override;
  void ValidateAndInputUserName(bool force, bool onlyPromptIfInvalid, const std::string& customPromptText,
                                Action onEnded) override;
  void PostAnalytics(const std::string& eventName) override;
  void OpenFacebookPage() override;
  int NrBeatenLevels(int levelType) const override;

  // --- The editor's project, hints and trackers ---
  std::uint64_t EditedProjectId() const override;
  bool RemoveInstance(std::uint32_t guid) override;
  void AnimatePromptSelectInstance(std::uint32_t guid, bool animate) override;
  void CreateTouchIndicationOnInstance(Platform::UI::Vector2 screenPos, std::uint32_t guid) override;
  void DestroyTouchIndication() override;
  void SetImportantInstanceGraphics(int graphicObjectType, int graphicType) override;
  void CreateTouchIndication(Platform::UI::Vector2 screenPos, Platform::UI::RectTransform* follow) override;
  void PlayUIParticle(Platform::UI::Vector2 screenPos, int effect, float scaleMultiplier) override;
  void SetShelfIndication(UIElement& shelf, const ShelfIndication* indication) override;
  void ColorSampleIndicateTakeSample(float centerX, float centerY, float sizeX, float sizeY) override;
  void ColorSampleIndicateClickLayer(int layerIndex, bool forceUserToClick, bool showTouchIndication,
                                     Action onNextSample) override;
  void ColorSampleSetOnDiscardSample(Action action) override;
  void ColorSampleSetOnPickSample(Action action) override;

  // --- Progression: daily levels, rank, story, contests, shop ---
  bool DailyLevelsReady() const override;
  int CompletedDailyLevels() const override;
  bool AllDailyLevelsCompleted() const override;
  void AddOnDailyLevelsReady(Action action) override;
  int CurrentRank() const override;
  bool StoryLevelBeaten(int chapterIndex, int levelIndex) const override;
  int StoryChapterLevelCount(int chapterIndex) const override;
  void OnStoryModeReady(Action action) override;
  bool HasContests() const override;
  void ShopPromptSelect(int tabType, const std::string& itemName, int categoryIndex, Action onSelect,
                        Action onEquip) override;

  // --- Held-back screens and toasts: the reward and notification managers ---
  void ShowStackedAchievements() override;
  void SetAchievementsAutomatic(bool automatic) override;
  void ClearStackedAchievements() override;
  void ShowStackedRewards(Action onDone) override;
  void ClearStackedRewards() override;
  void ShowNotificationsOfType(int notificationType, Action onDone) override;
  void SetNotificationsAutomatic(bool automatic) override;
  void ClearNotifications() override;

  // The tutorial states are the instruction state manager's; the flows wait
  // until it has brought them in line with the player's progress.
  bool StatesFetched() const override { return InstructionStateManager::StatesFetched(); }
  void SetLevelBrowserYield(bool yield) override { LevelBrowser::SetYieldBrowser(yield); }
  bool HasDictKey(const std::string& key) const override { return InstructionStateManager::HasDictKey(key); }
  // The reverse of the cast in SetDictValue, and bound to the same numbering in both enums.
  Value GetDictValue(const std::string& key) const override {
    return static_cast<Value>(InstructionStateManager::GetDictValue(key));
  }
  void SetDictValue(const std::string& key, Value value, bool useAnalytics) override;
  bool IsPlaying() const override {
    // The running flag alone is not enough: the camera and instance queries below need a camera
    // and a project, so all three must be present.
    return PlayManager::IsGameRunning() && PlayManager::CurrentPlayCamera() && PlayManager::CurrentProject();
  }
  // Writes position only when it returns true; otherwise the caller's value stays as it was. The
  // depth of the object is left out.
  bool FindPlayingInstance(const std::string& namePart, Platform::UI::Vector2& position) const override {
    Play::Project* project = PlayManager::CurrentProject();
    Play::Instance* instance = project ? project->FindInstance(namePart) : nullptr;
    // An instance can be in the project without an object in the world, and then it has no
    // position to report.
    if (!instance || !instance->GetGameObject()) return false;
    const auto at = instance->GetGameObject()->Position();
    position = {at.x, at.y};
    return true;
  }
  // Without a play camera this gives a default vector, which a caller cannot tell from a real
  // position; IsPlaying answers that question.
  Platform::UI::Vector2 CameraPosition() const override {
    const auto* camera = PlayManager::CurrentPlayCamera();
    if (!camera) return {};
    const auto at = UICameraManager::PositionOf(*camera);
    return {at.x, at.y};
  }
  // 0 means there is no play camera, so a caller that divides by the size or scales with it has to
  // check first.
  float CameraOrthoSize() const override {
    const auto* camera = PlayManager::CurrentPlayCamera();
    return camera ? camera->View().OrthographicSize() : 0.0f;
  }
  // Without a camera neither onArrive nor onWaited runs, so a flow should start this only while
  // IsPlaying holds.
  void CameraSlerpAndWait(Platform::UI::Vector2 position, float orthoSize, float moveTime, float waitTime,
                          Action onArrive, Action onWaited) override {
    auto* camera = PlayManager::CurrentPlayCamera();
    if (!camera) return;
    // The camera keeps its own z, since the flow gives a position in the plane only. Note the
    // order of the callbacks: the camera manager takes onWaited before onArrive, the reverse of
    // this method's parameters.
    UICameraManager::SlerpAndWait(camera, {position.x, position.y, UICameraManager::PositionOf(*camera).z}, orthoSize,
                                  moveTime, waitTime, onWaited, onArrive, PlayManager::CurrentProject());
  }
  // Like CameraSlerpAndWait, it keeps the camera's z and drops the request, onDone included, when
  // there is no play camera.
  void CameraSlerp(Platform::UI::Vector2 position, float orthoSize, float time, Action onDone) override {
    auto* camera = PlayManager::CurrentPlayCamera();
    if (!camera) return;
    UICameraManager::Slerp(camera, {position.x, position.y, UICameraManager::PositionOf(*camera).z}, orthoSize, time,
                           onDone, PlayManager::CurrentProject());
  }
  // --- Achievements and rank: the progression managers ---
  bool IsTutorialAchievement(int id) const override { return AchievementManager::IsTutorialAchievement(id); }
  // Without an achievement manager nobody could claim anything, so onClaimed runs at once and the
  // flow does not get stuck on this step.
  void UpdateAchievementProgress(int id, int change, bool instantVisualFeedback, Action onClaimed) override {
    if (auto* manager = AchievementManager::Instance())
      manager->UpdateAchievementProgress({id}, change, instantVisualFeedback, [onClaimed] { onClaimed(); });
    else
      onClaimed();
  }
  void OnNextAchievementClaimed(Action action) override {
    auto* manager = AchievementManager::Instance();
    if (!manager) return;
    // The manager receives a lambda, which cannot be compared with an action later. The copy kept
    // here is what RemoveOnNextAchievementClaimed checks.
    pendingClaimAction = action;
    manager->OnNextAchievementClaimCallback() = [action] { action(); };
  }
  void RemoveOnNextAchievementClaimed(const Action& action) override {
    auto* manager = AchievementManager::Instance();
    // Clears the hook only if this action was the last one set. If flow A sets its action, flow B
    // then sets another and A is removed, the comparison fails and B's hook stays.
    if (manager && pendingClaimAction == action) manager->OnNextAchievementClaimCallback() = nullptr;
  }
  void DisplayLastRankUp(Action onDone) override {
    RankManager::DisplayLastRankUp([onDone] { onDone(); });
  }
  // There is a single slot: a second call replaces the first action, both in the manager and in
  // the copy used for the comparison.
  void OnNextRankUpScreenFinished(Action action) override {
    pendingRankUpAction = action;
    RankManager::OnNextRankUpScreenFinished() = [action] { action(); };
  }
  void RemoveOnNextRankUpScreenFinished(const Action& action) override {
    if (pendingRankUpAction == action) RankManager::OnNextRankUpScreenFinished() = nullptr;
  }

  // The play manager stores the action itself and hands it back for comparison, so no pending copy
  // is needed here. OnFinishedAnimating works the same way with the finish screen.
  void OnNextPlayStarted(Action action) override { PlayManager::SetOnNextPlayStarted(std::move(action)); }
  void RemoveOnNextPlayStarted(const Action& action) override {
    // An action set by another flow in the meantime does not match and stays in place.
    if (PlayManager::OnNextPlayStarted() == action) PlayManager::SetOnNextPlayStarted({});
  }
  void OnFinishedAnimating(Action action) override { FinishLevelScreenBase::SetOnFinishedAnimating(std::move(action)); }
  void RemoveOnFinishedAnimating(const Action& action) override {
    if (FinishLevelScreenBase::OnFinishedAnimating() == action) FinishLevelScreenBase::SetOnFinishedAnimating({});
  }
  // The health manager keeps its listeners: a removed one is switched off.
  void RegisterOnHealthChanged(Action action) override {
    // The flag's existence is the switch and its value is not read: this list owns it, and the
    // manager's callback only watches it.
    auto live = std::make_shared<bool>(true);
    healthListeners.emplace_back(action, live);
    HealthManager::RegisterOnHealthChanged([action, weak = std::weak_ptr<bool>(live)](int) {
      // Once the entry has been erased the lock fails and the callback does nothing, though the
      // manager still calls it. The new health value is dropped; a flow reads it through
      // CurrentHealth.
      if (weak.lock()) action();
    });
  }
  void UnRegisterOnHealthChanged(const Action& action) override {
    // Removes all entries with this action, unlike UnRegisterOnSignal, which takes one at a time.
    // Destroying their flags is what turns the callbacks off.
    std::erase_if(healthListeners, [&](const auto& entry) { return entry.first == action; });
  }
  // The editor's one-shot hooks: a project opened (the end of its run) and EDIT mode ready.
  void OnNextProjectOpened(Action action) override {
    // The editor takes a lambda that cannot be compared, so the action is remembered for
    // RemoveOnNextProjectOpened.
    pendingProjectOpened = action;
    Editor::EditorManager::OnEnterProject([action] { action(); });
  }
  void RemoveOnNextProjectOpened(const Action& action) override {
    // Another flow may have set its own action since; in that case the editor's hook is not
    // touched.
    if (!(pendingProjectOpened == action)) return;
    // Forgotten as well, so removing the same action a second time does not clear a hook again.
    pendingProjectOpened = {};
    Editor::EditorManager::OnEnterProject(nullptr);
  }
  // No copy is kept for this one, so it cannot be recognised later the way the project hook can.
  void OnEnterEditor(Action action) override {
    Editor::EditorManager::OnEnterEditor([action] { action(); });
  }
  // --- The editor: its registrations are kept by handle, found again by the action's delegate ---
  bool InEditMode() const override {
    return Editor::EditorManager::EditingProject() &&
           Editor::EditorManager::Mode() == Editor::EditorManager::EditorMode::EDIT;
  }
  // The flow gets the new instance's guid and not a reference, so it holds nothing that could
  // dangle if the instance is deleted before the next step.
  void RegisterOnCreateInstance(const std::string& name, int tag, InstanceHandler handler) override {
    createHandles.emplace_back(handler, Editor::InstanceManager::RegisterOnCreateInstanceCallback(
                                            [handler](Play::Instance& instance) { handler(instance.GetGUID()); }, false,
                                            name, static_cast<Play::TagItem::TAG>(tag)));
  }
  // The predicate unregisters as it matches, which works because erase_if applies it exactly once
  // to each entry. All registrations of the handler go together with their handles.
  void UnRegisterOnCreateInstance(const InstanceHandler& handler) override {
    std::erase_if(createHandles, [&](const auto& entry) {
      if (!(entry.first == handler)) return false;
      Editor::InstanceManager::UnRegisterOnCreateInstanceCallback(entry.second);
      return true;
    });
  }
  // A guid that is no longer in the edited project is skipped without a message, as the instance
  // may have been deleted since the flow noted it.
  void SetInstanceScale(std::uint32_t guid, float scale) override {
    if (Play::Instance* instance = EditedInstance(guid))
      Editor::InstanceManager::SetScaleInstance(scale, *instance, true);
  }
  void UnAttachInstance() override { Editor::InstanceHandler::UnAttach(false); }
  bool HasInstance(std::uint32_t guid) const override { return EditedInstance(guid) != nullptr; }
  // A missing instance gives 0, the same as an instance whose tag value is 0. HasInstance tells
  // the two apart.
  int InstanceTags(std::uint32_t guid) const override {
    const Play::Instance* instance = EditedInstance(guid);
    return instance ? static_cast<int>(instance->GetTag()) : 0;
  }
  // Stored with its handle in the same way as RegisterOnCreateInstance, and again the handler
  // receives only the guid.
  void RegisterOnSelected(InstanceHandler handler) override {
    selectHandles.emplace_back(
        handler, Editor::InstanceHandler::RegisterOnSelected(
                     [handler](Play::Instance& instance) { handler(instance.GetGUID()); }, std::string(), false));
  }
  // Unregisters within the predicate, like UnRegisterOnCreateInstance, so the editor's
  // registration and the stored handle disappear in one pass.
  void UnRegisterOnSelected(const InstanceHandler& handler) override {
    std::erase_if(selectHandles, [&](const auto& entry) {
      if (!(entry.first == handler)) return false;
      Editor::InstanceHandler::UnRegisterOnSelected(entry.second);
      return true;
    });
  }
  void AddInstanceBlock(int operation, int tag, const std::string& feedbackText, Action feedback) override {
    const auto blocked = static_cast<Play::TagItem::TAG>(tag);
    const std::function<void()> indication = [feedback] { feedback(); };
    // 0 blocks moving and 1 blocks rotating; any other number, such as 2, blocks scaling. An
    // unknown operation therefore still adds a block instead of being ignored.
    switch (operation) {
      case 0: Editor::InstanceHandler::AddTranslationBlock(blocked, feedbackText, indication); break;
      case 1: Editor::InstanceHandler::AddRotationBlock(blocked, feedbackText, indication); break;
      default: Editor::InstanceHandler::AddScalingBlock(blocked, feedbackText, indication); break;
    }
  }
  void ClearInstanceBlocks() override { Editor::InstanceHandler::ClearBlockTags(); }
  void RemoveInstancesByTag(int tag) override {
    Editor::InstanceManager::RemoveInstancesByTag(static_cast<Play::TagItem::TAG>(tag));
  }
  bool IsPublishable() const override { return PlayManager::IsPublishable(); }
  void SetFinishYieldAnimation(bool yield) override { FinishLevelScreenBase::SetDoYieldAnimation(yield); }
  int CurrentHealth() const override { return HealthManager::GetCurrentHealth(); }
  // Silent when there is no audio manager, so a flow carries on without sound. The type is cast
  // unchecked and must be a number of AudioManager::AudioType.
  void PlaySound(const std::string& clipName, int audioType, float volumeMultiplier) override {
    if (AudioManager* audio = AudioManager::Instance()) {
      audio->Play(clipName, static_cast<AudioManager::AudioType>(audioType), volumeMultiplier, false);
    }
  }
  void SetAudioPaused(int audioType, bool paused, bool instant) override {
    AudioManager* audio = AudioManager::Instance();
    if (!audio) return;
    // The instant flag counts for Music only; the other two pause calls take no such argument. A
    // number outside these three cases matches nothing and changes nothing.
    switch (static_cast<AudioManager::AudioType>(audioType)) {
      case AudioManager::AudioType::Menu: audio->SetMenuPaused(paused); break;
      case AudioManager::AudioType::Gameplay: audio->SetGameplayPaused(paused); break;
      case AudioManager::AudioType::Music: audio->SetMusicPaused(paused, instant); break;
    }
  }
  void DestroyAllHelperObjects() override { UIHelper::DestroyAllHelperObjects(); }
  void CreateContentScreen(int contentScreenType, Action onConfirm) override {
    UIHelper::CreateContentScreen(static_cast<UIHelper::ContentScreenType>(contentScreenType), std::move(onConfirm));
  }
  void ShowScreenPoke(int graphicType) override {
    // The bound is exclusive: valid numbers run from 0 to graphicTypeCount minus one. Anything
    // else is logged and no poke appears, since the number is cast straight to the enum below.
    if (graphicType < 0 || graphicType >= ScreenPokeManager::graphicTypeCount) {
      return Debug::LogError("GameTutorialServices: no screen poke " + std::to_string(graphicType));
    }
    ScreenPokeManager::Show(static_cast<ScreenPokeManager::GraphicType>(graphicType));
  }
  void MaskAllowVisible(bool allow) override { MaskManager::SetAllowVisible(allow); }
  void MaskAdd(Platform::UI::RectTransform* target, bool startVisible, int addedSortOrder) override {
    MaskManager::Add(target, startVisible, addedSortOrder);
  }
  void MaskActivate(bool startVisible) override { MaskManager::ActivateMask(startVisible); }
  void MaskClear(bool instant) override { MaskManager::Clear(instant); }

private:
  // True while a speech bubble or an active confirm screen is up; the test that holds the queue
  // back.
  bool DialogShown() const;
  // The single way into the queue: it either opens the request at once or leaves it for the loop
  // or poll already at work.
  void WhenNoDialogShows(Action show);
  void ShowWaitingDialogs();

  // Closures that build a screen when called, oldest in front. They own copies of their arguments,
  // since their turn may come long after the request.
  std::deque<Action> waitingDialogs;
  // The pending next look at the queue. While it runs, new requests are only appended; once it has
  // stopped with entries left, those entries are stale and the next request clears them.
  Platform::Engine::RoutineHandle poll;
  // True only while the loop in ShowWaitingDialogs runs, so a request made from inside a shown
  // dialog does not start a second loop or empty the queue.
  bool showingWaiting = false;
  // The hint that points at an object to select.
  Platform::Engine::Handle<TouchIndicationInterface> instanceHint;

  // Drops the entry of a signal that has just fired, found by receiver address. It leaves the
  // dispatcher alone, unlike UnRegisterOnSignal.
  void Forget(const std::string& signal, const int* receiver) {
    std::erase_if(receivers[signal], [receiver](const auto& entry) { return entry.second.get() == receiver; });
  }

  // Per signal, the handlers with the receivers that stand for them at the dispatcher. This map
  // owns the receivers, so an entry may go only after its signal has fired or after the dispatcher
  // has been told.
  std::map<std::string, std::vector<std::pair<SignalHandler, std::shared_ptr<int>>>> receivers;
  // The one-shots a flow set, so that leaving its state takes back only its own.
  Action pendingClaimAction;
  // Only compared, never called: the rank manager runs its own copy, wrapped in a lambda.
  Action pendingRankUpAction;
  Action pendingProjectOpened;
  // Looks the instance up again for each request and returns null without an open project or a
  // match. The pointer belongs to the project, so callers use it at once and do not keep it.
  static Play::Instance* EditedInstance(std::uint32_t guid) {
    Edit::Project* project = Editor::EditorManager::EditingProject();
    return project ? project->FindInstance(guid) : nullptr;
  }

  // The handle is what the instance manager needs to unregister, the handler is what the flow can
  // offer; losing an entry would leave the callback registered with no way to remove it.
  std::vector<std::pair<InstanceHandler, Editor::InstanceManager::CallbackHandle>> createHandles;
  std::vector<std::pair<InstanceHandler, Editor::InstanceHandler::CallbackHandle>> selectHandles;
  // Each flag is owned here alone, so erasing an entry silences its callback at the health
  // manager.
  std::vector<std::pair<Action, std::shared_ptr<bool>>> healthListeners;
};

}  // namespace TambleEngine::GraphicalInterface
