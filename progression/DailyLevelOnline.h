// One of today's online daily levels. Completing it reports the level to
// the cloud, which keeps the day's record; the reply's record is taken.
#pragma once

#include <memory>

#include "progression/DailyLevel.h"
#include "shell/pages/LevelMetaData.h"

namespace TambleEngine {

class DailyLevelManager;

class DailyLevelOnline : public DailyLevel {
public:
  // The manager outlives its levels (both live for the run).
  DailyLevelOnline(std::shared_ptr<LevelMetaData> levelMetaData, bool completed, DailyLevelManager* manager);

  void SetCompleted(int totalCompletedInSet) override;
  // The cloud's record says the level is completed.
  void TakeCompleted() { MarkCompleted(); }

  const std::shared_ptr<LevelMetaData>& LevelData() const { return levelMetaData_; }

private:
  std::shared_ptr<LevelMetaData> levelMetaData_;
  DailyLevelManager* manager_;
};

}  // namespace TambleEngine
