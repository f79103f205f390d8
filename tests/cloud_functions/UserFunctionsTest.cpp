/*
 * Runs login, renaming and account deletion as a client calls them and checks both the reply and
 * what the cloud has stored. Each request passes through the fixture's call helpers to the
 * function host, and the caller is known from the client, Alice or Bob. Nobody is logged in at the
 * start, so a test that needs a user item logs in first. Refusals are checked by comparing
 * snapshots of the stored state before and after.
 */
#include "cloud_functions/UserFunctions.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/cloud/local/IdentityCache.h"
#include "platform/cloud/support/LocalCloudFixture.h"
#include "platform/engine/AtomicFile.h"

namespace {

using CloudFunctions::CatalogCopy;
using CloudFunctions::FunctionRegistry;
using Platform::Cloud::FunctionService;
using Platform::Cloud::StorageService;
using Platform::Cloud::Local::Caller;
using Json = nlohmann::json;
using TestSupport::S;
namespace UserFunctions = CloudFunctions::UserFunctions;

// Gives an empty string when the archive can't be read, so the test that uses it checks for that
// before seeding.
std::string ShippedCatalog() {
  return Platform::Engine::AtomicFile::Read(std::filesystem::path(TAMBLE_SOURCE_DIR) / "assets" / "catalog.zip")
      .value_or("");
}

class UserFunctionsTest : public TestSupport::LocalCloudFixture {
protected:
  // No catalog object is stored here, so a login works without one until a test calls SeedCatalog.
  void SetUp() override {
    LocalCloudFixture::SetUp();
    auto registry = std::make_shared<FunctionRegistry>();
    UserFunctions::Register(*registry, std::make_shared<CatalogCopy>());
    server->SetFunctionHost(registry);
  }

