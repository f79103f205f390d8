/*
 * Tests buying, granting, the mailbox, achievements, likes and plays through the functions and
 * queues a client would use. Each fixture test starts with alice logged in on a small catalog, so
 * the expected amounts follow from its Initial values. The calls go through Call or Send, and the
 * results are read back from the stored rows. Refusals are checked against a snapshot, because a
 * refused call must leave the cloud unchanged. Later tests swap in a registry with an extra reward
 * cause and compare the tutorial flags with the shipped states.
 */
#include "cloud_functions/ItemFunctions.h"
#include "cloud_functions/QueueFunctions.h"
#include "cloud_functions/UserValueFunctions.h"
#include "platform/cloud/FunctionQueue.h"
#include "platform/cloud/FunctionTable.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cloud_functions/PlainValues.h"
#include "cloud_functions/support/CatalogZip.h"
#include "cloud_functions/UserFunctions.h"
#include "cloud_functions/UserWriteRules.h"
#include "platform/cloud/support/LocalCloudFixture.h"

namespace {

using CloudFunctions::CatalogCopy;
using CloudFunctions::FunctionRegistry;
using Platform::Cloud::FunctionContext;
using Platform::Cloud::FunctionService;
using Json = nlohmann::ordered_json;
namespace ItemFunctions = CloudFunctions::ItemFunctions;
using TestSupport::N;
using TestSupport::Part;
using TestSupport::S;

// A small catalog: two currencies, a hat at 100 GOLD or 3 GEM, a stackable
// slot currency capped at 5 and one achievement.
std::map<std::string, Json> SmallCatalog() {
  // The amounts are chosen so that the limits are quickly reached. 150 GOLD pays for one item at
  // 100 but not for two, 5 GEM would cover the hat's other price, the crown has no GEM price at
  // all, and 3 slots under a cap of 5 leave room for two more.
  return {
      {"GOLD", {{"Key", "GOLD"}, {"Type", "CURRENCY"}, {"Tags", Json::array()}, {"Initial", 150}}},
      {"GEM", {{"Key", "GEM"}, {"Type", "CURRENCY"}, {"Tags", Json::array()}, {"Initial", 5}}},
      {"PROJECT_SLOTS",
       {{"Key", "PROJECT_SLOTS"}, {"Type", "CURRENCY"}, {"Tags", Json::array()}, {"Initial", 3}, {"Max", 5}}},
      {"HAT", {{"Key", "HAT"}, {"Type", "INVENTORYITEM"}, {"Tags", {"Head"}}}},
      {"CROWN", {{"Key", "CROWN"}, {"Type", "INVENTORYITEM"}, {"Tags", {"Head"}}}},
      {"CAT", {{"Key", "CAT"}, {"Type", "INVENTORYITEM"}, {"Tags", {"Avatar"}}}},
      {"OWL", {{"Key", "OWL"}, {"Type", "INVENTORYITEM"}, {"Tags", {"Avatar"}}}},
      // Progress items: owning one grants its flags.
      {"EDITOR_PASS",
       {{"Key", "EDITOR_PASS"},
        {"Type", "INVENTORYITEM"},
        {"Tags", {"Progress"}},
        {"CustomData", {{"progress", {16}}}}}},
      {"BROWSER_PASS",
       {{"Key", "BROWSER_PASS"},
        {"Type", "INVENTORYITEM"},
        {"Tags", {"Progress"}},
        {"CustomData", {{"progress", {32, 64}}}}}},
      {"BUY_HAT",
       {{"Key", "BUY_HAT"},
        {"Type", "VIRTUALPURCHASE"},
        {"Tags", Json::array()},
        {"Costs", {{"Items", Json::array()}, {"Currencies", {Part("GOLD", 100), Part("GEM", 3)}}}}}},
      {"BUY_CROWN",
       {{"Key", "BUY_CROWN"},
        {"Type", "VIRTUALPURCHASE"},
        {"Tags", Json::array()},
        {"Costs", {{"Currencies", {Part("GOLD", 100)}}}}}},
      {"ACHIEVEMENT_LIST",
       {{"Key", "ACHIEVEMENT_LIST"},
        {"Type", "METADATA"},
        {"Tags", Json::array()},
        {"CustomData",
         {{"Regular",
           {{{"id", 2115},
             {"goal", 2},
             {"rewards", {{{"id", "GEM"}, {"amount", 10}}, {{"id", "PROJECT_SLOTS"}, {"amount", 1}}}}}}}}}}},
  };
}

// Alice is the player under test: Granted, Stored, Like, Play and Post work on her. Bob owns two
// of the levels and serves as the other player.
class ItemFunctionsTest : public TestSupport::LocalCloudFixture {
protected:
  void SetUp() override {
    LocalCloudFixture::SetUp();
    auto registry = TestSupport::ItemRegistry();
    ItemFunctions::RegisterCounts(*registry);
    CloudFunctions::QueueFunctions::Register(*registry);
    server->DeclareTable({"KQ_Levels", "uuid", "", {}});
    // Two levels by bob and one by alice, all with zero counts. Two are needed to tell a second
    // like of one level from a like of another level.
    for (const auto& [key, creator] : {std::pair{bobLevel, bobId}, {otherBobLevel, bobId}, {aliceLevel, aliceId}})
      SeedItem("KQ_Levels",
               {{"uuid", S(key)}, {"creator_id", S(creator)}, {"likes", N(0)}, {"plays", N(0)}, {"wins", N(0)}});
    // The cloud's own operations, reachable from the tests only.
    registry->AddFunction("Test_PostMessage", [](const std::string& payload, FunctionContext& context) {
      const Json request = Json::parse(payload);
      return ItemFunctions::PostMessage(context, request["userID"], request["message"]);
    });
    // Achievement progress has no client function here, so this lets a test move it by an exact
    // amount.
    registry->AddFunction("Test_Advance", [](const std::string& payload, FunctionContext& context) {
      const Json request = Json::parse(payload);
      ItemFunctions::AdvanceAchievement(context, request["userID"], request["id"], request["amount"]);
      return std::string("true");
    });
    CloudFunctions::UserValueFunctions::Register(*registry);
    server->SetFunctionHost(registry);
    // The catalog has to be in storage before the login below, which gives alice the Initial
    // amounts the tests count from.
    SeedObject(CatalogCopy::objectKey, TestSupport::CatalogZip(SmallCatalog()), false);
    Call(*alice, "UserLogin_JS", {{"utcOffset", "1"}, {"kqVersion", "1.4.2"}});
  }

