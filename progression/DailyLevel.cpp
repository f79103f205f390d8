/*
 * Builds a level around a record and a completed flag. For campaign levels the flag starts from
 * the beaten levels, looked up once by uuid at construction; a later win shows only through
 * SetCompleted or MarkCompleted, and nothing lowers the flag again.
 */
#include "progression/DailyLevel.h"

#include <stdexcept>

#include "foundation/ErrorExceptionInterface.h"
#include "progression/DailyLevelServices.h"

namespace TambleEngine {
namespace {

using ErrorHandler::ErrorExceptionInterface;

// The record, or an empty campaign record after the fatal report.
std::shared_ptr<BaseMetaData> Checked(std::shared_ptr<BaseMetaData> metaData) {
  if (metaData) return metaData;
  ErrorExceptionInterface::DoException(std::runtime_error(DailyLevel::emptyDataText), true);
  return std::make_shared<CampaignLevelData>();
}

bool Beaten(const std::shared_ptr<CampaignLevelData>& data) {
  return data && DailyLevelServices::Current().GetBeatenLevel(data->uuid).has_value();
}

}  // namespace

DailyLevel::DailyLevel(std::shared_ptr<BaseMetaData> metaData, bool completed)
    : metaData_(Checked(std::move(metaData))), completed_(completed) {}

void DailyLevel::SetCompleted(int) { completed_ = true; }

// The base is built first, from copies of the pointer, so the move into the member must come last.
DailyLevelCampaign::DailyLevelCampaign(std::shared_ptr<CampaignLevelData> campaignLevelData)
    : DailyLevel(campaignLevelData, Beaten(campaignLevelData)), campaignLevelData_(std::move(campaignLevelData)) {}

}  // namespace TambleEngine
