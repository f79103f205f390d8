// The pictures of level cards on the embedded cloud: one thumbnail download
// however many cards of a level ask, a failed download or an undecodable
// file answered as the record expects, and creator avatars asked in one
// batch per frame, answered from a one-day device cache and the catalog.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "online/AvatarRetriever.h"
#include "online/RetrieverPictures.h"
#include "online/ThumbnailRetriever.h"
#include "online/support/EngineLogCapture.h"
#include "online/support/OnlineCloudFixture.h"
#include "platform/device/JpegCodec.h"
#include "platform/render/support/RenderTestSupport.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Sprite.h"
#include "shell/pages/LevelMetaData.h"
#include "shell/utility/UtilityCoroutine.h"

namespace {

using TambleEngine::LevelMetaData;
using TambleEngine::Network::AvatarRetriever;
using TambleEngine::Network::ThumbnailRetriever;
using TestSupport::S;
using Texture = std::shared_ptr<Platform::Render::Texture2D>;
using Sprite = std::shared_ptr<const Platform::UI::Sprite>;

// The catalog's avatars as sprites: one per avatar key.
class AvatarCatalog final : public TambleEngine::Network::NoUserProgression {
public:
  // Uses find and not the index operator, so asking for an unknown key gives null and does not add
  // an empty entry to the map. The test with the HAT id relies on that null.
  std::shared_ptr<const Platform::UI::Sprite> AvatarSprite(const std::string& key) override {
    const auto found = sprites.find(key);
    return found == sprites.end() ? nullptr : found->second;
  }
  std::map<std::string, Sprite> sprites;
};

class PictureRetrieversTest : public TestSupport::OnlineCloudFixture {
protected:
  // Clears the static state of the retrievers first, then installs the picture source and the
  // catalog, and signs in last, so the first request already finds everything in place.
  void SetUp() override {
    OnlineCloudFixture::SetUp();
    RenderTest::Context();  // decoded pictures are textures
    Reset();
    TambleEngine::GraphicalInterface::Utility::TryInitialize();
    LevelMetaData::SetPictureSource(std::make_shared<TambleEngine::Network::RetrieverPictures>());
    auto avatars = std::make_unique<AvatarCatalog>();
    // Both sprites share one white texture, but they are separate objects. The tests compare
    // pointers, which is enough to tell the cat from the default.
    for (const char* key : {"AVATAR_CAT", AvatarRetriever::defaultAvatar})
      avatars->sprites[key] = Platform::UI::Sprite::Create(key, Platform::Render::Texture2D::White());
    catalog = avatars.get();
    TambleEngine::Network::UserProgression::Install(std::move(avatars));
    SignIn("alice");
  }
  // Removes the installed sources, then closes the cloud, and clears the retrievers last, so that
  // what the shutdown leaves behind in them is dropped too.
  void TearDown() override {
    LevelMetaData::SetPictureSource(nullptr);
    TambleEngine::Network::UserProgression::Install(nullptr);
    OnlineCloudFixture::TearDown();
    Reset();
  }
  // The retrievers and the utility keep their state in statics, which would otherwise carry
  // requests and cached answers from one test into the next.
  static void Reset() {
    TambleEngine::GraphicalInterface::Utility::ResetForTests();
    ThumbnailRetriever::ResetForTests();
    AvatarRetriever::ResetForTests();
  }

