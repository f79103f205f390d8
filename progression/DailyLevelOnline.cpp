#include "progression/DailyLevelOnline.h"

#include "progression/DailyLevelManager.h"

namespace TambleEngine {

DailyLevelOnline::DailyLevelOnline(std::shared_ptr<LevelMetaData> levelMetaData, bool completed,
                                   DailyLevelManager* manager)
    : DailyLevel(levelMetaData, completed), levelMetaData_(std::move(levelMetaData)), manager_(manager) {}

void DailyLevelOnline::SetCompleted(int totalCompletedInSet) {
  // A replay of a completed level counts nothing and tells the cloud nothing.
  if (Completed()) return;
  // Whatever the set's size, the completion of its last open level beats it.
  if (manager_ && totalCompletedInSet + 1 == static_cast<int>(manager_->GetAllDailyLevels(false).size()))
    manager_->CompleteSet();
  MarkCompleted();
  if (manager_) manager_->ReportCompleted(*this);
}

}  // namespace TambleEngine
