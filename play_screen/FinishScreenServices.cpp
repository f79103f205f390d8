/*
 * Gives finish screens one installed set of outside effects and implements the recording set used
 * by default. Calls are noted in a journal, while likes, click actions and pending end actions are
 * kept as state so later calls can act on them. Two flows span several calls: a rank animation is
 * prepared first and ends when animation is switched on, and a daily animation ends through a
 * timed routine to which further end actions can be chained.
 */
#include "play_screen/FinishScreenServices.h"

#include <algorithm>
#include <utility>

#include "foundation/Debug.h"
#include "play_screen/NextLevelManager.h"
#include "shell/services/ServiceSlot.h"
#include "shell/utility/UtilityCoroutine.h"

namespace TambleEngine::GraphicalInterface {
namespace {

ServiceSlot<FinishScreenServices>& Slot() {
  return SlotWithDefault<FinishScreenServices, RecordingFinishScreenServices>();
}

// The cast drops the fraction, so 12.9 is noted as 12.
std::string Number(float value) { return std::to_string(static_cast<int>(value)); }

}  // namespace

FinishScreenServices& FinishScreenServices::Current() { return Slot().Get(); }
void FinishScreenServices::Install(std::unique_ptr<FinishScreenServices> services) { Slot().Set(std::move(services)); }

void FinishScreenServices::SetNextLevels(const Levels& levels) {
  // The current report callback is passed back in, so replacing the levels does not lose it.
  NextLevelManager::Set(levels, NextLevelManager::CurrentReportCallback(), {});
}

void RecordingFinishScreenServices::ToggleLikeProject(const std::string& uuid) {
  journal.push_back("ToggleLikeProject " + uuid);
  // erase returns 0 when the uuid was not liked, and only then is it inserted; one call therefore
  // flips the state either way.
  if (!liked.erase(uuid)) liked.insert(uuid);
}

void RecordingFinishScreenServices::PromptShareLevel(const std::string& uuid, const std::string& levelName,
                                                     int eventId) {
  journal.push_back("PromptShareLevel " + uuid + " " + levelName + " " + std::to_string(eventId));
}

void RecordingFinishScreenServices::ToPublishTab(const std::shared_ptr<FinishData>& record) {
  // A null record passes this test; only a record marked as not publishable is refused.
  if (record && !record->canBePublished) {
    Debug::LogError("EditorManager.ToPublishTab: This level can't be published.");
    journal.push_back("ToPublishTab refused");
    return;
  }
  journal.push_back("ToPublishTab");
}

void RecordingFinishScreenServices::EmitCoins(Platform::UI::Vector3 from, int amount) {
  journal.push_back("EmitCoins " + std::to_string(amount) + " from " + Number(from.x) + "," + Number(from.y));
}

void RecordingFinishScreenServices::SetHighscores(const FinishData& record, int nrScores) {
  journal.push_back("SetHighscores " + std::to_string(record.score) + " " + std::to_string(nrScores));
}

void RecordingFinishScreenServices::SetLeaderboardDocking(bool dock, bool instant) {
  journal.push_back(std::string("SetLeaderboardDocking ") + (dock ? "open" : "closed") + (instant ? " instant" : ""));
}

void RecordingFinishScreenServices::SetLeaderboardDockingButtonActive(bool active) {
  journal.push_back(std::string("SetLeaderboardDockingButtonActive ") + (active ? "shown" : "hidden"));
}

void RecordingFinishScreenServices::SetRankExp(FinishData::RankState start, FinishData::RankState goal,
                                               Action onFinished) {
  journal.push_back("SetRankExp " + std::to_string(start.rank) + ":" + std::to_string(start.XP) + " -> " +
                    std::to_string(goal.rank) + ":" + std::to_string(goal.XP));
  // The bar waits for DoAnimate, which its owner switches off and on again.
  rankFinished = std::move(onFinished);
}

void RecordingFinishScreenServices::SetRankDoAnimate(bool animate) {
  journal.push_back(std::string("SetRankDoAnimate ") + (animate ? "on" : "off"));
  // Taking the action out first makes it run once per SetRankExp, even if animation is switched on
  // again. Switching it off leaves the action waiting.
  if (animate) std::exchange(rankFinished, {})();
}

bool RecordingFinishScreenServices::HasVotedOnLevel(const std::string& uuid, int contestId) {
  // The key joins level and contest, so a vote in one contest does not count for the same level in
  // another.
  return voted.contains(uuid + " " + std::to_string(contestId));
}

void RecordingFinishScreenServices::OpenVoteDialog(const Contest& current, const std::shared_ptr<BaseMetaData>& level,
                                                   const std::string& informationTerm, const std::string& rewardTerm) {
  journal.push_back("OpenVoteDialog " + std::to_string(current.id) + " " + (level ? level->uuid : std::string()) + " " +
                    informationTerm + " " + rewardTerm);
}

FinishScreenServices::Levels RecordingFinishScreenServices::DailyLevelsInPlayOrder(
    const std::shared_ptr<BaseMetaData>& first) {
  // Works on a copy, so the stored daily order stays unchanged. Levels are matched by pointer, not
  // by uuid: a separate object for the same level is not found and yields an empty list.
  Levels ordered = dailyLevels;
  const auto at = std::find_if(ordered.begin(), ordered.end(),
                               [&first](const std::shared_ptr<BaseMetaData>& level) { return level == first; });
  if (at == ordered.end()) {
    journal.push_back("DailyLevelsInPlayOrder not a daily level");
    return {};
  }
  // The chosen level moves to the front and those before it wrap to the end: A, B, C started at B
  // becomes B, C, A.
  std::rotate(ordered.begin(), at, ordered.end());
  return ordered;
}

void RecordingFinishScreenServices::SetOnClickedDailyLevel(DailyCardAction action) {
  // The action is tested before the move below, which may leave it empty.
  journal.push_back(std::string("SetOnClickedDailyLevel ") + (action ? "set" : "none"));
  onClickedDailyLevel = std::move(action);
}

void RecordingFinishScreenServices::SetOnRewardClicked(Action action) {
  journal.push_back(std::string("SetOnRewardClicked ") + (action ? "set" : "none"));
  onRewardClicked = std::move(action);
}

void RecordingFinishScreenServices::PlayDailyAnimation(DailyAnimation animation, Action onFinished) {
  journal.push_back("PlayDailyAnimation " + std::to_string(static_cast<int>(animation)));
  // The running animation is stopped before its end action is replaced, so that the old timer
  // cannot fire the new action early. The replaced action is dropped without running.
  dailyAnimation.Stop();
  dailyAnimationEnd = std::move(onFinished);
  dailyAnimation = Utility::Coroutine::Invoke(
      [this] {
        // The handle is cleared before the end action runs. An end action that starts another
        // animation thus keeps the new handle, and one that adds a further action finds nothing
        // playing and has it run at once.
        dailyAnimation = {};
        std::exchange(dailyAnimationEnd, {})();
      },
      dailyAnimationTime);
}

void RecordingFinishScreenServices::AddDailyAnimationFinished(Action action) {
  if (!dailyAnimation.IsRunning()) {
    Debug::LogWarning("DailyLevelDisplayHandler: No animation is playing; running its end action at once.");
    action();
    return;
  }
  // The existing action is moved into the new one, so actions run in the order they were added:
  // after A, adding B and then C gives A, B, C.
  dailyAnimationEnd = [first = std::move(dailyAnimationEnd), then = std::move(action)] {
    first();
    then();
  };
}

void RecordingFinishScreenServices::PingStoryLevelBeaten(const std::string& uuid, bool isBeatenPreviously) {
  journal.push_back("PingStoryLevelBeaten " + uuid + (isBeatenPreviously ? " again" : " first"));
}

void RecordingFinishScreenServices::SetNextLevels(const Levels& levels) {
  std::string line = "SetNextLevels";
  for (const std::shared_ptr<BaseMetaData>& level : levels) line += " " + (level ? level->uuid : std::string("?"));
  journal.push_back(line);
  // The qualified call reaches the base implementation directly; a plain call would come back to
  // this override and recurse.
  if (forwardNextLevels) FinishScreenServices::SetNextLevels(levels);
}

// Matching is by prefix, so "SetLeaderboardDocking" also counts the
// "SetLeaderboardDockingButtonActive" lines; a trailing space in the prefix keeps them apart.
int RecordingFinishScreenServices::Count(const std::string& prefix) const {
  return static_cast<int>(std::count_if(journal.begin(), journal.end(),
                                        [&prefix](const std::string& line) { return line.starts_with(prefix); }));
}

}  // namespace TambleEngine::GraphicalInterface
