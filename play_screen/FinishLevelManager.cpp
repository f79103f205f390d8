#include "play_screen/FinishLevelManager.h"

#include <algorithm>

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
  const bool all = nrCollectables >= maxNrCollectables;
  const bool half = 2 * nrCollectables >= maxNrCollectables;
  const std::array<bool, 3> earned = {isBeaten, isBeaten && half, isBeaten && all};
  for (std::size_t i = 0; i < stars.size(); ++i) {
    stars[i].isCompletedThisRun = earned[i];
    stars[i].completionState = earned[i] ? CompletionState::NEWLYCOMPLETED : CompletionState::NOTCOMPLETED;
  }
  nrNewStars = StarCount();
  allStarsCompleted = nrNewStars == static_cast<int>(stars.size());
  canBePublished = isBeaten && sessionType == SessionType::EDITOR && all;
  if (metaData) creatorName = metaData->creatorUsername;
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
