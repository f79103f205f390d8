// The shared level file's bytes, keys and metadata, the unpacking of files
// from other players (every malformed one refused through the load's
// callback with one logged reason), and the app-version test.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "foundation/support/FoundationFixture.h"
#include "online/support/EngineLogCapture.h"
#include "online/LevelHandler.h"
#include "online/NetworkManager.h"
#include "online/SharedLevelFile.h"
#include "shell/loading/LoadingScreenManager.h"

namespace {

using TambleEngine::GraphicalInterface::LevelHandler;
using TambleEngine::Network::SharedLevelFile;
using Bytes = std::vector<std::uint8_t>;

// Checks the shared level format from packing through compression and back, the rule that decides
// whether a level is older than the app, and what a failed upload reports. The format tests call
// SharedLevelFile directly, while malformed files go through LevelHandler::LoadProject so that its
// callback and log output are checked as well. The upload test installs a recording loading screen
// and has to take it out again at the end, since the manager holds it beyond a single call.
Bytes BytesOf(std::string_view text) { return {text.begin(), text.end()}; }

TEST(SharedLevelFileTest, ThePackedBytesStartWithTheLittleEndianLengthOfTheJson) {
  // The wrapper around the x's takes 8 characters, so 992 of them bring the text to exactly 1000
  // bytes, which is 0x3E8. Lowest byte first, that is E8 03 00 00; the first two bytes differ, so
  // a swapped byte order would show.
  const std::string json = "{\"a\":\"" + std::string(1000 - 8, 'x') + "\"}";
  ASSERT_EQ(json.size(), 1000u);
  const Bytes packed = SharedLevelFile::Pack(json, BytesOf("blob"));
  EXPECT_EQ(Bytes(packed.begin(), packed.begin() + 4), (Bytes{0xE8, 0x03, 0x00, 0x00}));
  EXPECT_EQ(std::string(packed.begin() + 4, packed.begin() + 1004), json);
  EXPECT_EQ(Bytes(packed.begin() + 1004, packed.end()), BytesOf("blob"));

  // Unpack expects the compressed form, so the round trip has to go through Compress first.
  const auto unpacked = SharedLevelFile::Unpack(SharedLevelFile::Compress(packed));
  EXPECT_EQ(unpacked.json, json);
  EXPECT_EQ(unpacked.binary, BytesOf("blob"));
}

TEST(SharedLevelFileTest, TextOutsideAsciiIsEscapedAndReadsBackTheSame) {
  const nlohmann::ordered_json level = {{"name", "Gänseblümchen ☂"}, {"script", "print('😀 ü')"}};
  const std::string ascii = SharedLevelFile::AsciiJson(level.dump());
  for (const char c : ascii) EXPECT_LT(static_cast<unsigned char>(c), 0x80);
  EXPECT_NE(ascii.find("G\\u00E4nsebl\\u00FCmchen \\u2602"), std::string::npos);
  // U+1F600 lies above U+FFFF and needs a surrogate pair: 0x1F600 - 0x10000 is 0xF600, whose upper
  // ten bits (0x3D) give D83D and whose lower ten bits (0x200) give DE00.
  EXPECT_NE(ascii.find("\\uD83D\\uDE00"), std::string::npos);
  EXPECT_EQ(nlohmann::ordered_json::parse(ascii), level);

  // Each is a quoted JSON string holding bytes that are not valid UTF-8: a lead byte without its
  // continuation, an overlong form of '/', an encoded surrogate (U+D800), and a byte UTF-8 never
  // uses. They must throw rather than turn into some replacement character.
  for (const std::string broken : {"\"\xC3\"", "\"\xC0\xAF\"", "\"\xED\xA0\x80\"", "\"\xFF\""}) {
    EXPECT_THROW(SharedLevelFile::AsciiJson(broken), SharedLevelFile::Error);
  }
}

TEST(SharedLevelFileTest, KeysAndMetadataInTheirOrderWithTypedTextsEncoded) {
  EXPECT_EQ(SharedLevelFile::LevelKey("us-east-2:id", "B7"), "levels/us-east-2:id/B7.lvl");
  EXPECT_EQ(SharedLevelFile::ThumbnailKey("us-east-2:id", "B7"), "thumbnails/us-east-2:id/B7.jpg");
  const auto metadata = SharedLevelFile::MakeMetadata({.name = "My Level ü",
                                                       .levelKey = "levels/me/B7.lvl",
                                                       .appVersion = "1.5.0",
                                                       .creator = "me",
                                                       .username = "Ann <3",
                                                       .projectType = TambleEngine::Play::ProjectType::CLASSIC,
                                                       .md5 = "0123456789ABCDEF0123456789ABCDEF",
                                                       .description = "a-b_c.d~e",
                                                       .eventID = 12});
  // Percent-encoding works on UTF-8 bytes, so ü (C3 BC) becomes %C3%BC and a space becomes %20,
  // while - _ . ~ pass unchanged. The level key keeps its slashes, because it is stored as it
  // stands.
  const SharedLevelFile::Metadata expected = {
      {"name", "My%20Level%20%C3%BC"},
      {"uuid", "levels/me/B7.lvl"},
      {"kqversion", "1.5.0"},
      {"creator", "me"},
      {"username", "Ann%20%3C3"},
      {"type", "Platform_CLASSIC"},
      {"md5", "0123456789ABCDEF0123456789ABCDEF"},
      {"description", "a-b_c.d~e"},
      {"event", "12"},
      {"qualifier", "PROD"},
  };
  EXPECT_EQ(metadata, expected);
  EXPECT_EQ(SharedLevelFile::TypeName(TambleEngine::Play::ProjectType::ADVANCED), "Platform_ADVANCED");
}

class MalformedLevelTest : public FoundationFixture {};

TEST_F(MalformedLevelTest, EachFailsItsLoadThroughTheCallbackWithOneLoggedReason) {
  const Bytes good = SharedLevelFile::Compress(SharedLevelFile::Pack("{}", {}));
  // Writes a header that claims one length while jsonBytes bytes really follow, so the two can
  // disagree. The filler is not meant to be parsed: the length has to be refused before that.
  const auto withLength = [](std::uint32_t length, std::size_t jsonBytes) {
    Bytes packed = {static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(length >> 8),
                    static_cast<std::uint8_t>(length >> 16), static_cast<std::uint8_t>(length >> 24)};
    packed.resize(4 + jsonBytes, '{');
    return SharedLevelFile::Compress(packed);
  };
  struct Case {
    const char* name;
    Bytes stored;
    const char* reason;
  };
  // 0xFFFFFFFF must be reported as -1, so the length counts as a signed 32-bit number. Length 11
  // with 10 bytes present is one too many, and the zero-filled case unpacks to 64 MiB plus one
  // byte, the smallest size over the cap.
  const std::vector<Case> cases = {
      {"truncated stream", Bytes(good.begin(), good.end() - 1), "LZF"},
      {"empty file", {}, "empty"},
      {"L = -1", withLength(0xFFFFFFFFu, 10), "length -1"},
      {"L past the end", withLength(11, 10), "length 11"},
      {"past the cap", SharedLevelFile::Compress(Bytes((std::size_t{64} << 20) + 1, 0)), "64 MiB"},
      {"not JSON", SharedLevelFile::Compress(SharedLevelFile::Pack("not json", {})), "cannot be read"},
  };
  for (const Case& test : cases) {
    TestSupport::EngineLogCapture log;
    int calls = 0;
    // Starts as true so that the check below passes only when the callback ran and received a null
    // project.
    bool gotProject = true;
    LevelHandler::LoadProject(test.stored, [&](std::shared_ptr<TambleEngine::Edit::Project> project) {
      ++calls;
      gotProject = project != nullptr;
    });
    // Read as soon as LoadProject returns, so a refusal has to reach the callback before then; a
    // later call would also find the captured locals gone.
    EXPECT_EQ(calls, 1) << test.name;
    EXPECT_FALSE(gotProject) << test.name;
    EXPECT_EQ(log.Count("LevelHandler.LoadProject: The level cannot be read"), 1) << test.name;
    EXPECT_TRUE(log.Contains(test.reason)) << test.name << ": " << log.All();
  }
}

class LevelVersionTest : public FoundationFixture {};

TEST_F(LevelVersionTest, RowsCompareByMajorAndMinorWithTheApp) {
  const LevelHandler::AppVersion app{1, 5, 0};
  struct Case {
    const char* version;
    bool old;
  };
  // A packed number holds major, minor and patch in steps of a thousand: 1004002 is 1.4.2, older
  // than 1.5.0, while 1005999 is 1.5.999 and not old because the patch is ignored. Major decides
  // first, so 2.0.0 is not old despite its lower minor, and 0.9.9 is old despite its higher one.
  // Empty text counts as old, unreadable text does not. 12345 would be 0.12.345 if unpacked, so
  // the expected false shows that it is not taken as a packed number.
  for (const Case& test : std::vector<Case>{{"1004002", true},
                                            {"1005000", false},
                                            {"1005999", false},
                                            {"2000000", false},
                                            {"", true},
                                            {"1.4.0", true},
                                            {"1.5", false},
                                            {"0.9.9", true},
                                            {"abc", false},
                                            {"12345", false},
                                            {"1.x.0", false}}) {
    EXPECT_EQ(LevelHandler::IsOldAppVersion(test.version, app), test.old) << test.version;
  }
  TestSupport::EngineLogCapture log;
  EXPECT_FALSE(LevelHandler::IsOldAppVersion("abc", app));
  EXPECT_TRUE(
      log.Contains("The version text (abc) is neither packed nor dotted", TestSupport::EngineLogCapture::Type::Warning))
      << log.All();
  EXPECT_EQ(LevelHandler::ParseDottedVersion("1.5.0"), (LevelHandler::AppVersion{1, 5, 0}));
  // A fourth part makes the whole text unreadable; it is not cut down to 1.5.0.
  EXPECT_EQ(LevelHandler::ParseDottedVersion("1.5.0.1"), std::nullopt);
}

}  // namespace

