/*
 * Runs the finish screen of a played level, from opening it with a record to its final state. Show
 * clears the last showing, fills the parts and starts AnimatePageCo, which plays score, stars,
 * statistics, rank and vote in turn. Both that routine's end and the skip button lead to
 * FinishAnimationInstantly, which finishedShowing lets through once per showing. If the cloud's
 * credit is still open by then, a second routine waits for it. OnClear stops both routines, and so
 * does hiding the screen.
 */
#include "play_screen/FinishLevelScreen.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <utility>

#include "foundation/Debug.h"
#include "foundation/ErrorExceptionInterface.h"
#include "play_screen/FinishLevelCreatorDisplay.h"
#include "play_screen/FinishLevelPerformanceDisplay.h"
#include "play_screen/FinishLevelRewardDisplay.h"
#include "play_screen/FinishScreenServices.h"
#include "play_screen/PlayManager.h"
#include "play_screen/PlayPageServices.h"
#include "shell/pages/SafeAreaManager.h"
#include "shell/scenes/GraphicalInterfaceManager.h"
#include "shell/utility/UtilityCoroutine.h"
#include "shell/widget_bases/BaseInterface.h"
#include "shell/widget_bases/ButtonInterface.h"

namespace TambleEngine::GraphicalInterface {
namespace {

using Platform::Engine::Seconds;
using SessionType = FinishLevelManager::SessionType;

constexpr const char* on = "On";

bool InEditor() {
  return GraphicalInterfaceManager::CurrentSectionType() == GraphicalInterfaceManager::SectionType::EDITOR;
}

// Gives "" without a record or metadata, which the like and share code treats as a level that can
// be neither liked nor shared.
std::string UuidOf(const FinishLevelScreen::Record& record) {
  return record && record->metaData ? record->metaData->uuid : std::string();
}

void ShowObjectIf(const Platform::Engine::Handle<Platform::Engine::SceneObject>& object, bool active) {
  if (Platform::Engine::SceneObject* target = object.Get()) target->SetActive(active);
}

void ShowButtonIf(const Platform::Engine::Handle<ButtonInterface>& button, bool active) {
  if (ButtonInterface* target = button.Get()) target->SetActive(active);
}

}  // namespace

void FinishLevelScreen::OnInit() {
  FinishLevelScreenBase::OnInit();
  WireButtons();
}

void FinishLevelScreen::WireButtons() {
  // OnInit and Show both call this, and only the first call wires. The next button is left out
  // because its action changes with each Show; SetButtons handles it.
  if (buttonsWired) return;
  buttonsWired = true;
  if (ButtonInterface* replay = replayButton.Get()) {
    replay->SetOnClick([this] {
      if (PlayManager* page = OpenPlayPage()) page->BeginGame(true);
    });
  }
  // Both buttons do the same; SetButtons shows one of them, depending on whether the editor is
  // open.
  for (const auto& quit : {quitButton, quitToEditorButton}) {
    if (ButtonInterface* button = quit.Get()) button->SetOnClick([this] { QuitPlayPage(); });
  }
  if (ButtonInterface* like = likeButton.Get()) like->SetOnClick([this] { ToggleLikeCurrentLevel(); });
  if (ButtonInterface* publish = publishButton.Get()) {
    publish->SetOnClick([this] {
      if (OpenPlayPage()) FinishScreenServices::Current().ToPublishTab(currentFinishData);
    });
  }
  if (ButtonInterface* share = shareButton.Get()) share->SetOnClick([this] { PromptShareLevel(); });
  if (ButtonInterface* skip = finishAnimationButton.Get()) skip->SetOnClick([this] { FinishAnimationInstantly(); });
}

void FinishLevelScreen::QuitPlayPage() {
  if (PlayManager* page = OpenPlayPage()) page->ReportBack(true);
}

void FinishLevelScreen::Show(Record record, bool showLikeButton, Action next) {
  if (!record) {
    Debug::LogError(TypeName() + ": There was no finished run to show.");
    return;
  }
  WireButtons();
  // This and the lost run below are only logged; the showing goes on with the new record. Only a
  // null record turns the call away.
  if (GetSceneObject().ActiveSelf()) Debug::LogError(TypeName() + ": The finish screen was already being shown.");
  if (!record->isBeaten) Debug::Log(TypeName() + ": Lost finish screen, we don't do that.");
  if (SafeAreaManager* safeArea = SafeAreaManager::Instance()) safeArea->SetUseBorders(useSafeArea);
  FinishScreenServices& services = FinishScreenServices::Current();
  services.SetOnClickedDailyLevel({});
  services.SetOnRewardClicked({});

  // Comes before the new record is filled in. It stops routines that still work on the old one and
  // resets finishedShowing, which would otherwise make FinishAnimationInstantly return at once.
  OnClear();
  SetActive(true);
  opened = GetSceneObject().Name() + "(like=" + (showLikeButton ? "1" : "0") + ", next=" + (next ? "1" : "0") + ")";
  currentFinishData = record;
  nextAction = std::move(next);
  useLikeButton = showLikeButton;

  if (FinishLevelCreatorDisplay* creator = creatorDisplay.Get()) creator->HandleLevelInfo(*record);
  SetButtons();
  if (!InEditor() && leaderboard) services.SetHighscores(*record, nrHighscores);
  // Has to come before AnimatePageCo starts, because it may raise the yield flag on which StarsCo
  // waits.
  HandleDailyLevels(record, {});
  if (FinishLevelRewardDisplay* rewards = rewardDisplay.Get()) rewards->HandleRewards(*record, true);
  if (FinishLevelPerformanceDisplay* performance = performanceDisplay.Get()) {
    performance->HandlePerformance(*record, animateScore);
  }

  if (BaseInterface* root = graphicAnimateRoot.Get()) root->ToggleVisibilityWithEffect(true, revealTime, {}, true);
  // Hidden until RankExpAnimationCo reveals it, after the stars and statistics.
  if (BaseInterface* rank = rankExpInterface.Get()) rank->GetSceneObject().SetActive(false);
  if (leaderboard) {
    services.SetLeaderboardDocking(false, true);
    services.SetLeaderboardDockingButtonActive(false);
  }
  StopFinishScreenAnimation();
  animatePageCo = Utility::Coroutine::SafeStartCoroutine(*this, AnimatePageCo(record), false);
}

// Needs currentFinishData and nextAction in place, so Show sets both first. Without a next action
// the button is hidden.
void FinishLevelScreen::SetButtons() {
  if (ButtonInterface* button = nextButton.Get()) {
    button->SetActive(static_cast<bool>(nextAction));
    button->SetOnClick(nextAction);
  }
  const bool inEditor = InEditor();
  ShowButtonIf(quitToEditorButton, inEditor);
  ShowButtonIf(quitButton, !inEditor);
  const Record& record = currentFinishData;
  // The same condition as in PromptShareLevel, so the button shows just when sharing would go
  // through.
  ShowButtonIf(shareButton, !UuidOf(record).empty() && record->sessionType == SessionType::USERLEVEL);
  ShowObjectIf(isPublishableObject, record->canBePublished);
  ShowObjectIf(isNotPublishableObject, !record->canBePublished);
  UpdateLikeButtonGraphics();
}

void FinishLevelScreen::SetDailyDisplayActive(bool active) { ShowObjectIf(dailyLevelDisplayHandler, active); }

void FinishLevelScreen::HandleDailyLevels(const Record& record, Action onFinishedShowing) {
  FinishScreenServices& services = FinishScreenServices::Current();
  const bool daily = record && record->metaData && services.IsDailyReady() &&
                     PlayPageServices::Current().IsDailyLevel(record->metaData.get());
  SetDailyDisplayActive(false);
  // Both counts start at -1 in the record, so a run for which they were not filled in plays no
  // daily animation.
  if (daily && record->prevCompletedDailyLevels != record->completedDailyLevels) {
    SetDailyDisplayActive(true);
    // Holds back the stars until the daily animation reports its end; the score count-up does not
    // wait for it.
    SetDoYieldAnimation(true);
    services.PlayDailyAnimation(FinishScreenServices::DailyAnimation::HIGHLIGHT_WITHOUT_REWARD,
                                std::move(onFinishedShowing));
    services.AddDailyAnimationFinished([] { SetDoYieldAnimation(false); });
    return;
  }
  onFinishedShowing();
}

// Pops the stars won in this run in the order first, third, second, with a pause before each. A
// star already earned in an earlier run still takes its pause, but HandleStarWithCurrency returns
// false for it and the coin line stays as it is. currency is this routine's own running count.
FinishLevelScreen::Routine FinishLevelScreen::StarsCo(Record record, int currency) {
  const auto yielding = [] { return !DoYieldAnimation(); };
  if (DoYieldAnimation()) co_await Platform::Engine::Until(yielding);
  for (const int star : {0, 2, 1}) {
    if (!record->stars[static_cast<std::size_t>(star)].isCompletedThisRun) continue;
    co_await Seconds(starWait);
    // Fetched anew after each pause, since a pointer taken before a suspension may no longer be
    // valid after it.
    FinishLevelPerformanceDisplay* performance = performanceDisplay.Get();
    if (performance && performance->HandleStarWithCurrency(*record, star, currency)) {
      if (FinishLevelRewardDisplay* rewards = rewardDisplay.Get()) rewards->SetCurrency(currency);
    }
  }
}

// Takes the record by value, as the other routines here do: the frame then shares ownership of it
// across the waits, where a reference could be left dangling once Show has returned.
FinishLevelScreen::Routine FinishLevelScreen::AnimatePageCo(Record record) {
  // The count the coin line climbs from. The max keeps it from dropping below levelCoinWorth when
  // levelOnlyCoinsGained is the larger. Each new star adds to it in HandleStarWithCurrency, and
  // SetAmount caps what is shown at the run's coins.
  const int currency = std::max(0, record->totalCoinsGained - record->levelOnlyCoinsGained) + levelCoinWorth;
  FinishLevelPerformanceDisplay* performance = performanceDisplay.Get();
  if (animateScore && performance) {
    if (ShowObject* score = performance->scoreShow.Get()) score->SetDisplayKey(on, true);
    co_await performance->ShowScoreCo(record->score);
    co_await Seconds(afterScoreWait);
  }
  co_await StarsCo(record, currency);
  if (FinishLevelPerformanceDisplay* shown = performanceDisplay.Get()) {
    if (ShowObject* stats = shown->sessionStatsShow.Get()) stats->SetDisplayKey(on, true);
  }
  co_await Seconds(statisticsWait);
  co_await RankExpAnimationCo(record);
  // Waits only if a vote dialog was really opened.
  if (HandleEvent(record)) co_await Seconds(voteWait);
  ShowLeaderboardDockingButton();
  // Must stay the last step, because it stops this very routine.
  FinishAnimationInstantly();
}

// Reveals the rank display with its animation switched off, holds it for rankHoldTime, then
// switches the animation on and waits for its end. Without a rank display the whole step, pauses
// included, falls away.
FinishLevelScreen::Routine FinishLevelScreen::RankExpAnimationCo(Record record) {
  BaseInterface* rank = rankExpInterface.Get();
  if (!rank) co_return;
  rank->ToggleVisibilityWithEffect(true, revealTime, {}, true);
  FinishScreenServices& services = FinishScreenServices::Current();
  // Shared with the callback, which may still be called after a skip has stopped this routine and
  // its locals are gone.
  const auto finished = std::make_shared<bool>(false);
  services.SetRankExp(record->rankStateBeforePlay, record->rankStateAfterPlay, [finished] { *finished = true; });
  services.SetRankDoAnimate(false);
  co_await Seconds(rankHoldTime);
  FinishScreenServices::Current().SetRankDoAnimate(true);
  const auto done = [finished] { return *finished; };
  if (!*finished) co_await Platform::Engine::Until(done);
  co_await Seconds(afterRankWait);
}

// Checks the record until creditedCoins has a value, then corrects the coin line. A refused credit
// ends the wait too, since it arrives as 0. With no answer it goes on until OnClear stops it.
FinishLevelScreen::Routine FinishLevelScreen::AwaitCreditCo(Record record) {
  const auto answered = [record] { return record->creditedCoins.has_value(); };
  co_await Platform::Engine::Until(answered);
  if (FinishLevelRewardDisplay* rewards = rewardDisplay.Get()) rewards->ShowCredit(*record);
  PlayPageServices::Current().SetCurrencyVisible(true, true, true);
}

// Opens the vote dialog for a contest level and returns true only then. The level must be played
// as an event and belong to someone else, the contest must not be closed, and the player must not
// have voted on this level yet.
bool FinishLevelScreen::HandleEvent(const Record& record) {
  if (!record || !record->metaData || record->isOwnLevel) return false;
  if (PlayPageServices::Current().CurrentPlayType() != PlayPageServices::PlayType::EVENT) return false;
  FinishScreenServices& services = FinishScreenServices::Current();
  const std::optional<FinishScreenServices::Contest> contest = services.CurrentContest();
  if (!contest || contest->phase == FinishScreenServices::ContestPhase::Closed) return false;
  if (services.HasVotedOnLevel(record->metaData->uuid, contest->id)) return false;
  services.OpenVoteDialog(*contest, record->metaData, voteQuestionTerm, voteRewardTerm);
  return true;
}

void FinishLevelScreen::FinishAnimationInstantly() {
  if (finishedShowing || !currentFinishData) return;
  // The balance shown is the cloud's once it has credited the run.
  PlayPageServices::Current().SetCurrencyVisible(true, true, currentFinishData->creditedCoins.has_value());
  // Set before the steps below, so that a further call during them returns at the top.
  finishedShowing = true;
  // Nothing is left to skip.
  if (ButtonInterface* skip = finishAnimationButton.Get()) skip->GetSceneObject().SetActive(false);
  // Stopped before the final state is set, or a later step of the sequence could overwrite it.
  StopFinishScreenAnimation();
  if (FinishLevelPerformanceDisplay* performance = performanceDisplay.Get()) {
    performance->FinishAnimationInstantly(*currentFinishData);
  }
  if (FinishLevelRewardDisplay* rewards = rewardDisplay.Get()) rewards->FinishRewardsInstantly(*currentFinishData);
  // Needed only while the credit is open; otherwise FinishRewardsInstantly has just shown the
  // credited amount.
  if (!currentFinishData->creditedCoins) {
    creditCo = Utility::Coroutine::SafeStartCoroutine(*this, AwaitCreditCo(currentFinishData), false);
  }
  ShowLeaderboardDockingButton();
  // Runs last, so that the callback finds the screen in its final state.
  InvokeOnFinishedAnimating();
}

void FinishLevelScreen::ShowLeaderboardDockingButton() {
  if (leaderboard) FinishScreenServices::Current().SetLeaderboardDockingButtonActive(true);
}

void FinishLevelScreen::DockLeaderboardClosed() {
  if (leaderboard) FinishScreenServices::Current().SetLeaderboardDocking(false, true);
}

void FinishLevelScreen::StopFinishScreenAnimation() {
  animatePageCo.Stop();
  animatePageCo = {};
}

void FinishLevelScreen::UpdateLikeButtonGraphics() {
  ButtonInterface* like = likeButton.Get();
  if (!like) return;
  // The player's own level gets no like button, whatever Show was asked for.
  const bool show = useLikeButton && currentFinishData && !currentFinishData->isOwnLevel;
  like->SetActive(show);
  if (!show) return;
  like->SetCustomHighlightActive(FinishScreenServices::Current().IsLikingProject(UuidOf(currentFinishData)),
                                 likeHighlight, false);
}

void FinishLevelScreen::ToggleLikeCurrentLevel() {
  if (!currentFinishData || currentFinishData->isOwnLevel || UuidOf(currentFinishData).empty()) return;
  FinishScreenServices::Current().ToggleLikeProject(UuidOf(currentFinishData));
  // Reads the like state back from the services after the toggle, so the highlight follows what
  // they hold.
  UpdateLikeButtonGraphics();
}

void FinishLevelScreen::PromptShareLevel() {
  const std::string uuid = UuidOf(currentFinishData);
  // A non-empty uuid also proves that currentFinishData is set, so it may be dereferenced here.
  if (!uuid.empty() && currentFinishData->sessionType == SessionType::USERLEVEL) {
    FinishScreenServices::Current().PromptShareLevel(uuid, currentFinishData->levelName, 1);
    return;
  }
  ErrorHandler::ErrorExceptionInterface::DoException(
      std::runtime_error("Error! Tried sharing a level, but it wasn't shareable."), false);
}

// Brings the screen back to the state before a showing. Show and OnSetInactive both rely on it, so
// it has to work when nothing is running and parts are absent.
void FinishLevelScreen::OnClear() {
  FinishLevelScreenBase::OnClear();
  StopFinishScreenAnimation();
  // Without this, a late credit of the previous run would be written into the coin line of the
  // next one.
  creditCo.Stop();
  creditCo = {};
  if (FinishLevelPerformanceDisplay* performance = performanceDisplay.Get()) performance->Clear();
  finishedShowing = false;
  if (ButtonInterface* skip = finishAnimationButton.Get()) skip->GetSceneObject().SetActive(true);
  if (BaseInterface* root = graphicAnimateRoot.Get()) root->ToggleExcludeObjectsVisible(false);
}

void FinishLevelScreen::OnSetInactive() {
  FinishLevelScreenBase::OnSetInactive();
  // Drops the callback, so that one given for this showing is not called at the end of a later
  // one.
  SetOnFinishedAnimating({});
  finishedShowing = false;
  OnClear();
}

}  // namespace TambleEngine::GraphicalInterface
