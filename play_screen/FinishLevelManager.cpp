#include "play_screen/FinishLevelManager.h"

#include <algorithm>
#include <cmath>

#include "foundation/Debug.h"
#include "foundation/Diagnostics.h"
#include "foundation/OnlineServices.h"
#include "level/GameSession.h"
#include "level/Project.h"

namespace TambleEngine::GraphicalInterface {

using FinishData = FinishLevelManager::FinishData;

FinishData::FinishData(const Play::Player::GameSession& session, SessionType initialSessionType,
                       std::shared_ptr<BaseMetaData> initialMetaData, std::shared_ptr<LevelReward> initialLevelReward,
                       std::string initialLevelName, bool initialDidMovePlayerToGoal, int initialNrFailedRuns)
    : levelName(std::move(initialLevelName)),
      nrFailedRuns(initialNrFailedRuns),
      didMovePlayerToGoal(initialDidMovePlayerToGoal),
      sessionType(initialSessionType),
      levelReward(std::move(initialLevelReward)),
      metaData(std::move(initialMetaData)) {
  nrDeaths = session.GetGameOverCount();
  nrCollectables = session.GetCollectedValue();
  maxNrCollectables = std::max(0, session.GetMaxAmountCollectables());
  playTime = Diagnostics::GetStopwatchTime(gameplayStopwatch, false);
  isBeaten = session.IsVictoryGameOver();
  const bool hasCollectables = maxNrCollectables >= 1;
  const std::array<bool, 3> earned = StarConditions(isBeaten, nrCollectables, maxNrCollectables);
  for (std::size_t i = 0; i < stars.size(); ++i) {
    stars[i].isCompletedThisRun = earned[i];
    stars[i].completionState = isBeaten && earned[i] ? CompletionState::NEWLYCOMPLETED : CompletionState::NOTCOMPLETED;
  }
  nrNewStars = static_cast<int>(std::count_if(stars.begin(), stars.end(), [](const Star& star) {
    return star.completionState == CompletionState::NEWLYCOMPLETED;
  }));
  allStarsCompleted = StarCount() >= static_cast<int>(stars.size());
  const int collectableValue = hasCollectables ? nrCollectables / maxNrCollectables : 0;
  score = CalculateScore(StarCount(), nrDeaths, collectableValue, playTime);
  canBePublished = isBeaten && sessionType == SessionType::EDITOR && earned[2];
  if (metaData) creatorName = metaData->creatorUsername;
}

std::array<bool, 3> FinishLevelManager::StarConditions(bool isBeaten, int nrCollectables, int maxNrCollectables) {
  // Stars 2 and 3 need no win: they only say how much was gathered. The all
  // star is an integer quotient, so 9 of 10 is not all.
  if (maxNrCollectables < 1) return {isBeaten, true, true};
  return {isBeaten, static_cast<float>(nrCollectables) / static_cast<float>(maxNrCollectables) >= 0.5F,
          nrCollectables / maxNrCollectables == 1};
}

int FinishLevelManager::CalculateScore(int nrStars, int nrDeaths, int collectableValue, float playTime) {
  const int deathTerm = std::max(0, DEATHBONUS - DEATHPENALTY * nrDeaths);
  // A run of no time (or a stopwatch that never ran) would score infinitely.
  const float time = std::max(playTime, minScoredPlayTime);
  const int timeTerm = static_cast<int>((1.0F / std::sqrt(time)) * static_cast<float>(TIMEFACTOR));
  float starFactor = 0;
  for (const float factor : perStarIncreaseFactor) starFactor += factor;
  const auto total = static_cast<float>(deathTerm + COLLECTABLEBONUS * collectableValue + timeTerm);
  return static_cast<int>((starFactor * static_cast<float>(nrStars)) * total);
}

int FinishData::StarCount() const {
  return static_cast<int>(
      std::count_if(stars.begin(), stars.end(), [](const Star& star) { return star.isCompletedThisRun; }));
}

nlohmann::ordered_json FinishData::AnalyticsProperties(const Play::Project* currentLevel) const {
  nlohmann::ordered_json properties;
  properties["stage"] = sessionType == SessionType::CAMPAIGN ? "Campaign" : "Level Browser";
  properties["level_name"] = levelName;
  properties["level_name_backend"] = currentLevel ? currentLevel->GetReferenceName() : std::string();
  properties["end_type"] = isBeaten ? "Victory" : "Exit";
  properties["progress"] = static_cast<float>(nrCollectables) / static_cast<float>(std::max(maxNrCollectables, 1));
  properties["failure_num"] = nrFailedRuns;
  properties["duration"] = Diagnostics::GetStopwatchTime(gameplayStopwatch, false);
  properties["stars_num"] = StarCount();
  return properties;
}

void FinishData::SendAnalytics(const std::string& eventName, const Play::Project* currentLevel) const {
  const nlohmann::ordered_json properties = AnalyticsProperties(currentLevel);
  Debug::Log("FinishData: " + eventName + " " + properties.dump());
  OnlineServices::Current().CustomEvent(eventName, properties);
}

}  // namespace TambleEngine::GraphicalInterface
