// The toast record of a rank-experience change: the rank information as
// the title, the bar filled to the progress within the rank and the rank
// number as the progress text.
#pragma once

#include <string>

#include "shell/widget_bases/BaseNotification.h"

namespace TambleEngine::GraphicalInterface {

class ExpChangedNotification final : public BaseNotification {
public:
  ExpChangedNotification(int rank, float progressInRank, std::string info, NotificationType type)
      : BaseNotification(type), currentRank(rank), rankProgress(progressInRank), rankInfo(std::move(info)) {}

  int CurrentRank() const { return currentRank; }
  float RankProgress() const { return rankProgress; }
  const std::string& RankInfo() const { return rankInfo; }

  // Nothing without a toast graphic.
  void UpdateGraphics() override;

private:
  int currentRank;
  float rankProgress;
  std::string rankInfo;
};

}  // namespace TambleEngine::GraphicalInterface