  // A function's refusal still counts as an answered call, so it has to be read from
  // functionError. If the call itself failed, the test is marked failed and an empty response is
  // returned.
  FunctionService::Response Call(Client& client, const std::string& name, const Json& payload) {
    const auto answer = Await<FunctionService::Response>([&](auto reply) {
      client.Functions().Invoke({name, "PROD", payload.dump()}, reply);
    });
    EXPECT_TRUE(answer.Ok()) << answer.error.message;
    return answer.value.value_or(FunctionService::Response{});
  }
  // Goes out through alice's client whatever cognitoid is given, so a test can try to name
  // somebody else as the sender. Returns whether the queue took the message, not whether it had
  // any effect.
  bool Send(const std::string& queue, const Json& body, const std::string& cognitoid) {
    const auto sent = Await<std::string>([&](auto reply) {
      alice->Queue().Send({queue, body.dump(4), {{"cognitoid", cognitoid}}}, reply);
    });
    // The consumer's work has to be finished before a test reads the counts.
    server->WaitUntilIdle();
    return sent.Ok();
  }
  void Like(const std::string& level, bool like) {
    EXPECT_TRUE(Send("KQ_LikeLevelQueue", {{"uuid", level}, {"like", like}}, aliceId));
  }
  // One queue serves both events: playNotWin true reports a play and false reports a win.
  void Play(const std::string& level, bool play) {
    EXPECT_TRUE(Send("KQ_PlayAndWinLevel", {{"uuid", level}, {"playNotWin", play}}, aliceId));
  }
  long long Count(const std::string& level, const char* name) {
    // Typed numbers are stored as text under "N", hence the conversion.
    return std::stoll(StoredItem("KQ_Levels", {{"uuid", S(level)}})->at(name)["N"].template get<std::string>());
  }
  long long LikeProgress() {
    const Json achievements = Stored("achievements");
    // There is no entry until the first progress, which counts as 0.
    return achievements.contains("2115") ? achievements["2115"]["progress"].get<long long>() : 0;
  }

  const std::string bobLevel = "levels/bob/one.lvl";
  const std::string otherBobLevel = "levels/bob/two.lvl";
  const std::string aliceLevel = "levels/alice/mine.lvl";

