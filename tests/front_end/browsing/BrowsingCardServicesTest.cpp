// The level cards' online facts: only an online level record can be made
// for an older app version.
#include <gtest/gtest.h>

#include "front_end/browsing/BrowsingCardServices.h"
#include "shell/pages/LevelMetaData.h"

namespace {

using TambleEngine::GraphicalInterface::BrowsingCardServices;

struct StoryRecord final : TambleEngine::BaseMetaData {
  void FetchThumbnail(ThumbnailCallback, bool) override {}
  void FetchAvatarSprite(AvatarCallback) override {}
};

TEST(BrowsingCardServicesTest, OnlyOnlineRecordsCanBeOld) {
  const BrowsingCardServices services;
  EXPECT_FALSE(services.IsOldAppVersion(StoryRecord()));
  TambleEngine::LevelMetaData online;
  online.appVersion = "";
  EXPECT_TRUE(services.IsOldAppVersion(online));
  online.appVersion = "999.0.0";
  EXPECT_FALSE(services.IsOldAppVersion(online));
}

}  // namespace
