// Publishing and unpublishing on the embedded cloud: a level file and its
// thumbnail stored by a player under its own prefix are moderated; a pass
// lists the level, adds it to the player's creations and makes both objects
// public in one call; a refusal names its label and leaves no object; and
// hostile requests (another player's key, forged creators, oversized or
// tampered files, markup in names) change nothing of anyone else's.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cloud_functions/LevelFunctions.h"
#include "platform/cloud/LevelFileCodec.h"
#include "platform/engine/UriData.h"
#include "platform/cloud/local/Digests.h"
#include "platform/cloud/support/LocalCloudFixture.h"
#include "platform/engine/AtomicFile.h"
#include "cloud_functions/support/CatalogZip.h"
#include "cloud_functions/CatalogCopy.h"

namespace {

using CloudFunctions::LevelFunctions;
using Platform::Cloud::FunctionService;
using Platform::Cloud::LevelFileCodec;
using Platform::Cloud::StorageService;
using Json = nlohmann::json;
using TestSupport::S;

// Only the leading bytes mark this as a JPEG: FF D8 opens the format and FF E0 begins its next
// segment. The rest is no image data, so the passing publishes also show that moderation accepts a
// thumbnail without decoding the picture.
const std::string jpeg = std::string("\xFF\xD8\xFF\xE0", 4) + "picture";

// Builds the stored form of a level by packing the JSON and then compressing it. Passing bad JSON
// such as "<html>" gives a file whose wrapping is intact and whose content alone is wrong.
std::string LevelBytes(const std::string& json = R"({"resourceDict":{}})") {
  const auto packed = LevelFileCodec::Pack(json, {});
  const auto stored = LevelFileCodec::Compress(packed);
  return {stored.begin(), stored.end()};
}

// Runs the publishing functions on the local server with alice as the usual creator and bob as the
// other player. Tests upload through the storage client, invoke a function, then look at rows and
// files behind the clients' backs.
class LevelFunctionsTest : public TestSupport::LocalCloudFixture {
protected:
  void SetUp() override {
    LocalCloudFixture::SetUp();
    // The callback stands for the level loader's verdict: a text means refusal and nullopt means
    // acceptance. Here any JSON containing "forbidden" is refused, which the "loader refuses" case
    // relies on.
    LevelFunctions::Serve(*server, [](std::string_view json, std::span<const std::uint8_t>) {
      return json.find("forbidden") != std::string_view::npos ? std::optional<std::string>("a forbidden level")
                                                              : std::nullopt;
    });
  }

  // Returns a complete set that passes moderation, so that a test can spoil one entry and know
  // which rule refused it. The checksum covers the stored, compressed bytes and not the JSON
  // inside them.
  StorageService::Metadata Metadata(const std::string& owner, const std::string& key, const std::string& bytes) {
    using Platform::Engine::UriData::Escape;
    return {{"name", Escape("Gänse Level")},
            {"uuid", key},
            {"kqversion", "1.5.0"},
            {"creator", owner},
            {"username", "Ann"},
            {"type", "Platform_CLASSIC"},
            {"md5", Upper(Platform::Cloud::Local::Md5Hex(bytes))},
            {"description", Escape("Jump!")},
            {"event", "1"},
            {"qualifier", "PROD"}};
  }
  // The cast to unsigned char is needed because std::toupper is undefined for negative values,
  // which a plain char can hold.
  static std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
  }

