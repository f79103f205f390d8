/*
 * Counts a rank number and its experience bar up from one rank state to another. The longer Set
 * stores start and target and starts CountUpIE, which raises the current values step by step and
 * calls Finish once rank and XP have both arrived; the shorter Set only moves the target. The base
 * bar stays where the count began while the current bar grows, and catches up at each rank-up and
 * at the end. The length of each rank comes from RankManager, whose table has to be loaded first.
 */
#include "progression/RankExpInterface.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "foundation/Debug.h"
#include "platform/engine/Clock.h"
#include "progression/RankManager.h"
#include "shell/utility/UtilityCoroutine.h"

namespace TambleEngine::GraphicalInterface {

std::vector<Platform::Engine::Handle<RankExpInterface>> RankExpInterface::allInterfaces;

namespace {

// General decimal form with up to seven significant digits.
std::string ProgressText(float progress) {
  std::ostringstream text;
  text.precision(7);
  text << progress;
  return text.str();
}

}  // namespace

void RankExpInterface::OnInit() {
  ButtonInterface::OnInit();
  // Keeps a widget that is initialised twice from being listed twice.
  if (std::find(allInterfaces.begin(), allInterfaces.end(), this) == allInterfaces.end()) allInterfaces.push_back(this);
  if (expGainText) expGainText->GetSceneObject().SetActive(false);
  SetDoRankUpIndication(false);
  SetDoExpGainIndication(false);
}

void RankExpInterface::OnUnload() {
  ButtonInterface::OnUnload();
  std::erase(allInterfaces, Platform::Engine::Handle<RankExpInterface>(this));
}

void RankExpInterface::SetDoRankUpIndication(bool value) {
  rankUpIndication = value;
  for (auto* object : rankUpIndications)
    if (object) object->SetActive(value);
  for (auto* handler : rankUpIndicationAnimHandlers)
    if (handler) handler->SetEnabled(value);
}

void RankExpInterface::SetDoExpGainIndication(bool value) {
  expGainIndication = value;
  for (auto* object : expGainIndications)
    if (object) object->SetActive(value);
  for (auto* handler : expGainIndicationAnimHandlers)
    if (handler) handler->SetEnabled(value);
}

void RankExpInterface::SetDisplay(int rank, int xp, bool changeBase) {
  // Capped because a counting step may overshoot the requirement before the rank-up resets the XP:
  // 1002 of 1000 still shows a full bar.
  const float progress =
      std::min(static_cast<float>(xp) / static_cast<float>(RankManager::GetXPRequirementOfRank(rank)), 1.0f);
  // The text is the fraction, not the XP: 50 of 200 reads 0.25.
  if (expText) expText->SetText(ProgressText(progress));
  if (changeBase && experiencePrevBarImage) experiencePrevBarImage->SetFillAmount(progress);
  if (experienceCurrentBarImage) experienceCurrentBarImage->SetFillAmount(progress);
  if (rankText) rankText->SetText(std::to_string(rank));
}

int RankExpInterface::Gain(int startRank, int startExp, int goalRank, int goalExp) {
  if (startRank == goalRank) return goalExp - startExp;
  // Adds the rest of the first rank, the XP within the last one and every full rank between. From
  // rank 2 with 80 of 100 XP to rank 4 with 30, where rank 3 takes 150, the gain is 20 + 30 + 150
  // = 200.
  int gain = std::abs(RankManager::GetXPRequirementOfRank(startRank) - startExp) + goalExp;
  for (int rank = startRank + 1; rank < goalRank; ++rank) gain += RankManager::GetXPRequirementOfRank(rank);
  return gain;
}

void RankExpInterface::Set(int startRank, int startExp, int goalRank, int goalExp, Utility::ActionDelegate onFinished) {
  // A refused call leaves a running count as it is and does not store onFinished.
  if (goalRank < startRank) {
    Debug::LogError(std::string(className) + ": Tried decreasing experience, not allowed.");
    return;
  }
  // One count-up per widget: a second one beside it would fight over the bar.
  if (counting.IsRunning()) StopRoutine(counting);
  currRank = startRank;
  currExp = startExp;
  SetDisplay(currRank, currExp, true);
  wantedRank = goalRank;
  wantedExp = goalExp;
  // Callbacks add up: those of a count stopped above stay in the list and run when the new one
  // finishes.
  onFinishedAnimationLocal.Add(std::move(onFinished));
  SetDoRankUpIndication(false);
  SetDoExpGainIndication(false);
  doAnimate = true;
  counting = Utility::Coroutine::SafeStartCoroutine(*this, CountUpIE(), false);
  if (expGainText) {
    expGainText->GetSceneObject().SetActive(true);
    expGainText->SetText("+" + std::to_string(Gain(startRank, startExp, goalRank, goalExp)));
  }
}

void RankExpInterface::Set(int rank, int exp, Utility::ActionDelegate onFinished) {
  wantedRank = rank;
  wantedExp = exp;
  SetDoRankUpIndication(false);
  SetDoExpGainIndication(false);
  doAnimate = true;
  onFinishedAnimationLocal.Add(std::move(onFinished));
}

void RankExpInterface::UpdateAllToCurrent() {
  const auto& state = RankManager::GetCurrentRankState();
  // Handles of destroyed widgets are removed first, since the loop below uses each one unchecked.
  std::erase_if(allInterfaces, [](const auto& widget) { return !widget; });
  for (const auto& widget : allInterfaces) {
    widget->SetDisplay(state.rank, state.XP, true);
    widget->SetDoRankUpIndication(false);
    widget->SetDoExpGainIndication(false);
  }
}

void RankExpInterface::Finish() {
  SetDisplay(currRank, currExp, true);
  PlayClickedEffect(true);
  SetDoExpGainIndication(false);
  // Copied and cleared before the call, so that a callback which starts a new count keeps the
  // callback it adds; clearing afterwards would drop it.
  const CombinedAction<> actions = onFinishedAnimationLocal;
  onFinishedAnimationLocal.Clear();
  actions.Invoke();
}

Platform::Engine::Routine RankExpInterface::CountUpIE() {
  SetDisplay(currRank, currExp, true);
  const double start = Platform::Engine::Clock::Time();
  co_await Platform::Engine::Seconds(startDelay);
  while (true) {
    // XP alone is not enough: from 90 XP at rank 2 to 10 XP at rank 3 it would already count as
    // reached at the start.
    if (currExp >= wantedExp && currRank >= wantedRank) {
      // The start delay counts towards the minimum: after 0.3 seconds of delay and 0.5 of
      // counting, 0.4 remain.
      const double left = minimumDuration - (Platform::Engine::Clock::Time() - start);
      if (left > 0) co_await Platform::Engine::Seconds(left);
      Finish();
      co_return;
    }
    // While the animation is switched off the routine stays alive and looks again each frame.
    if (!doAnimate) {
      SetDoExpGainIndication(false);
      co_await Platform::Engine::EndOfFrame();
      continue;
    }
    SetDoExpGainIndication(true);
    const int requirement = RankManager::GetXPRequirementOfRank(currRank);
    // A step is 0.6 percent of the rank, at least 1 so that short ranks still move: 1000 XP give
    // steps of 6, 100 XP steps of 1.
    const int step = std::max(static_cast<int>(std::trunc(requirement * 0.6 * 0.01)), 1);
    // Only the target rank is clamped, to land exactly on the wanted XP. Earlier ranks may
    // overshoot, as the rank-up below sets the XP back to 0.
    currExp = currRank == wantedRank ? std::min(wantedExp, currExp + step) : currExp + step;
    SetDisplay(currRank, currExp, false);
    if (currExp >= requirement) {
      ++currRank;
      currExp = 0;
      SetDisplay(currRank, currExp, true);
      PlayClickedEffect(true);
      SetDoExpGainIndication(false);
      SetDoRankUpIndication(true);
      co_await Platform::Engine::Seconds(rankUpDelay);
    }
    co_await Platform::Engine::Seconds(stepDelay);
  }
}

}  // namespace TambleEngine::GraphicalInterface
