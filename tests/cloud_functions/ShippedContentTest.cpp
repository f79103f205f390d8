// What the embedded cloud serves from the shipped files: the contests'
// pictures as public objects and the story levels, published once and
// found by the story list alone.
#include "cloud_functions/ShippedContent.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <nlohmann/json.hpp>

#include "cloud_functions/LevelFunctions.h"
#include "cloud_functions/LevelListFunctions.h"
#include "platform/cloud/support/LocalCloudFixture.h"

namespace {

using CloudFunctions::LevelFunctions;
using namespace CloudFunctions::ShippedContent;
using Json = nlohmann::json;
using TestSupport::N;
using TestSupport::S;

// Bob is the reader in these tests and owns none of the content, so what he can fetch or list is
// what another player sees.
class ShippedContentTest : public TestSupport::LocalCloudFixture {
protected:
  // The publishing helpers are called directly on the server; only the level list goes through a
  // registered function. Its table is declared before a test seeds or publishes rows.
  void SetUp() override {
    LocalCloudFixture::SetUp();
    LevelFunctions::DeclareTables(*server);
    auto registry = std::make_shared<CloudFunctions::FunctionRegistry>();
    CloudFunctions::LevelListFunctions::Register(*registry);
    server->SetFunctionHost(registry);
  }
  // Gives nullopt when the fetch fails, whether the object is missing or refused, and the file's
  // bytes otherwise. The calls share one target file, so the content is read into memory before
  // the next download.
  std::optional<std::string> Download(const std::string& key) {
    const auto file = DataFolder("bob") / "download.bin";
    const auto answer = Await<Platform::Cloud::StorageService::ObjectInfo>(
        [&](auto reply) { bob->Storage().GetToFile("", key, file, reply); });
    if (!answer.Ok()) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // Asks as Bob for classic levels with the story flag on or off. Json::parse throws on a payload
  // that isn't JSON, which fails the test at that point.
  Json List(bool storyMode) {
    const auto answer = Await<Platform::Cloud::FunctionService::Response>([&](auto reply) {
      bob->Functions().Invoke(
          {"GetLevelList_JS", "PROD",
           Json{{"storymode", storyMode}, {"eventID", 0}, {"where", {{"type", "Platform_CLASSIC"}}}}.dump()},
          reply);
    });
    EXPECT_TRUE(answer.Ok());
    return Json::parse(answer.value->payload);
  }
};

TEST_F(ShippedContentTest, ContestPicturesArePublicAtTheirGraphicsPaths) {
  // The source folder lies beside the cloud's own folder, so a picture can be downloaded only if
  // publishing took it over. The path below it becomes the key: 11/Banner.png is served as
  // Events/11/Banner.png.
  const auto folder = CloudFolder().parent_path() / "events";
  std::filesystem::create_directories(folder / "11");
  std::ofstream(folder / "11" / "Banner.png", std::ios::binary) << "banner bytes";
  std::ofstream(folder / "11" / "notes.txt") << "not served";
  PublishContestPictures(*server, folder);
  EXPECT_EQ(Download("Events/11/Banner.png"), "banner bytes") << "another player reads it";
  EXPECT_FALSE(Download("Events/11/notes.txt"));
  // No check follows: the point is that a folder that isn't there doesn't throw.
  PublishContestPictures(*server, folder / "missing");
}

TEST_F(ShippedContentTest, StoryLevelsArePublishedOnceAndOnlyTheStoryListShowsThem) {
  // The last field is the thumbnail, empty for both levels at first, and an empty one creates no
  // object.
  std::vector<StoryLevel> levels{{"levels/tamble-story/A.lvl", "Meadow Walk", "Platform_CLASSIC", "level A", ""},
                                 {"levels/tamble-story/B.lvl", "Meadow Hop", "Platform_CLASSIC", "level B", ""}};
  // A player's level of the same type, without the storymode attribute, gives the story list
  // something to leave out.
  SeedItem(LevelFunctions::levelsTable, {{"uuid", S("levels/x/Other.lvl")},
                                         {"creator_id", S("x")},
                                         {"type", S("Platform_CLASSIC")},
                                         {"published", N(1)},
                                         {"creation_date", S("2026-01-01T00:00:00.000Z")}});
  PublishStoryLevels(*server, "tamble-story", levels);
  // Stands for a story level that was published earlier and played since: its row now holds 7
  // plays, which the second publish must not reset.
  SeedItem(LevelFunctions::levelsTable, {{"uuid", S("levels/tamble-story/A.lvl")},
                                         {"creator_id", S("tamble-story")},
                                         {"type", S("Platform_CLASSIC")},
                                         {"plays", N(7)},
                                         {"storymode", N(1)},
                                         {"published", N(1)},
                                         {"creation_date", S("2026-01-01T00:00:00.000Z")}});
  // A cloud that listed the story before thumbnails shipped gets them on the next start.
  levels[0].thumbnail = "thumbnail A";
  // The same two levels again, now with a picture for A. The missing thumbnail is added although A
  // is already listed.
  PublishStoryLevels(*server, "tamble-story", levels);
  EXPECT_EQ(Download("thumbnails/tamble-story/A.jpg"), "thumbnail A") << "public, where the viewers fetch it";
  EXPECT_FALSE(Download("thumbnails/tamble-story/B.jpg")) << "no picture, no object";
  const Json story = List(true);
  ASSERT_EQ(story.size(), 2u);
  // A set, because the order of the list isn't part of this test.
  std::set<std::string> keys;
  for (const auto& row : story) keys.insert(row["uuid"].get<std::string>());
  EXPECT_EQ(keys, (std::set<std::string>{"levels/tamble-story/A.lvl", "levels/tamble-story/B.lvl"}));
  for (const auto& row : story)
    if (row["uuid"] == "levels/tamble-story/A.lvl") {
      // The count is stored as a number, but the list answers it as text.
      EXPECT_EQ(row["plays"], "7") << "a listed level keeps its counts";
    }
  // With the flag off all three rows come back, the two story levels included. The flag narrows
  // the list to the story and doesn't hide the story from the other one.
  EXPECT_EQ(List(false).size(), 3u);
  EXPECT_EQ(Download("levels/tamble-story/B.lvl"), "level B");
  // B is checked because its row was written by publishing alone; A's row was seeded above without
  // an md5.
  const auto row = StoredItem(LevelFunctions::levelsTable, {{"uuid", S("levels/tamble-story/B.lvl")}});
  ASSERT_TRUE(row);
  EXPECT_EQ(row->at("md5"), S("3867A53A66BDC1372E8CAE55E349EFFE")) << "the upper-case MD5 of the file";
}

}  // namespace