  void Store(Client& client, const std::string& key, const std::string& bytes, StorageService::Metadata metadata = {}) {
    // A client put is not used above the limit, so such a file is placed with the cloud's own
    // rights. That way the publish function's own size check is reached.
    if (bytes.size() > static_cast<std::size_t>(LevelFunctions::maxLevelBytes)) {
      // Past what a client may store here; another provider may let it through.
      server->RunOnCloudThread([&] {
        const auto put = server->Objects().Put(Platform::Cloud::Local::Caller::Cloud(),
                                               {"", key, bytes, "application/octet-stream", metadata, {}});
        // The assertion returns from the lambda only. Store then returns as usual, with the
        // failure already recorded.
        ASSERT_TRUE(put.Ok()) << put.error.message;
      });
      return;
    }
    // The metadata is moved into the request, so this lambda may run only once.
    const auto stored = Await<Platform::Cloud::Nothing>([&](auto reply) {
      client.Storage().Put({"", key, bytes, "application/octet-stream", std::move(metadata), {}}, reply);
    });
    // A fatal assertion ends only Store, which must return void for it to compile; Upload and the
    // test body still carry on after a failure.
    ASSERT_TRUE(stored.Ok()) << stored.error.message;
  }
  // A level of alice's, with its thumbnail; `change` edits the metadata first.
  std::string Upload(const std::string& name, const std::string& bytes,
                     const std::function<void(StorageService::Metadata&)>& change = {}, bool thumbnail = true) {
    const std::string key = "levels/" + aliceId + "/" + name + ".lvl";
    // The checksum and all other entries are filled in before the change is applied. A case can
    // therefore replace the md5 or erase it without it being recomputed.
    auto metadata = Metadata(aliceId, key, bytes);
    if (change) change(metadata);
    Store(*alice, key, bytes, metadata);
    // The thumbnail shares the level's owner and base name: "levels/<alice>/B1.lvl" goes with
    // "thumbnails/<alice>/B1.jpg". Publishing is given the level key alone, so the two names must
    // stay in step.
    if (thumbnail) Store(*alice, "thumbnails/" + aliceId + "/" + name + ".jpg", jpeg);
    return key;
  }

  // Two kinds of failure are kept apart. A call that does not get through fails the test here,
  // while an error reported by the function itself is only kept in lastError for the test to
  // judge. An empty payload becomes a null Json.
  Json Call(Client& client, const std::string& function, const Json& payload) {
    const auto answer = Await<FunctionService::Response>([&](auto reply) {
      client.Functions().Invoke({function, "PROD", payload.dump()}, reply);
    });
    EXPECT_TRUE(answer.Ok()) << answer.error.message;
    lastError = answer.value ? answer.value->functionError : "";
    return answer.value && !answer.value->payload.empty() ? Json::parse(answer.value->payload) : Json();
  }
  Json Publish(Client& client, const std::string& key) { return Call(client, "OnPublish_JS", {{"fileLocation", key}}); }

  // Asks through the given client, so the result depends on that player's rights. Exists looks at
  // the cloud's folder on disk and ignores rights; a private object is thus present but not
  // readable to bob.
  bool Readable(Client& client, const std::string& key) {
    return Await<StorageService::ObjectInfo>([&](auto reply) { client.Storage().Head("", key, reply); }).Ok();
  }
  bool Exists(const std::string& key) { return std::filesystem::exists(CloudFolder() / key); }

  std::string lastError;
};