  // Frames until the work queue and the cloud are done.
  void Run() {
    // A fixed number of frames rather than a wait for a condition: 200 frames at 1/60 second are
    // about 3.3 seconds of engine time. Settling before each frame lets the frame see the cloud's
    // latest answers, and work started by one frame is served before the next.
    for (int i = 0; i < 200; ++i) {
      Settle();
      Frames(1, 1.0 / 60.0);
    }
    Settle();
  }
  std::shared_ptr<LevelMetaData> Level(const std::string& uuid, const std::string& creator = "bob") {
    auto level = std::make_shared<LevelMetaData>();
    level->uuid = uuid;
    level->md5 = "0123456789ABCDEF0123456789ABCDEF";
    level->creatorID = creator;
    return level;
  }
  // Stores an object as the cloud itself and with public read access, so a player who did not
  // create it can download it.
  void SeedThumbnail(const std::string& key, const std::string& bytes) {
    cloud.server->RunOnCloudThread([&] {
      Platform::Cloud::StorageService::PutObject put;
      put.key = key;
      put.bytes = bytes;
      put.access = Platform::Cloud::StorageService::Access::PublicRead;
      ASSERT_TRUE(cloud.server->Objects().Put(Platform::Cloud::Local::Caller::Cloud(), put).Ok());
    });
  }
  static std::string Jpeg() {
    // An image of 4 by 4 pixels with 4 bytes each makes 64 bytes, all set to 200. It is real JPEG
    // data, so the decoder accepts it, unlike the text used for the broken thumbnail.
    const std::vector<std::uint8_t> rgba(4 * 4 * 4, 200);
    const auto bytes = Platform::Device::JpegCodec::Encode(rgba.data(), rgba.size(), 4, 4, 90);
    return {bytes.begin(), bytes.end()};
  }
  static void WriteCache(const nlohmann::json& entries) {
    // The folder may not exist yet, and an output stream does not create it. Without this line the
    // write would fail without notice.
    std::filesystem::create_directories(std::filesystem::path(AvatarRetriever::cachePath()).parent_path());
    std::ofstream(AvatarRetriever::cachePath(), std::ios::trunc) << entries.dump();
  }
  // Gives the moment that lies age before now, in whole seconds since the clock's epoch, which is
  // the form the cache keeps in cachedDate.
  static long long SecondsAgo(std::chrono::hours age) {
    return std::chrono::duration_cast<std::chrono::seconds>((std::chrono::system_clock::now() - age).time_since_epoch())
        .count();
  }