  // The reply is parsed without exceptions, so a malformed payload gives a discarded value and the
  // message of the check above is still reported.
  Json Granted(const Json& payload) {
    const auto response = Call(*alice, "GrantReward_JS", payload);
    EXPECT_EQ(response.functionError, "") << response.payload;
    return Json::parse(response.payload, nullptr, false);
  }
  // A refused call answers a function error and leaves every row as it was.
  void ExpectRefusal(const std::string& name, const Json& payload) {
    const auto before = Snapshot();
    const auto response = Call(*alice, name, payload);
    EXPECT_NE(response.functionError, "") << name << " " << payload.dump() << " answered " << response.payload;
    EXPECT_EQ(Snapshot(), before) << name << " " << payload.dump();
  }
  // Reads alice's row. The attribute has to exist there, because at() throws otherwise.
  Json Stored(const char* attribute) {
    return CloudFunctions::ToPlain(StoredItem("KQ_Users", UserKey(aliceId))->at(attribute));
  }
  // Leaves an unread message in alice's mailbox and returns its id, which is the payload of the
  // posting function. The rewards map item keys to amounts and are passed on as they are, so a
  // test can post broken ones.
  std::string Post(const Json& rewards) {
    const Json message = {{"Title", "Hi"}, {"FromUsername", "Team"},           {"Text", "For you"},
                          {"Read", false}, {"SentOn", "2026-12-01T10:00:00Z"}, {"Rewards", rewards}};
    return Call(*alice, "Test_PostMessage", {{"userID", aliceId}, {"message", message}}).payload;
  }
};

TEST_F(ItemFunctionsTest, APurchaseChargesTheCatalogPriceInTheAskedCurrencyOnce) {
  // A price in the payload is not read: the hat costs 100 GOLD whatever the client says.
  const auto bought = Call(*alice, "BuyItem_JS", {{"itemKey", "HAT"}, {"currencyKey", "GOLD"}, {"price", 1}});
  ASSERT_EQ(bought.functionError, "") << bought.payload;
  const Json reply = Json::parse(bought.payload);
  EXPECT_EQ(reply["inventory"]["HAT"], 1);
  // 150 GOLD from the login minus the catalog's 100. The price of 1 in the payload would have left
  // 149.
  EXPECT_EQ(reply["inventory"]["GOLD"], 50);
  // Both sides are parsed again into the type that ignores member order, since the table and the
  // reply may list the items differently.
  EXPECT_EQ(nlohmann::json::parse(Stored("inventory").dump()), nlohmann::json::parse(reply["inventory"].dump()))
      << "the reply is what the table holds";

  // The hat costs 3 GEM and alice has 5, so it is owning one already that has to stop this
  // purchase.
  ExpectRefusal("BuyItem_JS", {{"itemKey", "HAT"}, {"currencyKey", "GEM"}});     // a second non-stackable hat
  ExpectRefusal("BuyItem_JS", {{"itemKey", "CROWN"}, {"currencyKey", "GOLD"}});  // 50 GOLD is below 100
  ExpectRefusal("BuyItem_JS", {{"itemKey", "CROWN"}, {"currencyKey", "GEM"}});   // no price in GEM
  ExpectRefusal("BuyItem_JS", {{"itemKey", "GOLD"}, {"currencyKey", "GOLD"}});   // nothing is sold without a record
  ExpectRefusal("BuyItem_JS", {{"itemKey", "HAT"}});
}

// The client's own writes that the catalog decides: the avatar it shows and
// the progress flags that only an owned progress item grants. The same rules
// hold for a write straight to the table and for one sent through
// "UpdateUserValues_JS" (the path of clouds whose access rules cannot judge
// values), and the function takes no attribute the client may not write.
TEST_F(ItemFunctionsTest, AClientWritesOnlyAnOwnedAvatarAndTheProgressFlagsItsItemsGrant) {
  using Platform::Cloud::TableService;
  // Offers the same table interface, so one list of cases can be run over both paths.
  Platform::Cloud::FunctionTable throughFunction(alice->Table(), alice->Functions());
  for (TableService* table :
       {static_cast<TableService*>(&alice->Table()), static_cast<TableService*>(&throughFunction)}) {
    SCOPED_TRACE(table == &throughFunction ? "through UpdateUserValues_JS" : "straight to the table");
    // Inventory and progress are set anew in each round. Otherwise the second path would start
    // with the flags that the first one had written.
    Json inventory = Stored("inventory");
    inventory["HAT"] = 1;
    inventory["CAT"] = 1;
    inventory["BROWSER_PASS"] = 1;
    auto user = *StoredItem("KQ_Users", UserKey(aliceId));
    user["inventory"] = CloudFunctions::ToTyped(inventory);
    user["progress"] = N(1);
    SeedItem("KQ_Users", user);
    // Sends a plain PUT of one attribute, as a client would, and returns whether it was accepted.
    const auto write = [&](const char* name, TableService::AttributeValue value) {
      TableService::UpdateItem request;
      request.tableName = "KQ_Users";
      request.key = UserKey(aliceId);
      request.attributeUpdates[name] = {std::move(value), TableService::AttributeUpdate::Action::PUT};
      return Await<TableService::Item>([&](auto reply) { table->Update(request, reply); }).Ok();
    };
    struct Case {
      const char* what;
      const char* name;
      TableService::AttributeValue value;
      bool allowed;
    };
    // The order matters, because an accepted write is the starting point of the next case.
    // Progress goes from 1 to 5, then 37, then 101, while the refused values leave it where it
    // was. BROWSER_PASS is owned and grants 32 and 64. EDITOR_PASS is not, so its 16 is refused
    // even on top of flags that are all allowed.
    const std::vector<Case> cases = {
        {"an owned avatar", "avatarID", S("CAT"), true},
        {"an owned item that is no avatar", "avatarID", S("HAT"), false},
        {"an avatar not owned", "avatarID", S("OWL"), false},
        {"a tutorial flag", "progress", N(1 | 4), true},
        {"the level browser's first visit", "progress", N(1 | 4 | 32), true},
        {"a flag neither of a tutorial nor of an owned item", "progress", N(1 | 4 | 2), false},
        {"the flags of an owned item", "progress", N(1 | 4 | 32 | 64), true},
        {"a flag of an item not owned", "progress", N(1 | 4 | 32 | 64 | 16), false},
        {"every flag at once", "progress", N(2147483647), false},
        {"the inventory", "inventory", CloudFunctions::ToTyped(Json{{"GEM", 999}}), false},
        {"the rank", "rank", N(9), false},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      const auto before = Snapshot();
      EXPECT_EQ(write(c.name, c.value), c.allowed);
      if (c.allowed) {
        // Checks the stored value too, since an accepted request might still have written
        // something else.
        EXPECT_EQ(StoredItem("KQ_Users", UserKey(aliceId))->at(c.name), c.value);
      } else {
        EXPECT_EQ(Snapshot(), before);
      }
    }
  }
}

// 5 GEM and 3 slots come from the login, so the message makes them 9 and 4. The redeemed mark is
// what refuses the second claim.
TEST_F(ItemFunctionsTest, AMessageIsGrantedOnceAndMarkedRedeemedInTheSameWrite) {
  const std::string id = Post({{"GEM", 4}, {"PROJECT_SLOTS", 1}});
  const Json reply = Granted({{"cause", "message"}, {"id", id}});
  EXPECT_EQ(reply["granted"], (Json{{{"key", "GEM"}, {"amount", 4}}, {{"key", "PROJECT_SLOTS"}, {"amount", 1}}}));
  // An owned stackable item granted again is added to, not lost.
  EXPECT_EQ(reply["inventory"]["GEM"], 9);
  EXPECT_EQ(reply["inventory"]["PROJECT_SLOTS"], 4);
  EXPECT_EQ(Stored("mailbox")[0]["Redeemed"], true);

  ExpectRefusal("GrantReward_JS", {{"cause", "message"}, {"id", id}});
  ExpectRefusal("GrantReward_JS", {{"cause", "message"}, {"id", "no-such-message"}});
  // A valid message id does not help under another cause.
  ExpectRefusal("GrantReward_JS", {{"cause", "daily"}, {"id", id}});
  ExpectRefusal("GrantReward_JS", {{"cause", "message"}});
}

TEST_F(ItemFunctionsTest, AnotherPlayersMessageCannotBeClaimedReadOrDeleted) {
  // Bob needs a row of his own before a message can be put in his mailbox.
  Call(*bob, "UserLogin_JS", {{"utcOffset", "1"}, {"kqVersion", "1.4.2"}});
  const Json message = {{"Title", "Bob's"}, {"FromUsername", "Team"},           {"Text", "For bob"},
                        {"Read", false},    {"SentOn", "2026-12-01T10:00:00Z"}, {"Rewards", {{"GEM", 50}}}};
  const std::string bobsMessage = Call(*bob, "Test_PostMessage", {{"userID", bobId}, {"message", message}}).payload;
  for (const char* function : {"GrantReward_JS", "ReadMessage_JS", "DeleteMessage_JS"}) {
    SCOPED_TRACE(function);
    Json payload = {{"id", bobsMessage}};
    // Of the three functions, the grant alone needs a cause. Leaving it out would get the call
    // refused for the wrong reason.
    if (std::string(function) == "GrantReward_JS") payload["cause"] = "message";
    ExpectRefusal(function, payload);
  }
  // Checks bob's side as well: his message is still there, unread and unredeemed.
  const Json bobs = CloudFunctions::ToPlain(StoredItem("KQ_Users", UserKey(bobId))->at("mailbox"));
  ASSERT_EQ(bobs.size(), 1u);
  EXPECT_EQ(bobs[0]["Redeemed"], false);
  EXPECT_EQ(bobs[0]["Read"], false);
}

TEST_F(ItemFunctionsTest, ReadingMarksOnlyThatMessageAndDeletingWaitsForItsClaim) {
  const std::string withRewards = Post({{"GEM", 4}});
  const std::string plain = Post(Json::object());
  // The message with rewards was posted first, so it is mailbox entry 0 and the plain one is entry
  // 1.
  EXPECT_EQ(Json::parse(Call(*alice, "ReadMessage_JS", {{"id", plain}}).payload), (Json{{"id", plain}}));
  EXPECT_EQ(Stored("mailbox")[0]["Read"], false);
  EXPECT_EQ(Stored("mailbox")[1]["Read"], true);

  // Unclaimed rewards keep the message; once redeemed it goes.
  ExpectRefusal("DeleteMessage_JS", {{"id", withRewards}});
  Granted({{"cause", "message"}, {"id", withRewards}});
  // Both go now: one has been redeemed and the other never had rewards to claim.
  for (const std::string& id : {withRewards, plain})
    EXPECT_EQ(Json::parse(Call(*alice, "DeleteMessage_JS", {{"id", id}}).payload), (Json{{"id", id}}));
  EXPECT_EQ(Stored("mailbox"), Json::array());
  // Gone is gone: a second delete, a read or a claim of it is refused.
  ExpectRefusal("DeleteMessage_JS", {{"id", plain}});
  ExpectRefusal("ReadMessage_JS", {{"id", plain}});
  ExpectRefusal("GrantReward_JS", {{"cause", "message"}, {"id", withRewards}});
  ExpectRefusal("ReadMessage_JS", Json::object());
}

// In the first two sets a good part, 4 GEM, stands beside a bad one: an empty key or an unknown
// item. The good part must not be paid on its own. The other two hold a negative amount and an
// amount given as text.
TEST_F(ItemFunctionsTest, AMessageWithARewardThatNamesNoItemGrantsNothing) {
  for (const Json& rewards :
       {Json{{"GEM", 4}, {"", 1}}, Json{{"GEM", 4}, {"NOT_IN_CATALOG", 1}}, Json{{"GEM", -100}}, Json{{"GEM", "4"}}}) {
    // Posting succeeds even with broken rewards, as they are judged at the claim. The snapshot is
    // therefore taken after the post.
    const std::string id = Post(rewards);
    const auto before = Snapshot();
    const auto response = Call(*alice, "GrantReward_JS", {{"cause", "message"}, {"id", id}});
    EXPECT_EQ(response.functionError, ItemFunctions::rewardRefusal) << rewards.dump();
    EXPECT_EQ(Snapshot(), before) << rewards.dump();
  }
}

// The goal is 2, so the first advance leaves the achievement short and the second reaches it. The
// two ways of claiming refuse differently: GrantReward_JS answers a function error, while
// ClaimAchievement_JS answers "false".
TEST_F(ItemFunctionsTest, AnAchievementIsGrantedOnceAtItsGoal) {
  const auto claim = [&] { return Call(*alice, "ClaimAchievement_JS", {{"achievementID", 2115}}); };
  Call(*alice, "Test_Advance", {{"userID", aliceId}, {"id", 2115}, {"amount", 1}});
  ExpectRefusal("GrantReward_JS", {{"cause", "achievement"}, {"id", "2115"}});
  EXPECT_EQ(claim().payload, "false") << "below its goal";

  Call(*alice, "Test_Advance", {{"userID", aliceId}, {"id", 2115}, {"amount", 1}});
  EXPECT_EQ(claim().payload, "true");
  // 5 GEM from the login plus 10, and below it 3 slots plus 1.
  EXPECT_EQ(Stored("inventory")["GEM"], 15);
  EXPECT_EQ(Stored("inventory")["PROJECT_SLOTS"], 4);
  // The completion date is "0" as long as the reward has not been claimed.
  EXPECT_NE(Stored("achievements")["2115"]["completiondate"], "0");

  const auto before = Snapshot();
  EXPECT_EQ(claim().payload, "false") << "a replay";
  ExpectRefusal("GrantReward_JS", {{"cause", "achievement"}, {"id", "2115"}});
  EXPECT_EQ(Snapshot(), before);
}

// The slots go 3, 4, 5 and stay at 5. The third claim still succeeds although it adds nothing,
// because Granted expects no error in any round.
TEST_F(ItemFunctionsTest, AStackStopsAtItsCap) {
  for (int round = 0; round < 3; ++round) Granted({{"cause", "message"}, {"id", Post({{"PROJECT_SLOTS", 1}})}});
  EXPECT_EQ(Stored("inventory")["PROJECT_SLOTS"], 5);
}

// Where a queue cannot tell who sent a message, likes and plays go through
// "SendToQueue_JS": whatever sender the client names, the caller is taken.
TEST_F(ItemFunctionsTest, AMessageSentThroughTheFunctionCountsForTheCallerWhateverSenderItNames) {
  Platform::Cloud::FunctionQueue queue(alice->Functions());
  const auto send = [&](const std::string& queueName, const Json& body, const std::string& sender) {
    // The queue is named by a full URL here, and the message must still reach the consumer of the
    // queue at its end.
    Platform::Cloud::QueueService::Message message{
        "https://queue.example/123/" + queueName, body.dump(), {{"cognitoid", sender}}};
    return Await<std::string>([&](auto reply) { queue.Send(message, reply); }).Ok();
  };
  // Named as bob, the like of bob's own level would be dropped: it counts as alice's.
  EXPECT_TRUE(send("KQ_LikeLevelQueue", {{"uuid", bobLevel}, {"like", true}}, bobId));
  EXPECT_EQ(Count(bobLevel, "likes"), 1);
  EXPECT_EQ(Stored("likes"), (Json{bobLevel}));
  const auto before = Snapshot();
  // An unknown queue and an oversized body are refused outright, so the sender learns of it and
  // nothing is queued.
  EXPECT_FALSE(send("SomeOtherQueue", {{"uuid", bobLevel}, {"like", true}}, aliceId));
  EXPECT_FALSE(send("KQ_LikeLevelQueue", {{"uuid", std::string(5000, 'x')}}, aliceId));
  EXPECT_EQ(Snapshot(), before);
}

// The player's likes list makes repeated messages harmless: a like counts if the level is not in
// it, an unlike if it is. Achievement progress is kept apart from that list. It reaches 2 with the
// second level, and liking the first one again after an unlike does not move it.
TEST_F(ItemFunctionsTest, LikesCountOncePerPlayerAndLevelAndTheFirstLikeMovesTheAchievementOnce) {
  Like(bobLevel, true);
  Like(bobLevel, true);
  EXPECT_EQ(Count(bobLevel, "likes"), 1) << "two likes of one level by one player";
  EXPECT_EQ(Stored("likes"), (Json{bobLevel}));
  Like(bobLevel, false);
  EXPECT_EQ(Count(bobLevel, "likes"), 0);
  EXPECT_EQ(Stored("likes"), Json::array());
  Like(bobLevel, false);
  EXPECT_EQ(Count(bobLevel, "likes"), 0) << "an unlike without a like";

  Like(otherBobLevel, true);
  EXPECT_EQ(LikeProgress(), 2);
  Like(bobLevel, true);
  EXPECT_EQ(Count(bobLevel, "likes"), 1);
  EXPECT_EQ(LikeProgress(), 2) << "a level counts once for the achievement";

  // These sends are accepted by the queue and have no effect later, so it is the table items that
  // are compared.
  const auto before = Snapshot()["table items"];
  Like(aliceLevel, true);
  Like("levels/nobody/none.lvl", true);
  EXPECT_TRUE(Send("KQ_LikeLevelQueue", {{"uuid", bobLevel}, {"like", "yes"}}, aliceId));
  EXPECT_EQ(Snapshot()["table items"], before) << "own levels, unknown levels and broken bodies change nothing";
}

TEST_F(ItemFunctionsTest, TheSenderIsTheAuthenticatedOneAndPlaysAreRateLimited) {
  // A message naming another sender is refused: alice cannot like her own level as bob.
  const auto before = Snapshot()["table items"];
  EXPECT_FALSE(Send("KQ_LikeLevelQueue", {{"uuid", aliceLevel}, {"like", true}}, bobId));
  EXPECT_EQ(Snapshot()["table items"], before);

  // The plays fall at 0, 6 and so on up to 54 seconds, and the first is the one that counts. The
  // win afterwards still counts, so the plays do not use up its turn.
  for (int play = 0; play < 10; ++play) {
    Play(bobLevel, true);
    now += std::chrono::seconds(6);
  }
  Play(bobLevel, false);
  EXPECT_EQ(Count(bobLevel, "plays"), 1) << "ten plays in a minute";
  EXPECT_EQ(Count(bobLevel, "wins"), 1);
  // Long enough after the counted play for the next one to count again.
  now += std::chrono::minutes(10);
  Play(bobLevel, true);
  EXPECT_EQ(Count(bobLevel, "plays"), 2);
  // A player's own level gains no plays from its creator, just as it gains no likes.
  Play(aliceLevel, true);
  EXPECT_EQ(Count(aliceLevel, "plays"), 0);
}

}  // namespace

