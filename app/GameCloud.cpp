#include "app/GameCloud.h"

#include <memory>
#include <string>
#include <vector>

#include "app/LevelThumbnail.h"
#include "cloud_functions/AchievementProgressFunctions.h"
#include "cloud_functions/CampaignRewardRule.h"
#include "cloud_functions/CatalogCopy.h"
#include "cloud_functions/ChapterRewardRule.h"
#include "cloud_functions/ContestFunctions.h"
#include "cloud_functions/DailyRewardRule.h"
#include "cloud_functions/ItemFunctions.h"
#include "cloud_functions/LevelFunctions.h"
#include "cloud_functions/LevelListFunctions.h"
#include "cloud_functions/LevelRewardRule.h"
#include "cloud_functions/PlaySessions.h"
#include "cloud_functions/QueueFunctions.h"
#include "cloud_functions/RankRule.h"
#include "cloud_functions/ReportFunctions.h"
#include "cloud_functions/ScoreFunctions.h"
#include "cloud_functions/ShippedContent.h"
#include "cloud_functions/UserFunctions.h"
#include "cloud_functions/UserValueFunctions.h"
#include "cloud_functions/VoteRewardRule.h"
#include "online/SharedLevelFile.h"
#include "progression/StoryMode/ShippedStoryLevels.h"

namespace TambleApp {

std::shared_ptr<CloudFunctions::FunctionRegistry> GameCloudFunctions() {
  // The cloud holds the shipped catalog as its copy and decides from it.
  auto functions = std::make_shared<CloudFunctions::FunctionRegistry>();
  auto catalog = std::make_shared<CloudFunctions::CatalogCopy>();
  CloudFunctions::UserFunctions::Register(*functions, catalog);
  CloudFunctions::LevelFunctions::Register(*functions, &TambleEngine::Network::SharedLevelFile::CheckDocument);
  // Purchases and grants, decided by the cloud from its catalog copy; the
  // reward of winning another player's published level is one of the causes.
  auto causes = CloudFunctions::ItemFunctions::RewardCauses::Standard();
  CloudFunctions::LevelRewardRule::AddCause(*causes);
  CloudFunctions::ChapterRewardRule::AddCause(*causes);
  CloudFunctions::VoteRewardRule::AddCause(*causes);
  CloudFunctions::DailyRewardRule::AddCause(*causes);
  CloudFunctions::CampaignRewardRule::AddCause(*causes);
  CloudFunctions::RankRule::AddCause(*causes);
  CloudFunctions::ItemFunctions::Register(*functions, catalog, causes);
  CloudFunctions::ItemFunctions::RegisterCounts(*functions);
  CloudFunctions::LevelListFunctions::Register(*functions, catalog);
  CloudFunctions::ReportFunctions::Register(*functions);
  CloudFunctions::ScoreFunctions::Register(*functions);
  // The plays a win's grants, experience and scores are honoured against.
  CloudFunctions::PlaySessions::Register(*functions, catalog);
  CloudFunctions::ContestFunctions::Register(*functions, catalog);
  CloudFunctions::AchievementProgressFunctions::Register(*functions, catalog);
  // Where a cloud's access rules cannot judge a client's writes, the
  // client sends them through these, held to the same rules.
  CloudFunctions::QueueFunctions::Register(*functions);
  CloudFunctions::UserValueFunctions::Register(*functions);
  return functions;
}

void PrepareGameCloud(Platform::Cloud::Local::LocalCloudServer& server, const std::filesystem::path& assets) {
  // Declared at once: a damaged database shows here, where the caller can set it aside.
  CloudFunctions::LevelFunctions::DeclareTables(server);
  CloudFunctions::ReportFunctions::DeclareTables(server);
  CloudFunctions::ScoreFunctions::DeclareTables(server);
  CloudFunctions::PlaySessions::DeclareTables(server);
  CloudFunctions::ContestFunctions::DeclareTables(server);
  CloudFunctions::VoteRewardRule::DeclareTables(server);
  // Publishing draws a thumbnail of every story level and writes a dozen
  // files, each synced to the disk: queued for the cloud thread rather than
  // waited for, it goes on while the game opens its window. The cloud serves
  // its requests in order, so every request made after this one sees it all.
  auto story =
      std::make_shared<TambleEngine::Progression::ShippedStory>(TambleEngine::Progression::ShippedStoryLevels(assets));
  server.Post([&server, assets, story] {
    CloudFunctions::ShippedContent::PublishContestPictures(server, assets / "events");
    std::vector<CloudFunctions::ShippedContent::StoryLevel> storyLevels;
    for (const auto& level : story->levels)
      storyLevels.push_back({level.uuid, level.name, level.type, level.file, LevelThumbnailJpeg(level.json)});
    CloudFunctions::ShippedContent::PublishStoryLevels(server, story->creator, storyLevels);
  });
}

}  // namespace TambleApp
