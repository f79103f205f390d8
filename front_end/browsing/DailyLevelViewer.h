// The level viewer of one daily level: shown with the group's levels, its
// completed look, and play runs the day's levels in the group's play order
// from the shown one: each once while some level is still open, round and
// round once all are completed. Play reports back to the level browser,
// or to the home tab when it was opened from there. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "foundation/TypeName.h"
#include "front_end/browsing/ProjectViewerTab.h"
#include "progression/DailyLevel.h"
#include "progression/DailyLevelGroup.h"

namespace TambleEngine::GraphicalInterface {

class DailyLevelViewer : public ProjectViewerTab {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::DailyLevelViewer>();
  static constexpr const char* invalidMethodText = ": Invalid method to use for this object.";
  using Levels = std::vector<DailyLevelGroup::LevelPtr>;

  void Set(const DailyLevelGroup::LevelPtr& level, const Levels& group, bool useReportButton);
  // Refused: a daily level is shown only with its group.
  void Set(MetaDataPtr level, bool useReportButton) override;
  void HandleBeatenGraphics() override;
  void PlayCurrentLevel() override;
  void HandleLevelsToPlay() override;
  void UnpublishCurrentProject() override {}

  const BaseMetaData::List& LevelsToPlay() const { return levelsToPlay; }
  const DailyLevelGroup::LevelPtr& ShownLevel() const { return dailyLevel; }
  // Where play went: the queue and whether it repeats (tests install their own).
  std::function<void(const BaseMetaData::List&, std::shared_ptr<ReportCallback>, bool keep)> playLevels;

protected:
  void OnEnter() override;

private:
  DailyLevelGroup::LevelPtr dailyLevel;
  Levels dailyLevelList;
  BaseMetaData::List levelsToPlay;
};

}  // namespace TambleEngine::GraphicalInterface