TEST_F(LevelFunctionsTest, APassedLevelIsListedAddedToTheCreationsAndPublic) {
  const std::string key = Upload("B1", LevelBytes());
  EXPECT_FALSE(Readable(*bob, key)) << "private until it passes";
  // Comparing the whole answer also proves that a pass carries no moderation label.
  EXPECT_EQ(Publish(*alice, key), (Json{{"passedModeration", true}}));
  EXPECT_TRUE(Readable(*bob, key));
  EXPECT_TRUE(Readable(*bob, "thumbnails/" + aliceId + "/B1.jpg"));

  const auto row = StoredItem(LevelFunctions::levelsTable, {{"uuid", S(key)}});
  ASSERT_TRUE(row);
  EXPECT_EQ(row->at("version"), S("1005000"));
  EXPECT_EQ(row->at("creator_id"), S(aliceId));
  // The row keeps the name in its escaped form: the two UTF-8 bytes of the umlaut stay as %C3%A4
  // and the space as %20.
  EXPECT_EQ(row->at("name"), S("G%C3%A4nse%20Level"));
  EXPECT_EQ(row->at("type"), S("Platform_CLASSIC"));
  EXPECT_EQ(row->at("enabled"), TestSupport::N(1));
  const auto user = StoredItem(LevelFunctions::usersTable, UserKey(aliceId));
  ASSERT_TRUE(user);
  EXPECT_EQ(user->at("creations"), (Json{{"L", {S(key)}}}));

  // A re-publish keeps the creation date, the counts and the cloud's own
  // attributes of the row (bob's like), and lists the key once.
  const Json created = row->at("creation_date");
  // The edited copy is written back whole, so the attributes set by the first publish remain
  // beside the like. A republish that rebuilt the row from the metadata alone would lose likes and
  // likers.
  auto liked = *row;
  liked["likes"] = TestSupport::N(1);
  liked["likers"] = Json{{"L", {S(bobId)}}};
  SeedItem(LevelFunctions::levelsTable, liked);
  // The fixture's clock is moved so that an updated_date differing from the first one can be told
  // apart from an unchanged one.
  now += std::chrono::hours(5);
  EXPECT_EQ(Publish(*alice, key), (Json{{"passedModeration", true}}));
  const auto again = StoredItem(LevelFunctions::levelsTable, {{"uuid", S(key)}});
  EXPECT_EQ(again->at("creation_date"), created);
  EXPECT_EQ(again->at("likes"), TestSupport::N(1));
  EXPECT_EQ(again->at("likers"), (Json{{"L", {S(bobId)}}}));
  EXPECT_NE(again->at("updated_date"), row->at("updated_date"));
  EXPECT_EQ(StoredItem(LevelFunctions::usersTable, UserKey(aliceId))->at("creations"), (Json{{"L", {S(key)}}}));

  // A refused new version leaves the published one listed, with its file.
  Upload("B1", LevelBytes(), [](auto& m) { m["name"] = "%3Cb%3E"; });
  // The name decodes to "<b>". Only the new version is refused; because the key is already
  // published, its file and row survive, unlike after a refused first publish.
  EXPECT_EQ(Publish(*alice, key)["moderationLabel"], "BadName");
  EXPECT_TRUE(Exists(key));
  EXPECT_TRUE(Readable(*bob, key));
  EXPECT_EQ(StoredItem(LevelFunctions::levelsTable, {{"uuid", S(key)}})->at("published"), TestSupport::N(1));
}

// Counting is per key and not per call: P1 published twice gives 1, the advanced P2 adds nothing,
// and P3, a second classic key, gives 2.
TEST_F(LevelFunctionsTest, TheFirstPublishOfAClassicKeyMovesThePublishingAchievementsOnce) {
  const auto progress = [&](int id) {
    const auto user = StoredItem(LevelFunctions::usersTable, UserKey(aliceId));
    const auto& achievements = user->at("achievements")["M"];
    // The value is const, and operator[] on a const Json must not be given a missing key. The
    // contains check therefore has to come first, and "none" stands for an achievement without an
    // entry.
    return achievements.contains(std::to_string(id))
               ? achievements[std::to_string(id)]["M"]["progress"]["N"].get<std::string>()
               : "none";
  };
  const std::string key = Upload("P1", LevelBytes());
  Publish(*alice, key);
  Publish(*alice, key);
  for (int id = 2230; id <= 2234; ++id) EXPECT_EQ(progress(id), "1") << id;
  Publish(*alice, Upload("P2", LevelBytes(), [](auto& m) { m["type"] = "Platform_ADVANCED"; }));
  EXPECT_EQ(progress(2230), "1") << "an advanced level moves nothing";
  Publish(*alice, Upload("P3", LevelBytes()));
  EXPECT_EQ(progress(2234), "2");
}