namespace {

// The cloud's tutorial flags are the ones the shipped tutorial states stand for.
TEST(UserWriteRulesTest, TheTutorialFlagsAreTheFlagsOfTheShippedTutorialStates) {
  std::ifstream in(std::filesystem::path(TAMBLE_SOURCE_DIR) / "assets" / "tutorials" / "states.json");
  const auto states = nlohmann::json::parse(in);
  // Joins the flags of all the states with OR. A state without a progress member adds 0. The
  // constant and states.json have to be changed together, or this fails.
  long long flags = 0;
  for (const auto& state : states.at("states")) flags |= state.value("progress", 0LL);
  EXPECT_EQ(flags, CloudFunctions::UserWriteRules::tutorialFlags);
}

}  // namespace

namespace {

// A rule may add members to the player's record (a rank, a ledger); the
// grant's own mark must still be stored, and a replay refused.
TEST_F(ItemFunctionsTest, AGrantWhoseRuleAddsToTheRecordIsStillMarkedOnce) {
  // A second registry replaces the one from SetUp, with the extra cause in place. Alice's row and
  // the catalog stay, so she still starts from 5 GEM.
  auto registry = std::make_shared<CloudFunctions::FunctionRegistry>();
  auto catalog = std::make_shared<CatalogCopy>();
  CloudFunctions::UserFunctions::Register(*registry, catalog);
  auto causes = ItemFunctions::RewardCauses::Standard();
  causes->Add("growing", [](Json& user, const std::string&, FunctionContext&, CatalogCopy&) {
    // ordered_json keeps its members in a vector, so this many additions make it reallocate. A
    // reference into the record taken before the rule ran would then dangle, and a mark written
    // through it would be lost.
    for (int i = 0; i < 40; ++i) user["added" + std::to_string(i)] = i;
    return ItemFunctions::Rewards{{"GEM", 2}};
  });
  ItemFunctions::Register(*registry, catalog, causes);
  server->SetFunctionHost(registry);
  const Json reply = Granted({{"cause", "growing"}, {"id", "1"}});
  EXPECT_EQ(reply["inventory"]["GEM"], 7);
  // The mark joins cause and id with a colon. It is stored with the grant and is what refuses the
  // same claim below.
  EXPECT_EQ(Stored("grants"), (Json{"growing:1"}));
  ExpectRefusal("GrantReward_JS", {{"cause", "growing"}, {"id", "1"}});
  EXPECT_EQ(Stored("inventory")["GEM"], 7);
}

}  // namespace
