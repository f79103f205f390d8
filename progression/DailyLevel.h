// One level of a daily-level group: its record and whether the player has
// completed it today, and the built-in campaign kind of the introduction
// group. A level is never made without a record.
#pragma once

#include <memory>

#include "shell/pages/BaseMetaData.h"
#include "shell/pages/CampaignLevelData.h"

namespace TambleEngine {

class DailyLevel {
public:
  static constexpr const char* emptyDataText = "Tried creating a daily level from empty data. Quitting application...";

  // A missing record is a fatal error (quitting); the level then holds an empty record.
  explicit DailyLevel(std::shared_ptr<BaseMetaData> metaData, bool completed = false);
  virtual ~DailyLevel() = default;

  // Called with the number of the group's levels completed before this call.
  virtual void SetCompleted(int totalCompletedInSet);

  const std::shared_ptr<BaseMetaData>& MetaData() const { return metaData_; }
  bool Completed() const { return completed_; }

protected:
  void MarkCompleted() { completed_ = true; }

private:
  std::shared_ptr<BaseMetaData> metaData_;
  bool completed_ = false;
};

// A built-in campaign level: completed when the player has beaten it.
class DailyLevelCampaign : public DailyLevel {
public:
  explicit DailyLevelCampaign(std::shared_ptr<CampaignLevelData> campaignLevelData);

  const std::shared_ptr<CampaignLevelData>& CampaignData() const { return campaignLevelData_; }

private:
  std::shared_ptr<CampaignLevelData> campaignLevelData_;
};

}  // namespace TambleEngine