  AvatarCatalog* catalog = nullptr;
};

TEST_F(PictureRetrieversTest, ThumbnailKeysReplaceEveryLevelsAndEveryLvl) {
  // Replacement goes by substring and not by folder or extension. The levels inside levels2
  // becomes thumbnails, and both endings change, so .lvl.lvl turns into .jpg.jpg.
  EXPECT_EQ(ThumbnailRetriever::RemoteKey("levels/a/levels2.lvl.lvl"), "thumbnails/a/thumbnails2.jpg.jpg");
  const std::string path = ThumbnailRetriever::GetPath("levels/a/b.lvl");
  // Searching backwards from position 0 can match only at the start, so a result of 0 means that
  // the path begins with the folder.
  EXPECT_EQ(path.rfind(ThumbnailRetriever::thumbnailsFolderPath(), 0), 0u);
  EXPECT_EQ(path.find('/', ThumbnailRetriever::thumbnailsFolderPath().size()), std::string::npos)
      << "the key is one file name in the folder";
}

TEST_F(PictureRetrieversTest, CardsOfOneLevelShareOneDownloadAndItsTexture) {
  SeedThumbnail("thumbnails/bob/one.jpg", Jpeg());
  const auto level = Level("levels/bob/one.lvl");
  const auto sameLevel = Level("levels/bob/one.lvl");
  std::vector<Texture> got;
  std::vector<bool> success;
  // Three requests from two records: the second record has the same uuid, and the first one asks
  // twice. Sharing therefore has to go by level and not by record.
  for (const auto& record : {level, sameLevel, level})
    record->FetchThumbnail(
        [&](Texture texture, bool ok) {
          got.push_back(texture);
          success.push_back(ok);
        },
        false);
  // Checked before Run, while the request is still open. Later the count would no longer show
  // whether the three had been joined.
  EXPECT_EQ(ThumbnailRetriever::PendingCount(), 1u) << "one request for the level";
  Run();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(success, (std::vector<bool>{true, true, true}));
  ASSERT_TRUE(got[0]);
  // These compare pointers, so the callers hold the very same texture and not three decoded
  // copies.
  EXPECT_EQ(got[0], got[1]);
  EXPECT_EQ(got[0], got[2]);
  EXPECT_EQ(got[0]->Name(), "Thumbnail(level)");
  EXPECT_EQ(level->thumbnail, got[0]);
  EXPECT_TRUE(std::filesystem::exists(ThumbnailRetriever::GetPath(level->uuid)));

  // Held on the record: answered at once.
  bool again = false;
  level->FetchThumbnail([&](Texture texture, bool ok) { again = ok && texture == got[0]; }, true);
  // There is no Run in between, so the callback must have been called inside FetchThumbnail.
  EXPECT_TRUE(again);
}

// The two failures differ in what the caller is told. A missing file answers with no texture and
// false; a file that arrives but cannot be decoded answers with no texture and true.
TEST_F(PictureRetrieversTest, AMissingOrUndecodableThumbnailIsLoggedAndAnsweredWithNone) {
  TestSupport::EngineLogCapture log;
  SeedThumbnail("thumbnails/bob/broken.jpg", "not a picture");
  const auto missing = Level("levels/bob/missing.lvl");
  const auto broken = Level("levels/bob/broken.lvl");
  // Optionals, because an answer of null and false could not be told from no answer if plain
  // values were used.
  std::optional<std::pair<Texture, bool>> missingAnswer, brokenAnswer;
  missing->FetchThumbnail([&](Texture texture, bool ok) { missingAnswer.emplace(texture, ok); }, false);
  broken->FetchThumbnail([&](Texture texture, bool ok) { brokenAnswer.emplace(texture, ok); }, true);
  Run();
  ASSERT_TRUE(missingAnswer);
  EXPECT_EQ(*missingAnswer, (std::pair<Texture, bool>(nullptr, false)));
  EXPECT_TRUE(log.Contains("Failed downloading thumbnail, probably due to slow network connection."));
  EXPECT_TRUE(log.Contains("LevelMetaData: Failed fetching thumbnail"));
  ASSERT_TRUE(brokenAnswer);
  EXPECT_EQ(*brokenAnswer, (std::pair<Texture, bool>(nullptr, true))) << "a file that does not decode gives none";
  EXPECT_TRUE(log.Contains("Could not load local thumbnail. Error: "));
  EXPECT_EQ(ThumbnailRetriever::PendingCount(), 0u);
}

TEST_F(PictureRetrieversTest, ARecordGoneBeforeItsThumbnailArrivesStillAnswersItsCaller) {
  SeedThumbnail("thumbnails/bob/one.jpg", Jpeg());
  bool answered = false;
  {
    // The test's only reference to the record ends with this block, before the frames that deliver
    // the picture. The callback therefore cannot depend on the caller keeping the record alive.
    auto level = Level("levels/bob/one.lvl");
    level->FetchThumbnail([&](Texture texture, bool ok) { answered = ok && texture; }, false);
  }
  Run();
  EXPECT_TRUE(answered);
}

TEST_F(PictureRetrieversTest, AvatarsOfOneFrameAreOneBatchAndTheirIdsAreCachedForADay) {
  // Carol has a user row but no avatarID in it, which is a different case from a user without a
  // row, as in the next test.
  const std::string carol = "carol-without-avatar";
  cloud.SeedItem("KQ_Users", {{"userID", S(cloud.bobId)}, {"avatarID", S("AVATAR_CAT")}});
  cloud.SeedItem("KQ_Users", {{"userID", S(carol)}, {"username", S("Carol")}});
  const auto first = Level("levels/bob/one.lvl", cloud.bobId);
  const auto second = Level("levels/bob/two.lvl", cloud.bobId);
  const auto third = Level("levels/carol/one.lvl", carol);
  std::vector<std::pair<Sprite, bool>> answers(3);
  first->FetchAvatarSprite([&](Sprite sprite, bool ok) { answers[0] = {sprite, ok}; });
  second->FetchAvatarSprite([&](Sprite sprite, bool ok) { answers[1] = {sprite, ok}; });
  third->FetchAvatarSprite([&](Sprite sprite, bool ok) { answers[2] = {sprite, ok}; });
  Run();
  // The three requests are made within one frame, and each callback writes to its own slot, so a
  // mixed-up answer would show. Bob is asked for twice and gets the same sprite both times.
  EXPECT_EQ(answers[0], std::pair(catalog->sprites["AVATAR_CAT"], true));
  EXPECT_EQ(answers[1], answers[0]);
  EXPECT_EQ(answers[2], std::pair(catalog->sprites[AvatarRetriever::defaultAvatar], true)) << "no avatarID: the camper";
  EXPECT_EQ(first->avatarSprite, catalog->sprites["AVATAR_CAT"]);
  std::ifstream in(AvatarRetriever::cachePath());
  const auto cache = nlohmann::json::parse(in);
  EXPECT_EQ(cache[cloud.bobId]["avatarID"], "AVATAR_CAT");
  // The default is written to the cache as well, so a player without an avatar has an entry like
  // the others.
  EXPECT_EQ(cache[carol]["avatarID"], AvatarRetriever::defaultAvatar);
}

TEST_F(PictureRetrieversTest, ACacheEntryAnswersForADayAndAnUnreadableCacheIsDeleted) {
  // Dave has no user row: a call would answer the camper, the cache the cat.
  const std::string dave = "dave";
  struct Case {
    const char* what;
    std::chrono::hours age;
    const char* expected;
  };
  // The two ages lie on either side of the 24-hour limit. At 23 hours the stored cat is still
  // shown; at 25 hours the entry no longer counts and the lookup ends with the default.
  for (const Case& c : {Case{"23 hours old", std::chrono::hours(23), "AVATAR_CAT"},
                        Case{"25 hours old", std::chrono::hours(25), AvatarRetriever::defaultAvatar}}) {
    SCOPED_TRACE(c.what);
    WriteCache({{dave, {{"avatarID", "AVATAR_CAT"}, {"cachedDate", SecondsAgo(c.age)}}}});
    Sprite got;
    // The record is a temporary and is gone when this statement ends. The callback writes to got,
    // which lives until the end of the loop body and so beyond Run.
    Level("levels/dave/one.lvl", dave)->FetchAvatarSprite([&](Sprite sprite, bool) { got = sprite; });
    Run();
    EXPECT_EQ(got, catalog->sprites[c.expected]);
  }

  TestSupport::EngineLogCapture log;
  // Replaces the cache with text that cannot be parsed. The fetch has to go on regardless: it logs
  // the problem, asks the cloud and leaves a readable file behind.
  std::ofstream(AvatarRetriever::cachePath(), std::ios::trunc) << "{not json";
  Sprite got;
  Level("levels/dave/one.lvl", dave)->FetchAvatarSprite([&](Sprite sprite, bool) { got = sprite; });
  Run();
  EXPECT_TRUE(log.Contains("Could not deserialize avatar cache. Destroying cache file."));
  EXPECT_EQ(got, catalog->sprites[AvatarRetriever::defaultAvatar]);
  std::ifstream in(AvatarRetriever::cachePath());
  EXPECT_EQ(nlohmann::json::parse(in)[dave]["avatarID"], AvatarRetriever::defaultAvatar) << "written anew";
}

TEST_F(PictureRetrieversTest, AnAvatarIdThatNamesNoAvatarItemShowsTheDefaultWithAWarning) {
  // HAT is a valid string in the user row, but the catalog has no sprite under that key, so the
  // lookup returns null and the default has to step in.
  cloud.SeedItem("KQ_Users", {{"userID", S(cloud.bobId)}, {"avatarID", S("HAT")}});
  std::optional<std::pair<Sprite, bool>> answer;
  TestSupport::EngineLogCapture log;
  Level("levels/bob/one.lvl", cloud.bobId)->FetchAvatarSprite([&](Sprite sprite, bool ok) {
    answer.emplace(sprite, ok);
  });
  Run();
  ASSERT_TRUE(answer);
  // The second member is still true: showing the default counts as an answer and not as a failed
  // fetch.
  EXPECT_EQ(*answer, std::pair(catalog->sprites[AvatarRetriever::defaultAvatar], true));
  using Type = TestSupport::EngineLogCapture::Type;
  // Goes through the captured lines one by one, so a failure names the line that was logged as an
  // error.
  for (const auto& [line, type] : log.lines) EXPECT_NE(type, Type::Error) << line << ": no error, so no log upload";
  EXPECT_TRUE(log.Contains("No avatar HAT in the catalog", Type::Warning)) << log.All();
}

}  // namespace
