// The game's cloud ships a thumbnail beside every story level, drawn from
// the level as a player's publish draws one, so a story viewer finds the
// picture it asks for instead of logging a failed download.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameCloud.h"
#include "app/LevelThumbnail.h"
#include "cloud_functions/LevelFunctions.h"
#include "online/RetrieverPictures.h"
#include "online/ThumbnailRetriever.h"
#include "online/support/EngineLogCapture.h"
#include "online/support/OnlineCloudFixture.h"
#include "platform/cloud/local/Caller.h"
#include "platform/cloud/local/LocalCloudServer.h"
#include "platform/device/JpegCodec.h"
#include "platform/engine/AtomicFile.h"
#include "platform/render/support/RenderTestSupport.h"
#include "platform/render/Texture2D.h"
#include "progression/StoryMode/ShippedStoryLevels.h"
#include "shell/pages/LevelMetaData.h"
#include "shell/utility/UtilityCoroutine.h"

namespace AppTest {
namespace {

using TambleEngine::LevelMetaData;
using TambleEngine::Network::ThumbnailRetriever;
using Texture = std::shared_ptr<Platform::Render::Texture2D>;

const std::filesystem::path assets = std::filesystem::path(TAMBLE_SOURCE_DIR) / "assets";

// Joins the two ends of a thumbnail's way: Stored reads the object straight from the cloud's
// storage, while LevelMetaData fetches it as a signed-in viewer through RetrieverPictures. The
// picture source and the retriever's state are static, so they are reset around each test.
class StoryThumbnailsTest : public TestSupport::OnlineCloudFixture {
protected:
  void SetUp() override {
    OnlineCloudFixture::SetUp();
    RenderTest::Context();  // decoded pictures are textures
    TambleEngine::GraphicalInterface::Utility::ResetForTests();
    ThumbnailRetriever::ResetForTests();
    TambleEngine::GraphicalInterface::Utility::TryInitialize();
    LevelMetaData::SetPictureSource(std::make_shared<TambleEngine::Network::RetrieverPictures>());
    story = TambleEngine::Progression::ShippedStoryLevels(assets);
    // An empty story would let the loop over its levels pass without checking anything.
    ASSERT_FALSE(story.levels.empty());
  }
  void TearDown() override {
    LevelMetaData::SetPictureSource(nullptr);
    OnlineCloudFixture::TearDown();
    TambleEngine::GraphicalInterface::Utility::ResetForTests();
    ThumbnailRetriever::ResetForTests();
  }
  // Reads an object with the cloud's own rights, or gives nullopt if it cannot be fetched. Each
  // call writes to the same file, so the result of the fetch is tested before reading; otherwise
  // the picture of an earlier key could be returned.
  std::optional<std::string> Stored(const std::string& key) {
    const auto file = cloud.DataFolder("objects") / "fetched.jpg";
    std::filesystem::create_directories(file.parent_path());
    bool ok = false;
    cloud.server->RunOnCloudThread(
        [&] { ok = cloud.server->Objects().GetToFile(Platform::Cloud::Local::Caller::Cloud(), key, file).Ok(); });
    if (!ok) return std::nullopt;
    return Platform::Engine::AtomicFile::Read(file);
  }

