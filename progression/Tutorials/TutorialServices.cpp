/*
 * Holds the one installed services object and the default answers used while none is installed.
 * Callers go through Current, which picks the installed object or the fallback anew on each call.
 * The defaults follow three patterns: requests that cannot be met log a warning, calls that only
 * undo or clear something mostly stay silent because nothing was set up, and queries answer false,
 * zero or none. A few calls with a completion action run it at once, so that the caller's sequence
 * goes on; the other defaults drop the actions they are given.
 */
#include "progression/Tutorials/TutorialServices.h"

#include <set>

#include "foundation/Debug.h"
#include "progression/InstructionStateManager.h"

namespace TambleEngine::GraphicalInterface {

namespace {

// The slot is a local static, so it exists from its first use whatever the order in which source
// files are initialised. It is returned by reference because Install assigns through it.
std::unique_ptr<TutorialServices>& Installed() {
  static std::unique_ptr<TutorialServices> installed;
  return installed;
}

}  // namespace

// The fallback is a separate object that Install never touches, so there is a valid result even
// with an empty slot. The reference should not be kept across an Install, which destroys the
// object installed before.
TutorialServices& TutorialServices::Current() {
  static TutorialServices fallback;
  return Installed() ? *Installed() : fallback;
}

// Takes ownership and destroys the previous services. A null pointer empties the slot, and the
// next Current gives the fallback.
void TutorialServices::Install(std::unique_ptr<TutorialServices> services) { Installed() = std::move(services); }

// The callers pass their own method name, so Unavailable("AddProgress") logs the class name
// followed by "AddProgress is not available."
void TutorialServices::Unavailable(const char* what) {
  Debug::LogWarning(std::string("TambleEngine.GraphicalInterface.TutorialServices: ") + what + " is not available.");
}

bool TutorialServices::StatesFetched() const { return false; }
// The states that the game's own code names are configured in every build;
// the flows' own ones are those of the shipped configuration.
bool TutorialServices::HasDictKey(const std::string& key) const {
  // The set is built once, on the first call, and kept for the rest of the run; a configuration
  // file changed later has no effect on the answers here.
  static const std::set<std::string> configured = [] {
    std::set<std::string> keys = {"HasEditorTutorial", "RunTutorial", "ReadyToShowDailyLevelOnline", "HasStoryMode",
                                  "HasStoryModePromptedEditor"};
    // The exception must not leave the initialiser: the static would stay unbuilt, and each later
    // call would read the file and throw again. If the read throws, no key has been added yet and
    // the set holds just the five names above.
    try {
      const auto shipped = InstructionStateManager::ReadConfiguration(InstructionStateManager::ShippedConfiguration());
      for (const auto& state : shipped.states) keys.insert(state.key);
    } catch (const std::exception&) {
      // A broken or missing file leaves the built-in keys: the manager reports it.
    }
    return keys;
  }();
  // The match is exact and case-sensitive: "RunTutorial" is found, "runtutorial" is not unless the
  // configuration lists it.
  return configured.contains(key);
}
// The key is ignored, so a key that HasDictKey confirms still has the value NONE here.
TutorialServices::Value TutorialServices::GetDictValue(const std::string&) const { return Value::NONE; }
// The value is not stored: a GetDictValue after it still gives NONE.
void TutorialServices::SetDictValue(const std::string&, Value, bool) { Unavailable("SetDictValue"); }
// With no id counted as a tutorial one, a caller that filters by this answer advances no
// achievement.
bool TutorialServices::IsTutorialAchievement(int) const { return false; }
// The claim action is dropped without being run, as nothing can be claimed.
void TutorialServices::UpdateAchievementProgress(int, int, bool, Action) { Unavailable("UpdateAchievementProgress"); }
bool TutorialServices::HasLoggedIn() const { return false; }
bool TutorialServices::HasProgressed(int) const { return false; }
void TutorialServices::AddProgress(int) { Unavailable("AddProgress"); }
// No name is asked for or checked, but the end action runs before the call returns. A caller must
// therefore have its own state ready before calling.
void TutorialServices::ValidateAndInputUserName(bool, bool, const std::string&, Action onEnded) {
  Unavailable("ValidateAndInputUserName");
  onEnded();
}
void TutorialServices::PostAnalytics(const std::string&) { Unavailable("PostAnalytics"); }
void TutorialServices::RegisterOnSignal(const std::string&, SignalHandler) { Unavailable("RegisterOnSignal"); }
// Silent, since RegisterOnSignal above keeps no handler that could be removed.
void TutorialServices::UnRegisterOnSignal(const std::string&, const SignalHandler&) {}
void TutorialServices::OnEnterEditor(Action) { Unavailable("OnEnterEditor"); }
std::uint64_t TutorialServices::EditedProjectId() const { return 0; }
bool TutorialServices::RemoveInstance(std::uint32_t) { return false; }
// Neither action runs: without a screen there is no answer, and choosing confirm or cancel would
// invent one.
void TutorialServices::DisplayConfirmScreen(const std::string&, const std::string&, Action, Action) {
  Unavailable("DisplayConfirmScreen");
}
void TutorialServices::DisplayMultiSelectionScreen(const std::string&, const std::string&, const std::vector<Action>&,
                                                   bool, Action) {
  Unavailable("DisplayMultiSelectionScreen");
}
void TutorialServices::DestroyAllHelperObjects() {}
// Unlike the confirm screen, a dialog has a single way to end, so its end action runs at once and
// the terms are skipped.
void TutorialServices::DisplayDialog(const std::vector<std::string>&, const std::string&, int, Action onEnded) {
  Unavailable("DisplayDialog");
  onEnded();
}
void TutorialServices::CreateContentScreen(int, Action) { Unavailable("CreateContentScreen"); }
void TutorialServices::ShowScreenPoke(int) { Unavailable("ShowScreenPoke"); }
void TutorialServices::OpenFacebookPage() { Unavailable("OpenFacebookPage"); }
void TutorialServices::CreateTouchIndication(Platform::UI::Vector2, Platform::UI::RectTransform*) {
  Unavailable("CreateTouchIndication");
}
void TutorialServices::MaskAllowVisible(bool) { Unavailable("MaskAllowVisible"); }
void TutorialServices::MaskAdd(Platform::UI::RectTransform*, bool, int) { Unavailable("MaskAdd"); }
void TutorialServices::MaskActivate(bool) { Unavailable("MaskActivate"); }
void TutorialServices::MaskClear(bool) {}
void TutorialServices::PlayUIParticle(Platform::UI::Vector2, int, float) { Unavailable("PlayUIParticle"); }
void TutorialServices::SetShelfIndication(UIElement&, const ShelfIndication*) { Unavailable("SetShelfIndication"); }
void TutorialServices::ColorSampleIndicateTakeSample(float, float, float, float) {
  Unavailable("ColorSampleIndicateTakeSample");
}
void TutorialServices::ColorSampleIndicateClickLayer(int, bool, bool, Action) {
  Unavailable("ColorSampleIndicateClickLayer");
}
// These two setters drop their action without a warning, unlike the two indication calls above.
void TutorialServices::ColorSampleSetOnDiscardSample(Action) {}
void TutorialServices::ColorSampleSetOnPickSample(Action) {}

bool TutorialServices::IsPlaying() const { return false; }
// The position is left as the caller passed it, so it has meaning only after a true result.
bool TutorialServices::FindPlayingInstance(const std::string&, Platform::UI::Vector2&) const { return false; }
Platform::UI::Vector2 TutorialServices::CameraPosition() const { return {}; }
float TutorialServices::CameraOrthoSize() const { return 0.0f; }
// Neither the arrival nor the waiting action runs, and both times are ignored.
void TutorialServices::CameraSlerpAndWait(Platform::UI::Vector2, float, float, float, Action, Action) {
  Unavailable("CameraSlerpAndWait");
}
void TutorialServices::CameraSlerp(Platform::UI::Vector2, float, float, Action) { Unavailable("CameraSlerp"); }
// The action is dropped rather than run at once, in line with IsPlaying, which reports no running
// game.
void TutorialServices::OnNextPlayStarted(Action) { Unavailable("OnNextPlayStarted"); }
void TutorialServices::RemoveOnNextPlayStarted(const Action&) {}
bool TutorialServices::IsPublishable() const { return false; }
int TutorialServices::NrBeatenLevels(int) const { return 0; }
void TutorialServices::OnFinishedAnimating(Action) { Unavailable("OnFinishedAnimating"); }
void TutorialServices::RemoveOnFinishedAnimating(const Action&) {}
void TutorialServices::SetFinishYieldAnimation(bool) { Unavailable("SetFinishYieldAnimation"); }
void TutorialServices::RegisterOnHealthChanged(Action) { Unavailable("RegisterOnHealthChanged"); }
void TutorialServices::UnRegisterOnHealthChanged(const Action&) {}
int TutorialServices::CurrentHealth() const { return 0; }
void TutorialServices::PlaySound(const std::string&, int, float) { Unavailable("PlaySound"); }
void TutorialServices::SetAudioPaused(int, bool, bool) { Unavailable("SetAudioPaused"); }
bool TutorialServices::InEditMode() const { return false; }
// The handler is not kept, so no id is ever handed over and the matching removal below has nothing
// to do.
void TutorialServices::RegisterOnCreateInstance(const std::string&, int, InstanceHandler) {
  Unavailable("RegisterOnCreateInstance");
}
void TutorialServices::UnRegisterOnCreateInstance(const InstanceHandler&) {}
void TutorialServices::SetInstanceScale(std::uint32_t, float) { Unavailable("SetInstanceScale"); }
void TutorialServices::UnAttachInstance() {}
bool TutorialServices::HasInstance(std::uint32_t) const { return false; }
int TutorialServices::InstanceTags(std::uint32_t) const { return 0; }
void TutorialServices::RegisterOnSelected(InstanceHandler) { Unavailable("RegisterOnSelected"); }
void TutorialServices::UnRegisterOnSelected(const InstanceHandler&) {}
// Silent for both values of the flag, so starting the prompt leaves no warning either.
void TutorialServices::AnimatePromptSelectInstance(std::uint32_t, bool) {}
void TutorialServices::CreateTouchIndicationOnInstance(Platform::UI::Vector2, std::uint32_t) {
  Unavailable("CreateTouchIndicationOnInstance");
}
void TutorialServices::DestroyTouchIndication() {}
void TutorialServices::AddInstanceBlock(int, int, const std::string&, Action) { Unavailable("AddInstanceBlock"); }
void TutorialServices::ClearInstanceBlocks() {}
void TutorialServices::RemoveInstancesByTag(int) { Unavailable("RemoveInstancesByTag"); }
void TutorialServices::SetImportantInstanceGraphics(int, int) { Unavailable("SetImportantInstanceGraphics"); }
void TutorialServices::OnNextProjectOpened(Action) { Unavailable("OnNextProjectOpened"); }
void TutorialServices::RemoveOnNextProjectOpened(const Action&) {}
bool TutorialServices::SpeechBubbleOpen() const { return false; }

bool TutorialServices::DailyLevelsReady() const { return false; }
// Zero here also covers the case that no group has arrived; DailyLevelsReady tells the two apart.
int TutorialServices::CompletedDailyLevels() const { return 0; }
bool TutorialServices::AllDailyLevelsCompleted() const { return false; }
int TutorialServices::CurrentRank() const { return 0; }
bool TutorialServices::StoryLevelBeaten(int, int) const { return false; }
// A count of 0 agrees with StoryLevelBeaten: even level 0 lies past the chapter's end and is not
// beaten.
int TutorialServices::StoryChapterLevelCount(int) const { return 0; }
bool TutorialServices::HasContests() const { return false; }

void TutorialServices::AddOnDailyLevelsReady(Action) { Unavailable("AddOnDailyLevelsReady"); }
// There is no reward screen to wait for, so the action runs inside the call.
void TutorialServices::TryDisplayDailyLevelsCompletedScreen(Action action) { action(); }
void TutorialServices::SetLevelBrowserYield(bool) { Unavailable("SetLevelBrowserYield"); }
void TutorialServices::ShopPromptSelect(int, const std::string&, int, Action, Action) {
  Unavailable("ShopPromptSelect");
}
void TutorialServices::OnNextAchievementClaimed(Action) { Unavailable("OnNextAchievementClaimed"); }
void TutorialServices::RemoveOnNextAchievementClaimed(const Action&) {}
void TutorialServices::ShowStackedAchievements() { Unavailable("ShowStackedAchievements"); }
void TutorialServices::SetAchievementsAutomatic(bool) { Unavailable("SetAchievementsAutomatic"); }
void TutorialServices::ClearStackedAchievements() {}
// Nothing is stacked, so showing the rewards counts as done at once; the notification and rank-up
// calls below do the same.
void TutorialServices::ShowStackedRewards(Action onDone) { onDone(); }
void TutorialServices::ClearStackedRewards() {}
void TutorialServices::ShowNotificationsOfType(int, Action onDone) { onDone(); }
void TutorialServices::SetNotificationsAutomatic(bool) { Unavailable("SetNotificationsAutomatic"); }
void TutorialServices::ClearNotifications() {}
void TutorialServices::DisplayLastRankUp(Action onDone) { onDone(); }
void TutorialServices::OnNextRankUpScreenFinished(Action) { Unavailable("OnNextRankUpScreenFinished"); }
void TutorialServices::RemoveOnNextRankUpScreenFinished(const Action&) {}
void TutorialServices::OnStoryModeReady(Action) { Unavailable("OnStoryModeReady"); }
void TutorialServices::OnDailyLevelsPresented(Action) { Unavailable("OnDailyLevelsPresented"); }
void TutorialServices::RemoveOnDailyLevelsPresented(const Action&) {}
// False is the only sign that the action was dropped: no warning is logged, so the caller has to
// test the result and not wait for the action.
bool TutorialServices::OnDailyDisplayFinished(const std::string&, Action) { return false; }
void TutorialServices::RemoveOnDailyDisplayFinished(const std::string&, const Action&) {}
bool TutorialServices::OnStoryChapterChanged(const std::string&, Action) { return false; }
void TutorialServices::RemoveOnStoryChapterChanged(const std::string&, const Action&) {}
// An empty result keeps "no such map" apart from index 0, which is a valid chapter.
std::optional<int> TutorialServices::StoryChapterIndex(const std::string&) const { return std::nullopt; }

}  // namespace TambleEngine::GraphicalInterface
