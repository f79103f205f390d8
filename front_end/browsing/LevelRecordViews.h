// The views that the cards read of the online layer's level records and
// the daily levels: each holds its record and answers from it live.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "progression/DailyLevel.h"
#include "shell/pages/BaseMetaData.h"
#include "widgets/FrontEndShelfViews.h"

namespace TambleEngine::GraphicalInterface {

class LevelRecordView final : public LevelMetaDataView {
public:
  explicit LevelRecordView(std::shared_ptr<BaseMetaData> shown) : record(std::move(shown)) {}
  const std::string& GetName() const override { return record->name; }
  std::shared_ptr<BaseMetaData> Record() const override { return record; }

private:
  std::shared_ptr<BaseMetaData> record;
};

class DailyLevelRecordView final : public DailyLevelView {
public:
  explicit DailyLevelRecordView(std::shared_ptr<DailyLevel> shown)
      : level(std::move(shown)), metaData(std::make_shared<LevelRecordView>(level->MetaData())) {}
  std::shared_ptr<const LevelMetaDataView> MetaData() const override { return metaData; }
  bool Completed() const override { return level->Completed(); }
  const std::shared_ptr<DailyLevel>& Level() const { return level; }

private:
  std::shared_ptr<DailyLevel> level;
  std::shared_ptr<const LevelMetaDataView> metaData;
};

}  // namespace TambleEngine::GraphicalInterface