  FunctionService::Response Call(Client& client, const std::string& name, const Json& payload) {
    return CallWithText(client, name, payload.dump());
  }
  // Takes the payload as raw text, so a test can send bytes that a Json value would refuse to
  // write out. If the call itself fails, the check reports it and an empty response is returned,
  // so the caller can go on.
  FunctionService::Response CallWithText(Client& client, const std::string& name, const std::string& payload) {
    const auto answer = Await<FunctionService::Response>([&](auto reply) {
      client.Functions().Invoke({name, "PROD", payload}, reply);
    });
    EXPECT_TRUE(answer.Ok()) << answer.error.message;
    return answer.value.value_or(FunctionService::Response{});
  }
  // For logins that are expected to work; the refused ones use Call and look at functionError
  // themselves.
  Json Login(Client& client) {
    const auto response = Call(client, "UserLogin_JS", {{"utcOffset", "1"}, {"kqVersion", "1.4.2"}});
    EXPECT_EQ(response.functionError, "") << response.payload;
    return Json::parse(response.payload, nullptr, false);
  }
  void SeedCatalog(const std::string& bytes) { SeedObject(CatalogCopy::objectKey, bytes, false); }
  // The player must have a user item with a name, so this comes after a login.
  std::string StoredName(const std::string& id) { return StoredItem("KQ_Users", UserKey(id))->at("username")["S"]; }
};

TEST_F(UserFunctionsTest, TheFirstLoginMakesTheItemFromTheCatalogAndLaterLoginsReadIt) {
  const Json first = Login(*alice);
  EXPECT_EQ(first["events"]["newUser"], 1);
  EXPECT_EQ(first["catalogVersion"], "1") << "no catalog object";
  EXPECT_EQ(first["userData"], (Json{{"username", "You"},
                                     {"inventory", Json::object()},
                                     {"progress", 0},
                                     {"creations", Json::array()},
                                     {"likes", Json::array()},
                                     {"achievements", Json::object()}}));
  // The first login stored the item, so the second one finds it and no longer counts the player as
  // new.
  EXPECT_EQ(Login(*alice)["events"]["newUser"], 0);

  const std::string catalog = ShippedCatalog();
  ASSERT_FALSE(catalog.empty());
  // Seeded only after Alice's logins, so Bob's first login is the one that builds an item from the
  // catalog.
  SeedCatalog(catalog);
  const Json withCatalog = Login(*bob);
  EXPECT_EQ(withCatalog["events"]["newUser"], 1);
  const std::string version = withCatalog["catalogVersion"];
  // With an object the version is 32 upper-case hexadecimal digits, where it was "1" without one.
  EXPECT_EQ(version.size(), 32u);
  EXPECT_EQ(version.find_first_not_of("0123456789ABCDEF"), std::string::npos) << version;
  EXPECT_EQ(withCatalog["userData"]["inventory"]["GOLD"], 100) << "a currency's \"Initial\"";
  EXPECT_EQ(withCatalog["userData"]["inventory"]["GEM"], 5);
  EXPECT_EQ(withCatalog["userData"]["inventory"]["AVATAR_FOX"], 1) << "the default avatar is owned from the start";
  EXPECT_EQ(withCatalog["userData"]["inventory"]["HEAD_ROUND"], 1) << "and so are the default skin parts";
  EXPECT_FALSE(withCatalog["userData"]["inventory"].contains("AVATAR_CAT")) << "no allocation, not owned";

  // A changed object is read again; an archive that cannot be read is refused and keeps nothing.
  SeedCatalog("not a zip");
  // Alice already has her item, yet her login fails: neither that nor the catalog read a moment
  // ago stands in for the unreadable one.
  const auto broken = Call(*alice, "UserLogin_JS", {{"utcOffset", "0"}, {"kqVersion", "1"}});
  EXPECT_EQ(broken.functionError, "Unhandled");
}

TEST_F(UserFunctionsTest, AnItemMadeBeforeTheFirstLoginIsCompletedAndKeepsWhatItHolds) {
  // A publish before any login adds to "creations" of an item that has nothing else.
  SeedItem("KQ_Users", {{"userID", S(aliceId)}, {"creations", Json{{"L", Json::array({S("levels/a/One.lvl")})}}}});
  const Json first = Login(*alice);
  // The item exists, but without a name. Being new therefore isn't decided by whether there is an
  // item, and the login fills in what's missing while it leaves "creations" alone.
  EXPECT_EQ(first["events"]["newUser"], 1);
  EXPECT_EQ(first["userData"]["username"], "You");
  EXPECT_EQ(first["userData"]["progress"], 0);
  EXPECT_EQ(first["userData"]["creations"], Json::array({"levels/a/One.lvl"}));
  // Read from the table, to show that the added fields were stored and not only put in the reply.
  EXPECT_EQ(StoredName(aliceId), "You");
  EXPECT_EQ(Login(*alice)["events"]["newUser"], 0);
}

TEST_F(UserFunctionsTest, LoginRequestsOutOfShapeAreRefused) {
  // In turn: an offset above 14, one below -12, one that isn't whole, a number where text is
  // expected, a version with an empty part, a version with a letter, no version, and a payload
  // that isn't an object.
  const std::vector<Json> refused = {{{"utcOffset", "15"}, {"kqVersion", "1.0"}},
                                     {{"utcOffset", "-13"}, {"kqVersion", "1.0"}},
                                     {{"utcOffset", "1.5"}, {"kqVersion", "1.0"}},
                                     {{"utcOffset", 1}, {"kqVersion", "1.0"}},
                                     {{"utcOffset", "2"}, {"kqVersion", "1..0"}},
                                     {{"utcOffset", "2"}, {"kqVersion", "v1"}},
                                     {{"utcOffset", "2"}},
                                     Json::array()};
  // Alice hasn't logged in yet, so a request accepted by mistake would create her item and show up
  // in the snapshot.
  const auto before = Snapshot();
  for (const auto& payload : refused) {
    const auto response = Call(*alice, "UserLogin_JS", payload);
    EXPECT_NE(response.functionError, "") << payload.dump();
  }
  EXPECT_EQ(Snapshot(), before);
  // Both ends of the range are allowed: -12 and 14 pass, while -13 and 15 were refused above.
  for (const char* offset : {"-12", "0", "14"}) EXPECT_TRUE(UserFunctions::IsUtcOffset(offset)) << offset;
}

TEST_F(UserFunctionsTest, NamesArePlainTextOfFourToFifteenCharacters) {
  Login(*alice);
  EXPECT_EQ(Call(*alice, "UpdateUsername_JS", {{"username", "Ada Lovelace"}}).functionError, "");
  EXPECT_EQ(StoredName(aliceId), "Ada Lovelace");
  EXPECT_EQ(Call(*alice, "UpdateUsername_JS", {{"username", "Åsa ß"}}).functionError, "") << "characters, not bytes";

  const auto before = Snapshot();
  // "Al" is too short with 2 characters and the exclamation marks bring the next one to 16, one
  // too many. The others have a fitting length and fail on their content: a single "<" or ">" is
  // enough, and so is a tab or another control character.
  for (const std::string name :
       {"<b>Al</b>", "Al", "Sixteen chars!!!", "Tab\tbed", "Bell\x07me", "a<script>", "Over>Under"}) {
    EXPECT_NE(Call(*alice, "UpdateUsername_JS", {{"username", name}}).functionError, "") << name;
  }
  // Written by hand because dump() throws on text that isn't valid UTF-8, so the request would
  // never leave the test.
  EXPECT_NE(CallWithText(*alice, "UpdateUsername_JS", "{\"username\": \"Bad\xff\xfe\"}").functionError, "");
  // Renaming doesn't create a user; only a login does that here.
  EXPECT_NE(Call(*bob, "UpdateUsername_JS", {{"username", "Bobby"}}).functionError, "") << "bob has no user yet";
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(StoredName(aliceId), "Åsa ß");
}

TEST_F(UserFunctionsTest, ACallerDeletesOnlyTheirOwnAccountAndItsTokenStopsWorking) {
  Login(*alice);
  Login(*bob);
  const std::string level = "levels/" + aliceId + "/Hills.lvl";
  const std::string thumbnail = "thumbnails/" + aliceId + "/Hills.jpg";
  const std::string bobLevel = "levels/" + bobId + "/Mine.lvl";
  SeedObject(level, "level", true);
  SeedObject(thumbnail, "jpeg", true);
  SeedObject(bobLevel, "bob's", true);
  // Alice's "creations" also lists Bob's level. Deletion that followed this list without looking
  // at the folder in each key would remove his file.
  SeedItem("KQ_Users",
           {{"userID", S(aliceId)}, {"username", S("Alice")}, {"creations", Value{{"L", {S(level), S(bobLevel)}}}}});
  // The datasets are reached on the cloud's own thread. The entry gives Alice synced data, so the
  // check at the end has something that must disappear.
  server->RunOnCloudThread([&] {
    Platform::Cloud::Local::Caller owner = Caller::Client(aliceId);
    ASSERT_TRUE(
        server->Datasets()
            .Update(owner, aliceId, "beatlevels", {{Platform::Cloud::SyncService::Patch::Op::Replace, "L1", "{}", 0}})
            .Ok());
  });

  // Hostile: naming another player, or a malformed request, changes nothing.
  const auto before = Snapshot();
  // The userID has to be present and be the caller's own, and deleteLevels has to be a real
  // boolean: the text "yes" isn't taken as true.
  for (const Json& payload : {Json{{"userID", bobId}, {"deleteLevels", true}}, Json{{"deleteLevels", true}},
                              Json{{"userID", aliceId}, {"deleteLevels", "yes"}}}) {
    EXPECT_NE(Call(*alice, "DeleteUser", payload).functionError, "") << payload.dump();
  }
  EXPECT_EQ(Snapshot(), before);

  // Read before the deletion, so the same token can be tried against the server afterwards.
  const auto token = Platform::Cloud::Local::IdentityCache(DataFolder("alice")).Read()->token;
  const auto deleted = Call(*alice, "DeleteUser", {{"userID", aliceId}, {"deleteLevels", true}});
  EXPECT_EQ(deleted.functionError, "") << deleted.payload;
  EXPECT_FALSE(StoredItem("KQ_Users", UserKey(aliceId)));
  EXPECT_TRUE(StoredItem("KQ_Users", UserKey(bobId)));
  // Starts with a value, and datasetsGone starts as false, so both checks fail if the block below
  // doesn't set them.
  std::optional<std::string> identity = "?";
  bool datasetsGone = false;
  server->RunOnCloudThread([&] {
    identity = server->Authenticate(token);
    // Asked as the cloud and not as Alice, whose identity no longer exists at this point.
    const auto datasets = server->Datasets().Datasets(Caller::Cloud(), aliceId);
    datasetsGone = datasets.Ok() && datasets.value->empty();
  });
  EXPECT_FALSE(identity) << "the old token is refused";
  EXPECT_TRUE(datasetsGone);
  // Looks at the files themselves, since an object's key is also its path under the cloud folder.
  EXPECT_FALSE(std::filesystem::exists(CloudFolder() / level));
  EXPECT_FALSE(std::filesystem::exists(CloudFolder() / thumbnail));
  EXPECT_TRUE(std::filesystem::exists(CloudFolder() / bobLevel)) << "only keys under the caller's folder";
}

}  // namespace