TEST_F(LevelFunctionsTest, EachRefusalNamesItsLabelAndLeavesNoObject) {
  using Change = std::function<void(StorageService::Metadata&)>;
  struct Case {
    const char* name;
    std::string bytes;
    Change change;
    const char* label;
    bool thumbnail = true;
  };
  const std::string good = LevelBytes();
  // Each row breaks one rule on an otherwise valid upload. Metadata hashes whatever bytes it is
  // given, so the files that are not levels have a matching md5 and are refused for their content.
  // The oversized one is 16777217 bytes, one over 16 MiB. Escaped text is judged decoded: %0A is a
  // line break, and the markup cases hide their angle brackets as %3C and %3E.
  const std::vector<Case> cases = {
      {"oversized", std::string((16 << 20) + 1, 'x'), {}, "TooLarge"},
      {"md5 mismatch", good, [](auto& m) { m["md5"] = std::string(32, 'A'); }, "Corrupt"},
      {"not lzf", "plain text, not a level", {}, "Corrupt"},
      {"not json", LevelBytes("<html>"), {}, "Corrupt"},
      {"loader refuses", LevelBytes(R"({"forbidden":1})"), {}, "Corrupt"},
      {"name with markup", good, [](auto& m) { m["name"] = "%3Cb%3Ex%3C%2Fb%3E"; }, "BadName"},
      {"name too short", good, [](auto& m) { m["name"] = "ab"; }, "BadName"},
      {"name too long", good, [](auto& m) { m["name"] = std::string(31, 'n'); }, "BadName"},
      {"control character", good, [](auto& m) { m["description"] = "line%0Abreak"; }, "BadName"},
      {"long description", good, [](auto& m) { m["description"] = std::string(231, 'd'); }, "BadName"},
      {"user name markup", good, [](auto& m) { m["username"] = "%3Cscript%3E"; }, "BadName"},
      {"forged creator", good, [this](auto& m) { m["creator"] = bobId; }, "BadMetadata"},
      {"other uuid", good, [](auto& m) { m["uuid"] = "levels/x/y.lvl"; }, "BadMetadata"},
      {"unknown type", good, [](auto& m) { m["type"] = "Platform_RACING"; }, "BadMetadata"},
      {"event not a number", good, [](auto& m) { m["event"] = "ten"; }, "BadMetadata"},
      {"version not dotted", good, [](auto& m) { m["kqversion"] = "new"; }, "BadMetadata"},
      {"missing md5", good, [](auto& m) { m.erase("md5"); }, "BadMetadata"},
      {"no thumbnail", good, {}, "MissingThumbnail", false},
  };
  for (const Case& test : cases) {
    // Every case reuses key B2. This works because a refusal removes both objects and no case ever
    // publishes, so the next case again starts as a first publish.
    const std::string key = Upload("B2", test.bytes, test.change, test.thumbnail);
    const Json answer = Publish(*alice, key);
    EXPECT_EQ(answer, (Json{{"passedModeration", false}, {"moderationLabel", test.label}})) << test.name;
    EXPECT_FALSE(Exists(key)) << test.name;
    EXPECT_FALSE(Exists("thumbnails/" + aliceId + "/B2.jpg")) << test.name;
    EXPECT_FALSE(StoredItem(LevelFunctions::levelsTable, {{"uuid", S(key)}})) << test.name;
  }
}

TEST_F(LevelFunctionsTest, AThumbnailThatIsNotASmallJpegIsRefused) {
  const std::string key = Upload("B3", LevelBytes(), {}, false);
  // The file is small but has a GIF signature, so only its type can be the reason. The label is
  // the same as for an absent thumbnail.
  Store(*alice, "thumbnails/" + aliceId + "/B3.jpg", "GIF89a");
  EXPECT_EQ(Publish(*alice, key)["moderationLabel"], "MissingThumbnail");
  EXPECT_FALSE(Exists(key));
}