namespace {

// Keeps the arguments of EndLoading in call order and ignores the other calls, as the test asks
// only how the screen was ended.
class EndRecordingScreens final : public TambleEngine::GraphicalInterface::LoadingScreenManager::Screens {
public:
  using Manager = TambleEngine::GraphicalInterface::LoadingScreenManager;
  void BeginLoading(const std::string&, Manager::LoadingType, bool, float, bool,
                    TambleEngine::GraphicalInterface::Utility::ActionDelegate,
                    TambleEngine::GraphicalInterface::Utility::ActionDelegate,
                    const std::optional<std::string>&) override {}
  void HandleLoading(float, const std::string&) override {}
  void EndLoading(Manager::EndLoadingType type, const std::optional<std::string>& key) override {
    ends.emplace_back(type, key);
  }
  bool IsShowingLoadingScreen() const override { return false; }
  std::vector<std::pair<Manager::EndLoadingType, std::optional<std::string>>> ends;
};

class UploadFailureTest : public FoundationFixture {};

TEST_F(UploadFailureTest, TheMessageNamesTheConnectionOnlyForNetworkUnavailableAndTheScreenEnds) {
  using Manager = TambleEngine::GraphicalInterface::LoadingScreenManager;
  auto screens = std::make_unique<EndRecordingScreens>();
  // Install takes ownership, so this plain pointer is the way back to the recorded ends. It must
  // not be used after the screens are replaced at the end of the test.
  auto* recorded = screens.get();
  Manager::Install(std::move(screens));
  struct Case {
    const char* cause;
    const char* message;
  };
  // The connection message needs an exact match: one added exclamation mark already leads to the
  // general form, "Error! " followed by the cause.
  for (const Case& test : std::vector<Case>{
           {"Network Unavailable", "Network Connection Error!\nCheck your connection and try again!"},
           {"Network Unavailable!", "Error! Network Unavailable!"},
           {"AWSS3.UploadObject: Failed upload (B1.jpg).", "Error! AWSS3.UploadObject: Failed upload (B1.jpg)."}}) {
    std::vector<std::string> failures;
    NetworkManager::HandleUploadFailCallback(std::runtime_error(test.cause), [&](const std::exception& failure) {
      failures.push_back(TambleEngine::Network::FailureText(failure));
    });
    ASSERT_EQ(failures.size(), 1u) << test.cause;
    // FailureText gives the player's message first and the original cause on the next line, so the
    // cause must travel inside the new failure.
    EXPECT_EQ(failures[0], std::string(test.message) + "\n" + test.cause);
  }
  // One end for each of the three cases, although the caller's callback ran too.
  ASSERT_EQ(recorded->ends.size(), 3u);
  EXPECT_EQ(recorded->ends[0].first, Manager::EndLoadingType::ONLYOVERRIDEABLE);
  EXPECT_EQ(recorded->ends[0].second, std::nullopt);
  Manager::Install(nullptr);
}

}  // namespace
