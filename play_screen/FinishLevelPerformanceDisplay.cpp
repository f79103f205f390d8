/*
 * Shows one finished run as texts, star states and a score that counts up. HandlePerformance sets
 * the start state, the star and score steps move it along, and FinishAnimationInstantly jumps to
 * the end whether or not those steps ran. The stars' hasShown flags outlive these calls, so Clear
 * has to run before another run is shown. Widgets whose handle resolves to nothing are skipped.
 */
#include "play_screen/FinishLevelPerformanceDisplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "play_screen/FinishScreenServices.h"

namespace TambleEngine::GraphicalInterface {
namespace {

constexpr const char* on = "On";
constexpr const char* off = "Off";
constexpr const char* ghosted = "Ghosted";
// RewardManager::Play::GetStarCoinWorth.
constexpr int starCoinWorth = 5;

void SetText(const Platform::Engine::Handle<Platform::UI::Label>& label, std::string text) {
  if (Platform::UI::Label* target = label.Get()) target->SetText(std::move(text));
}

}  // namespace

// A non-finite time counts as 0, since lround gives no usable result for it, and a negative one is
// raised to 0. Minutes are not folded into hours: 3661 s gives "61:01".
std::string FinishLevelPerformanceDisplay::FormatPlayTime(float seconds) {
  const long total = std::isfinite(seconds) ? std::max(0L, std::lround(seconds)) : 0L;
  char text[32];
  std::snprintf(text, sizeof text, "%02ld:%02ld", total / 60, total % 60);
  return text;
}

// The tick starts at a fiftieth of the score and grows by one each step, so small scores arrive
// too: 30 starts with tick 0 and gives 0, 1, 3, 6, 10, 15, 21, 28, 30. The body runs before the
// test, so a score of 0 or less still yields the single step 0.
std::vector<int> FinishLevelPerformanceDisplay::ScoreSteps(int score) {
  std::vector<int> steps;
  const int target = std::max(0, score);
  long long current = 0;
  long long tick = target / scoreTickDivisor;
  do {
    current += tick;
    ++tick;
    // The last sum may overshoot the target; the cap makes the final step the exact score.
    steps.push_back(static_cast<int>(std::min<long long>(current, target)));
  } while (current < target);
  return steps;
}

void FinishLevelPerformanceDisplay::HandlePerformance(const FinishData& record, bool showScore) {
  SetText(timeText, FormatPlayTime(record.playTime));
  SetText(nrCollectableText, std::to_string(record.nrCollectables) + " / " + std::to_string(record.maxNrCollectables));
  SetText(nrDeathText, std::to_string(record.nrDeaths));
  SetStarStartState(record);
  displayScore = showScore;
  if (ShowObject* score = scoreShow.Get()) {
    score->SetDisplayKey("", false);
    score->SetActive(showScore);
  }
  if (ShowObject* stats = sessionStatsShow.Get()) stats->SetDisplayKey("", false);
  for (const auto& object : scoreShowObjectList) {
    if (ShowObject* shown = object.Get()) shown->SetActive(showScore);
  }
}

void FinishLevelPerformanceDisplay::SetStarStartState(const FinishData& record) {
  for (std::size_t i = 0; i < starObjects.size(); ++i) {
    ShowObject* star = starObjects[i].showObject.Get();
    if (!star) continue;
    // A newly completed star starts "Off" like an unearned one, and HandleStarWithCurrency
    // switches it on later.
    const bool earnedBefore = record.stars[i].completionState == FinishLevelManager::CompletionState::COMPLETED;
    star->SetDisplayKey(earnedBefore ? ghosted : off, false);
  }
}

bool FinishLevelPerformanceDisplay::HandleStarWithCurrency(const FinishData& record, int starIndex, int& currency) {
  if (starIndex < 0 || starIndex >= static_cast<int>(starObjects.size())) return false;
  const FinishData::Star& star = record.stars[static_cast<std::size_t>(starIndex)];
  StarDisplayer& displayer = starObjects[static_cast<std::size_t>(starIndex)];
  if (star.completionState != FinishLevelManager::CompletionState::NEWLYCOMPLETED) return false;
  ShowObject* show = displayer.showObject.Get();
  if (record.totalCoinsGained > 0) {
    // FinishAnimationInstantly comes through here again for stars the sequence has already shown;
    // without the flag their coins would burst twice.
    if (!displayer.hasShown) {
      FinishScreenServices::Current().EmitCoins(show ? show->WorldPosition() : Platform::UI::Vector3{},
                                                record.totalCoinsGained);
    }
    currency += starCoinWorth;
  }
  if (star.isCompletedThisRun && show) {
    show->SetDisplayKey(on, false);
    show->PlayPop();
  }
  displayer.hasShown = true;
  return true;
}

void FinishLevelPerformanceDisplay::SetScoreText(int shown) { SetText(textScore, std::to_string(shown)); }

void FinishLevelPerformanceDisplay::ShowReachedScoreObjects(int shown) {
  for (const auto& object : scoreShowObjectList) {
    ShowObject* target = object.Get();
    if (target && target->scoreThreshold <= shown && target->GetCurrentKey() != on) target->SetDisplayKey(on, true);
  }
}

Platform::Engine::Routine FinishLevelPerformanceDisplay::ShowScoreCo(int score) {
  if (!displayScore) co_return;
  if (Platform::UI::Label* label = textScore.Get()) label->GetSceneObject().SetActive(true);
  int nextPopThreshold = firstPopThreshold;
  int pops = 0;
  for (const int shown : ScoreSteps(score)) {
    ShowReachedScoreObjects(shown);
    // The threshold rises by 0, 200, 400 and 600 after successive pops, so pops fall due above
    // 200, 200, 400, 800 and 1400, with at most one per step.
    if (shown > nextPopThreshold) {
      if (ShowObject* block = scoreShow.Get()) block->PlayPop();
      nextPopThreshold += firstPopThreshold * pops;
      ++pops;
    }
    SetScoreText(shown);
    co_await Platform::Engine::Seconds(scoreStepTime);
  }
}

void FinishLevelPerformanceDisplay::FinishAnimationInstantly(const FinishData& record) {
  SetStarStartState(record);
  // The count is dropped because the coin line is set by the reward display, not from here.
  int throwAway = 0;
  for (int i = 0; i < static_cast<int>(starObjects.size()); ++i) HandleStarWithCurrency(record, i, throwAway);
  SetScoreText(record.score);
  if (ShowObject* stats = sessionStatsShow.Get()) stats->SetDisplayKey(on, true);
  if (displayScore) {
    if (ShowObject* block = scoreShow.Get()) block->SetDisplayKey(on, true);
    ShowReachedScoreObjects(record.score);
  }
}

void FinishLevelPerformanceDisplay::Clear() {
  for (StarDisplayer& displayer : starObjects) {
    if (ShowObject* star = displayer.showObject.Get()) star->SetDisplayKey(off, false);
    displayer.hasShown = false;
  }
  // ShowReachedScoreObjects passes over objects already "On", so without this reset they would not
  // be switched on again in the next showing.
  for (const auto& object : scoreShowObjectList) {
    if (ShowObject* shown = object.Get()) shown->SetDisplayKey(off, false);
  }
}

}  // namespace TambleEngine::GraphicalInterface