TEST_F(LevelFunctionsTest, AnotherPlayersKeyIsRefusedAndTheirObjectsStay) {
  const std::string key = Upload("B4", LevelBytes());
  // The state is captured after alice's upload and compared after each group of bob's requests, so
  // a side effect on her objects shows even when the answer is a correct refusal.
  const auto before = Snapshot();
  EXPECT_EQ(Publish(*bob, key), (Json{{"passedModeration", false}, {"moderationLabel", "NotOwner"}}));
  EXPECT_EQ(Snapshot(), before);
  // Both keys begin with bob's own prefix, so a check of the prefix alone would accept them. The
  // first climbs back into alice's folder through "..", and the second has one folder too many.
  for (const std::string& forged : {"levels/" + bobId + "/../" + aliceId + "/B4.lvl", "levels/" + bobId + "/a/b.lvl"}) {
    EXPECT_EQ(Publish(*bob, forged)["moderationLabel"], "NotOwner") << forged;
  }
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(LevelFunctionsTest, OnlyTheCreatorUnpublishesAndThatRemovesRowCreationAndObjects) {
  const std::string key = Upload("B5", LevelBytes());
  ASSERT_EQ(Publish(*alice, key)["passedModeration"], true);
  const auto before = Snapshot();
  // Bob first names the true creator and then himself. Both must fail, which shows that the
  // caller's identity counts and not the creator field in the payload.
  Call(*bob, "UnPublish_JS", {{"uuid", key}, {"creator", aliceId}});
  EXPECT_FALSE(lastError.empty());
  Call(*bob, "UnPublish_JS", {{"uuid", key}, {"creator", bobId}});
  EXPECT_FALSE(lastError.empty());
  EXPECT_EQ(Snapshot(), before);

  Call(*alice, "UnPublish_JS", {{"uuid", key}, {"creator", aliceId}});
  EXPECT_EQ(lastError, "");
  // Unpublishing keeps the row and sets published to 0, while both files go. The creations
  // attribute also stays, as an empty list.
  EXPECT_EQ(StoredItem(LevelFunctions::levelsTable, {{"uuid", S(key)}})->at("published"), TestSupport::N(0));
  EXPECT_EQ(StoredItem(LevelFunctions::usersTable, UserKey(aliceId))->at("creations"), (Json{{"L", Json::array()}}));
  EXPECT_FALSE(Exists(key));
  EXPECT_FALSE(Exists("thumbnails/" + aliceId + "/B5.jpg"));
}

TEST(LevelVersionPacking, DottedVersionsPackAndOthersDoNot) {
  // Every part after the first takes three digits, and a missing third part counts as 000: 2.10
  // becomes 2, 010, 000. The first part is written as it is, so 0.1.0 keeps its leading zero as
  // 0001000.
  EXPECT_EQ(LevelFunctions::PackVersion("1.5.0"), "1005000");
  EXPECT_EQ(LevelFunctions::PackVersion("2.10"), "2010000");
  EXPECT_EQ(LevelFunctions::PackVersion("0.1.0"), "0001000");
  // Refused are one part or four, a part too large for three digits (1000), letters, an empty part
  // and a sign.
  for (const char* bad : {"", "1", "1.5.0.0", "1.1000.0", "a.b", "1..0", "-1.0"}) {
    EXPECT_EQ(LevelFunctions::PackVersion(bad), std::nullopt) << bad;
  }
}

}  // namespace