  TambleEngine::Progression::ShippedStory story;
};

TEST_F(StoryThumbnailsTest, EveryStoryLevelHasItsOwnDrawnThumbnailAndAViewerFetchesItWithoutAnError) {
  // Stores the story's thumbnails, so it has to run before the first lookup.
  TambleApp::PrepareGameCloud(*cloud.server, assets);
  SignIn("ann");
  TestSupport::EngineLogCapture log;
  std::vector<Texture> got;
  // Keeps the records alive beyond the loop, as their fetches may finish only in the frames that
  // follow.
  std::vector<std::shared_ptr<LevelMetaData>> records;
  for (const auto& level : story.levels) {
    const auto key = CloudFunctions::LevelFunctions::ThumbnailKeyOf(level.uuid);
    ASSERT_TRUE(key) << level.uuid;
    const auto bytes = Stored(*key);
    ASSERT_TRUE(bytes) << "no thumbnail beside " << level.uuid;
    // Compares the encoded bytes, so drawing and JPEG encoding must give the same output each time
    // for the same level.
    EXPECT_EQ(*bytes, TambleApp::LevelThumbnailJpeg(level.json)) << "drawn from the level itself";
    const auto decoded =
        Platform::Device::JpegCodec::Decode(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, TambleApp::levelThumbnailWidth);
    EXPECT_EQ(decoded->height, TambleApp::levelThumbnailHeight);
    auto record = std::make_shared<LevelMetaData>();
    record->uuid = level.uuid;
    record->creatorID = story.creator;
    records.push_back(record);
    // A failure is recorded as a null texture. It still counts towards the size the wait looks at,
    // so the wait ends early and the null is caught by the assertion on each texture.
    record->FetchThumbnail([&](Texture texture, bool ok) { got.push_back(ok ? texture : nullptr); }, false);
  }
  // Bounded at 300 rounds, so a fetch that never answers becomes a size mismatch below and not a
  // hang.
  for (int i = 0; i < 300 && got.size() < records.size(); ++i) {
    Settle();
    Frames(1, 1.0 / 60.0);
  }
  ASSERT_EQ(got.size(), records.size());
  for (const auto& texture : got) {
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Width(), TambleApp::levelThumbnailWidth);
  }
  // A picture could arrive after a failed first try; the log shows that no such failure was met on
  // the way.
  EXPECT_FALSE(log.Contains("Failed fetching thumbnail")) << log.All();
  EXPECT_FALSE(log.Contains("Failed downloading thumbnail")) << log.All();
}

// The boxes are 2 wide at x = -5, 0 and 5, so together they span -6 to 6. Over those 12 units the
// sample at 0.08 falls near x = -5, 0.92 near 5, and 0.3 near -2.4, in the gap between -4 and -1.
// Counting the fourth object at y = 50 would shrink the boxes and move them off these points.
TEST(LevelThumbnailTest, PlatformsMovingAndScriptedPiecesAreDrawnInTheirColoursOnPaper) {
  const auto document = nlohmann::json::parse(R"({"resourceDict": {"Scene": [{"instances": [
      {"gameObject": {"position": {"x": -5, "y": 0}, "tambleLocalBoundSize": {"x": 2, "y": 2}}},
      {"gameObject": {"position": {"x": 0, "y": 0}, "tambleLocalBoundSize": {"x": 2, "y": 2}, "isStatic": false}},
      {"gameObject": {"position": {"x": 5, "y": 0}, "tambleLocalBoundSize": {"x": 2, "y": 2}, "scriptLayers": [1]}},
      {"gameObject": {"position": {"x": 0, "y": 50, "z": -10}}}]}]}})");
  const auto pixels = TambleApp::DrawLevelThumbnail(document);
  ASSERT_EQ(pixels.size(), static_cast<std::size_t>(TambleApp::levelThumbnailWidth) * TambleApp::levelThumbnailHeight);
  // Turns fractions of the picture into an index, row * width + column. The row is cut to a whole
  // number before it is multiplied, or the column would shift. Both fractions must stay below 1:
  // fx = 1 would read the start of the next row.
  const auto at = [&](float fx, float fy) {
    return pixels[static_cast<std::size_t>(fy * TambleApp::levelThumbnailHeight) * TambleApp::levelThumbnailWidth +
                  static_cast<std::size_t>(fx * TambleApp::levelThumbnailWidth)];
  };
  // The camera far behind is left out, so the three boxes fill the width in one row.
  EXPECT_EQ(at(0.5f, 0.5f).r, 214) << "moving: red";
  EXPECT_EQ(at(0.08f, 0.5f).g, 140) << "static: green";
  EXPECT_EQ(at(0.92f, 0.5f).r, 232) << "scripted: gold";
  EXPECT_EQ(at(0.3f, 0.52f).r, 246) << "paper between";
  // The top level is an array here, so there is no resourceDict to look up; the drawing must still
  // return a full-sized picture.
  EXPECT_EQ(TambleApp::DrawLevelThumbnail(nlohmann::json::parse("[1, 2]")).size(), pixels.size())
      << "a document of another shape gives blank paper";
}

}  // namespace
}  // namespace AppTest