namespace {

// Formats in UTC whatever the machine's time zone, with whole seconds. The text has 20 characters
// for a four-digit year, so the buffer has room to spare.
std::string UtcText(std::chrono::system_clock::time_point time) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

// A published level names its contest; the contest's submission rule decides whether it enters.
TEST_F(LevelFunctionsTest, APublishEntersTheContestItNamesOnlyWhereTheSubmissionRuleLetsIt) {
  const auto day = std::chrono::hours(24);
  Json events = Json::array();
  // The second number is the opening day relative to now. Contest 12 opened a day ago and takes
  // entries for one more day; contest 14 opened five days ago and closed three days ago.
  for (const auto& [id, from] : std::vector<std::pair<int, int>>{{12, -1}, {14, -5}})
    events.push_back({{"ID", id},
                      {"Opens_At", UtcText(now + from * day)},
                      {"Open_Until", UtcText(now + (from + 2) * day)},
                      {"Validate_Until", UtcText(now + (from + 4) * day)}});
  SeedObject(CloudFunctions::CatalogCopy::objectKey,
             TestSupport::CatalogZip({{"EVENT_LIST", {{"Key", "EVENT_LIST"}, {"CustomData", {{"Events", events}}}}}}),
             false);
  const auto contestOf = [this](const std::string& key) {
    const auto row = StoredItem(LevelFunctions::levelsTable, {{"uuid", S(key)}});
    return std::pair{row->at("enabled"), row->at("event")};
  };
  // Moderation must pass in every case. The contest rule never refuses the level itself; it only
  // decides which contest ends up in the row.
  const auto publishInto = [this](const std::string& name, const std::string& event) {
    const std::string key = Upload(name, LevelBytes(), [&event](auto& m) { m["event"] = event; });
    EXPECT_EQ(Publish(*alice, key)["passedModeration"], true) << name;
    return key;
  };
  for (int index = 0; index < 3; ++index)
    EXPECT_EQ(contestOf(publishInto("C" + std::to_string(index), "12")),
              std::pair(TestSupport::N(12), TestSupport::N(12)));
  // Contest 12 already holds three of alice's levels, so this one is published with enabled and
  // event set back to 1, the same result as for a closed or unknown contest.
  EXPECT_EQ(contestOf(publishInto("C3", "12")), std::pair(TestSupport::N(1), TestSupport::N(1))) << "a fourth";
  EXPECT_EQ(contestOf(publishInto("Late", "14")), std::pair(TestSupport::N(1), TestSupport::N(1)))
      << "a closed contest";
  EXPECT_EQ(contestOf(publishInto("None", "99")), std::pair(TestSupport::N(1), TestSupport::N(1))) << "no such contest";
  // Three entries exist at this point, yet C0 stays in, because it is one of them and does not
  // count as a fourth.
  EXPECT_EQ(contestOf(publishInto("C0", "12")), std::pair(TestSupport::N(12), TestSupport::N(12)))
      << "a republish stays in its contest";
}

// While a new version waits for moderation, other players read the
// published one; a passed version replaces it, a refused one leaves it.
TEST_F(LevelFunctionsTest, ARepublishKeepsThePublishedVersionReadableMeanwhile) {
  // Returns the bytes the given client receives, or nullopt if the read is refused. Each call
  // reuses one local file, so the content is read into memory before the next download replaces
  // it.
  const auto download = [&](Client& client, const std::string& key) -> std::optional<std::string> {
    const auto file = DataFolder("downloads") / "level.lvl";
    const auto got =
        Await<StorageService::ObjectInfo>([&](auto reply) { client.Storage().GetToFile("", key, file, reply); });
    if (!got.Ok()) return std::nullopt;
    return Platform::Engine::AtomicFile::Read(file);
  };
  const std::string first = LevelBytes(R"({"resourceDict":{},"version":1})");
  const std::string second = LevelBytes(R"({"resourceDict":{},"version":2})");
  const std::string key = Upload("R1", first);
  ASSERT_EQ(Publish(*alice, key), (Json{{"passedModeration", true}}));

  // Storing alone changes nothing for others. Until the next publish the same key yields two
  // contents: bob gets the first version and alice the second.
  Upload("R1", second);
  EXPECT_EQ(download(*bob, key), first) << "the published version stays readable";
  EXPECT_EQ(download(*alice, key), second) << "its owner reads what it stored";
  EXPECT_EQ(Publish(*alice, key), (Json{{"passedModeration", true}}));
  EXPECT_EQ(download(*bob, key), second) << "the passed version replaces it";
  EXPECT_EQ(StoredItem(LevelFunctions::levelsTable, {{"uuid", S(key)}})->at("md5"),
            S(Upper(Platform::Cloud::Local::Md5Hex(second))));

  // A refused new version leaves the published one listed and readable.
  Upload("R1", LevelBytes("[1]"));
  EXPECT_EQ(download(*bob, key), second);
  // The file is properly packed, its md5 matches and "[1]" is valid JSON, but it is an array and
  // not an object, so the content is what gets refused.
  EXPECT_EQ(Publish(*alice, key)["passedModeration"], false);
  EXPECT_EQ(download(*bob, key), second);
  // Before the refusal alice would have read her waiting version. That version is dropped with the
  // refusal, so she is back to the published one.
  EXPECT_EQ(download(*alice, key), second);
  EXPECT_EQ(StoredItem(LevelFunctions::levelsTable, {{"uuid", S(key)}})->at("published"), TestSupport::N(1));
}

}  // namespace
