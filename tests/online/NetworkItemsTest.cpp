// The client half of purchases, grants and the mailbox: what is sent, and
// how the local inventory follows the cloud's answer or is taken back.
#include <gtest/gtest.h>

#include "foundation/support/LogCapture.h"
#include "online/LevelHandler.h"
#include "online/MultiTypeDictionary.h"
#include "online/NetworkManager.h"
#include "online/User.h"
#include "online/UserManager.h"
#include "support/OnlineCloudFixture.h"
#include "support/ScriptedFunctions.h"
#include "support/UserDoubles.h"

namespace {

using TambleEngine::Network::User;
using TambleEngine::Network::UserManager;
using Json = nlohmann::ordered_json;
using Response = Platform::Cloud::FunctionService::Response;
using Progress = User::Progress;

// Wraps a JSON value as a cloud function's successful answer: the text goes into payload and
// functionError keeps its default. A bare value works as well as an object, so Reply(false) sends
// the text false.
Response Reply(const Json& payload) {
  Response response;
  response.payload = payload.dump();
  return response;
}
// The opposite of Reply: functionError is filled in and payload is left alone, which is how these
// tests script a function that turns a request down.
Response Refusal(const std::string& error) {
  Response response;
  response.functionError = error;
  return response;
}

// Every message sent, with the identity id the front door had at that moment.
class RecordingQueue final : public Platform::Cloud::QueueService {
public:
  // Stores the message before answering, and answers inside the call itself, so a test reads the
  // sent messages in the order the client issued them. The reply may be an empty function, which
  // would throw if called, hence the check.
  void Send(Message message, Platform::Cloud::CloudReply<std::string> reply) override {
    sent.push_back(std::move(message));
    if (reply) reply(Platform::Cloud::CloudResult<std::string>::Success("id"));
  }
  std::vector<Message> sent;
};

// Puts a signed-in player with a known inventory on the embedded cloud. The cloud functions are
// scripted per test through functions->handlers, while queue messages and progression calls are
// recorded in queue and journal. A test issues a request, may look at the optimistic local state,
// then calls Settle and checks what the cloud's answer made of it.
class NetworkItemsTest : public TestSupport::OnlineCloudFixture {
protected:
  void SetUp() override {
    OnlineCloudFixture::SetUp();
    functions = std::make_shared<TestSupport::ScriptedFunctions>();
    cloud.server->SetFunctionHost(functions);
    auto recording = std::make_unique<TestSupport::RecordingUserProgression>(journal);
    // The pointer has to be taken before the std::move into Install below, which leaves recording
    // empty. The item entries are then filled in through it.
    progression = recording.get();
    progression->AddShippedItems();
    progression->items["HAT"] = {{"Head"}, true, std::nullopt};
    progression->items["GOLD"] = {{"Currency"}, true, std::nullopt};
    progression->items["GEM"] = {{"Currency"}, true, std::nullopt};
    progression->items["PROJECT_SLOTS"] = {{"Currency"}, true, std::nullopt};
    progression->items["BORDER_GOLDEN"] = {{"AvatarBorder"}, true, std::nullopt};
    // The last field joins two progress flags with a bitwise or, so adding this one item should
    // open both editing and playing. SpecialItemsTakeEffectAndAnUnknownOneIsLogged checks the two
    // flags separately.
    progression->items["UNLOCK_EDITOR"] = {
        {"Progress"}, true, std::nullopt, static_cast<std::int32_t>(Progress::EDIT_ACCESS | Progress::PLAY_ACCESS)};
    TambleEngine::Network::UserProgression::Install(std::move(recording));
    NetworkManager::Reset();
    auto& client = Client("alice");
    // Built from alice's own client services, except for the queue, which is the fixture's
    // recorder. It is passed by address and stays valid through TearDown, because a fixture's
    // members are destroyed only after that.
    NetworkManager::aws = std::make_unique<TambleEngine::Network::ClientAWSManager>(
        TambleEngine::Network::CloudClients{client.Identity(), client.Sync(), client.Functions(), client.Table(),
                                            cloud.DataFolder("alice"), &client.Storage(), "tamble-levels", &queue});
    NetworkManager::aws->LoginToAWS();
    // The login has to be answered before the user is built and a test starts sending, since the
    // messages carry the identity id that comes out of it.
    Settle();
    auto reply = TestSupport::ScriptedFunctions::NewUserReply();
    // The expected amounts in the tests count from these numbers. With 150 GOLD at the start,
    // optimistic adds of 50 and 20 show 220 until the cloud answers.
    reply["userData"]["inventory"] = {{"GOLD", 150}, {"PROJECT_SLOTS", 3}, {"BORDER_WOOD", 1}};
    // Makes this level one of the player's own creations, which the like and play tests need to
    // show that own levels send nothing.
    reply["userData"]["creations"] = {ownLevel};
    UserManager::User = std::make_unique<User>(MultiTypeDictionary::FromJson(reply));
    Settle();
  }
  void TearDown() override {
    // The flag is static and one test turns it on. Without this line it would stay on for
    // whichever test runs next.
    NetworkManager::countsPlays = false;
    OnlineCloudFixture::TearDown();
    TambleEngine::Network::UserProgression::Install(nullptr);
  }
  long long Local(const std::string& key) { return UserManager::User->Inventory().Amount(key); }
  bool Owns(const std::string& key) { return UserManager::User->Inventory().HasItem(key); }

  // Gives one line per sent message, made of the queue name and the body. The body is parsed and
  // dumped again, which removes the indentation, and the ordered JSON type keeps the members in
  // sent order so that the text can be compared directly.
  std::vector<std::string> Bodies() {
    std::vector<std::string> bodies;
    for (const auto& message : queue.sent) {
      // Compares the whole attribute map, so a missing identity id fails here and so does an extra
      // attribute.
      EXPECT_EQ(message.stringAttributes,
                (std::map<std::string, std::string>{{"cognitoid", NetworkManager::CognitoID()}}));
      bodies.push_back(message.queueUrl + " " + Json::parse(message.body).dump());
    }
    return bodies;
  }

  const std::string ownLevel = "levels/alice/mine.lvl";
  RecordingQueue queue;
  std::shared_ptr<TestSupport::ScriptedFunctions> functions;
  std::vector<std::string> journal;
  TestSupport::RecordingUserProgression* progression = nullptr;
};

// Offers two currencies for one item, in an order that shows which one is sent, and lets the cloud
// answer with an amount that no local calculation would reach.
TEST_F(NetworkItemsTest, APurchaseNamesOnlyTheFirstCurrencyAndTakesTheCloudsAmounts) {
  functions->handlers["BuyItem_JS"] = [](const std::string&) {
    return Reply({{"inventory", {{"GOLD", 50}, {"HAT", 1}, {"PROJECT_SLOTS", 3}}}});
  };
  int bought = 0;
  NetworkManager::BuyItem(
      "HAT", {{"GOLD", 1}, {"GEM", 3}}, [&] { ++bought; }, nullptr);
  Settle();
  EXPECT_EQ(functions->CallsOf("BuyItem_JS"), (std::vector<std::string>{R"({"itemKey":"HAT","currencyKey":"GOLD"})"}))
      << "no price leaves the client";
  EXPECT_EQ(bought, 1);
  EXPECT_EQ(Local("HAT"), 1);
  // Taking the price of 1 from 150 locally would give 149. The 50 can come only from the inventory
  // in the reply.
  EXPECT_EQ(Local("GOLD"), 50);

  // A refusal changes nothing locally and reaches the failure callback after the error dialog, which does not quit.
  functions->handlers["BuyItem_JS"] = [](const std::string&) { return Refusal("Refused: not enough GOLD."); };
  int failed = 0;
  NetworkManager::BuyItem(
      "CROWN", {{"GOLD", 100}}, [&] { ++bought; }, [&](const std::exception&) { ++failed; });
  Settle();
  EXPECT_EQ(failed, 1);
  // Still 1 from the first purchase, which shows that the refused one did not run its success
  // callback as well.
  EXPECT_EQ(bought, 1);
  EXPECT_EQ(fatal->reports.size(), 1u);
  EXPECT_EQ(fatal->quits, std::vector<bool>{false});
  EXPECT_FALSE(Owns("CROWN"));
  EXPECT_EQ(Local("GOLD"), 50);
}

// Runs a granted reward first and a refused one after it, on the same user, so the second half
// starts from the 4 PROJECT_SLOTS that the first half left.
TEST_F(NetworkItemsTest, AGrantTakesTheCloudsAmountsAndARefusalTakesBackTheOptimisticAdd) {
  functions->handlers["GrantReward_JS"] = [](const std::string&) {
    return Reply({{"granted", {{{"key", "PROJECT_SLOTS"}, {"amount", 1}}, {{"key", "BORDER_GOLDEN"}, {"amount", 1}}}},
                  {"inventory", {{"GOLD", 150}, {"PROJECT_SLOTS", 4}, {"BORDER_GOLDEN", 1}}}});
  };
  NetworkManager::ItemAmounts granted;
  NetworkManager::GrantReward(
      "message", "m-1", [&](const auto& pairs) { granted = pairs; }, nullptr);
  Settle();
  EXPECT_EQ(functions->CallsOf("GrantReward_JS"), (std::vector<std::string>{R"({"cause":"message","id":"m-1"})"}));
  EXPECT_EQ(granted, (NetworkManager::ItemAmounts{{"PROJECT_SLOTS", 1}, {"BORDER_GOLDEN", 1}}));
  EXPECT_EQ(Local("PROJECT_SLOTS"), 4) << "an owned stackable item granted again is kept";
  // The test does not equip the border itself. Receiving it in the granted inventory is enough for
  // it to become the equipped one.
  EXPECT_EQ(UserManager::User->GetCurrentlyEquippedItemWithTags({"AvatarBorder"}), "BORDER_GOLDEN");

  functions->handlers["GrantReward_JS"] = [](const std::string&) { return Refusal("Refused: already granted."); };
  int failures = 0;
  bool succeeded = false;
  // The last argument lists the items to add before the cloud has answered. GEM goes from none to
  // 10 and PROJECT_SLOTS from 4 to 5; the refusal then subtracts the same amounts, which brings
  // PROJECT_SLOTS back to 4 and removes GEM from the inventory.
  NetworkManager::GrantReward(
      "achievement", "2115", [&](const auto&) { succeeded = true; }, [&](const std::exception&) { ++failures; },
      {{"GEM", 10}, {"PROJECT_SLOTS", 1}});
  // Read before Settle on purpose: afterwards the refusal has been handled and the optimistic
  // amounts are gone.
  EXPECT_EQ(Local("GEM"), 10) << "shown at once";
  EXPECT_EQ(Local("PROJECT_SLOTS"), 5);
  Settle();
  EXPECT_EQ(failures, 1);
  EXPECT_FALSE(succeeded);
  EXPECT_FALSE(Owns("GEM"));
  EXPECT_EQ(Local("PROJECT_SLOTS"), 4);
}

// Here the function succeeds but grants less than the client had already shown: GOLD is confirmed,
// the HAT is not.
TEST_F(NetworkItemsTest, AnOptimisticAddThatTheCloudDidNotGrantGoesAgain) {
  functions->handlers["GrantReward_JS"] = [](const std::string&) {
    return Reply({{"granted", {{{"key", "GOLD"}, {"amount", 20}}}},
                  {"inventory", {{"GOLD", 170}, {"PROJECT_SLOTS", 3}, {"BORDER_WOOD", 1}}}});
  };
  NetworkManager::GrantReward("rank", "2", nullptr, nullptr, {{"GOLD", 20}, {"HAT", 1}});
  EXPECT_TRUE(Owns("HAT")) << "shown at once";
  Settle();
  // The start of 150 plus the optimistic 20 is already 170, and the cloud also says 170. A result
  // of 190 would mean the grant was added on top of the optimistic amount.
  EXPECT_EQ(Local("GOLD"), 170);
  EXPECT_FALSE(Owns("HAT")) << "the cloud's inventory is the whole new one";
  EXPECT_TRUE(Owns("BORDER_WOOD"));
}

// Two grants are under way at once, each with its own optimistic add. The answer to the first
// replaces the inventory with the cloud's, but the second add is still undecided then and must be
// neither lost nor removed twice.
TEST_F(NetworkItemsTest, AGrantAnsweredWhileAnotherWaitsKeepsTheOthersAddUntilItsOwnAnswer) {
  functions->handlers["GrantReward_JS"] = [](const std::string& payload) {
    // Choosing the answer by id ties the refusal to the second request, whatever order the two are
    // served in.
    if (Json::parse(payload).at("id") == "late") return Refusal("Refused: not earned.");
    return Reply({{"granted", {{{"key", "GOLD"}, {"amount", 50}}}},
                  {"inventory", {{"GOLD", 200}, {"PROJECT_SLOTS", 3}, {"BORDER_WOOD", 1}}}});
  };
  NetworkManager::GrantReward("rank", "first", nullptr, nullptr, {{"GOLD", 50}});
  NetworkManager::GrantReward("rank", "late", nullptr, nullptr, {{"GOLD", 20}, {"HAT", 1}});
  // The start of 150 with both adds on top: 150 + 50 + 20 = 220.
  EXPECT_EQ(Local("GOLD"), 220);
  Settle();
  // The first answer sets 200, on which the waiting 20 still counts, and the refusal takes that 20
  // off again. If the first answer had dropped the waiting add and the refusal still subtracted
  // it, 180 would be left.
  EXPECT_EQ(Local("GOLD"), 200) << "the cloud's amount, the refused add taken back once";
  EXPECT_FALSE(Owns("HAT"));
}

// A cause with its own record (the daily levels) answers it beside the grant.
TEST_F(NetworkItemsTest, AGrantWithItsReplyHandsOnTheCausesRecord) {
  functions->handlers["GrantReward_JS"] = [](const std::string&) {
    return Reply({{"granted", Json::array()},
                  {"inventory", {{"GOLD", 150}}},
                  {"dailyLevels", {{"day", "2026-12-27"}, {"levelSetsBeaten", 3}}}});
  };
  std::optional<Json> record;
  // This variant passes the parsed reply to the callback next to the granted amounts, so a caller
  // can read members that the plain GrantReward callback does not receive.
  NetworkManager::GrantRewardWithReply(
      "daily", "2026-12-27#levels/a/b.lvl",
      [&](const NetworkManager::ItemAmounts& granted, const Json& reply) {
        // An empty granted list still counts as success: the callback runs and simply receives no
        // amounts.
        EXPECT_TRUE(granted.empty());
        record = reply.at("dailyLevels");
      },
      nullptr);
  Settle();
  // An assertion that ends the test, because the next line dereferences the optional and must not
  // do so when the callback has not run.
  ASSERT_TRUE(record);
  EXPECT_EQ(record->at("levelSetsBeaten"), 3);
  EXPECT_EQ(functions->CallsOf("GrantReward_JS"),
            (std::vector<std::string>{R"({"cause":"daily","id":"2026-12-27#levels/a/b.lvl"})"}));
}

TEST_F(NetworkItemsTest, SpecialItemsTakeEffectAndAnUnknownOneIsLogged) {
  // The last argument of AddItemUnsafe is a failure callback and may be null. The effect of the
  // item is read after Settle, not straight after the call.
  NetworkManager::AddItemUnsafe("UNLOCK_EDITOR", 1, nullptr);
  Settle();
  EXPECT_TRUE(UserManager::User->HasProgressed(Progress::EDIT_ACCESS));
  EXPECT_TRUE(UserManager::User->HasProgressed(Progress::PLAY_ACCESS));

  // Capturing starts after the first add, so the expected error can come only from the unknown
  // item.
  TestSupport::LogCapture log;
  NetworkManager::AddItemUnsafe("NO_SUCH_ITEM", 2, nullptr);
  Settle();
  EXPECT_TRUE(log.Contains("NetworkManager: Couldn't find the item in the database. (ID:NO_SUCH_ITEM)",
                           TambleEngine::Debug::LogType::Error));
  EXPECT_EQ(Local("NO_SUCH_ITEM"), 2) << "the add itself stands";

  int failed = 0;
  NetworkManager::AddItemUnsafe("", 1, [&] { ++failed; });
  Settle();
  EXPECT_EQ(failed, 1);
  EXPECT_TRUE(functions->CallsOf("GrantReward_JS").empty()) << "a local add writes nothing to the cloud";
}

// Claims the same message twice, differing only in its Redeemed flag, to show that the flag alone
// decides whether the cloud is asked.
TEST_F(NetworkItemsTest, ARedeemedMessageSendsNothingAndAnOpenOneIsGrantedByItsId) {
  functions->handlers["GrantReward_JS"] = [](const std::string&) {
    return Reply({{"granted", {{{"key", "GOLD"}, {"amount", 5}}}}, {"inventory", {{"GOLD", 155}}}});
  };
  // The optional separates two outcomes that would look alike otherwise: a callback that ran with
  // no items, and a callback that did not run.
  std::optional<NetworkManager::ItemAmounts> answer;
  NetworkManager::ClaimMessageRewards(
      {{"ID", "m-2"}, {"Redeemed", true}, {"Rewards", {{"GOLD", 5}}}}, [&](const auto& pairs) { answer = pairs; },
      nullptr);
  Settle();
  ASSERT_TRUE(answer);
  EXPECT_TRUE(answer->empty());
  EXPECT_TRUE(functions->CallsOf("GrantReward_JS").empty());

  NetworkManager::ClaimMessageRewards(
      {{"ID", "m-2"}, {"Redeemed", false}, {"Rewards", {{"GOLD", 5}}}}, [&](const auto& pairs) { answer = pairs; },
      nullptr);
  Settle();
  // The Rewards inside the message are not sent. The request carries the id, and the amounts come
  // from the reply: 150 + 5 = 155 GOLD.
  EXPECT_EQ(functions->CallsOf("GrantReward_JS"), (std::vector<std::string>{R"({"cause":"message","id":"m-2"})"}));
  EXPECT_EQ(*answer, (NetworkManager::ItemAmounts{{"GOLD", 5}}));
  EXPECT_EQ(Local("GOLD"), 155);
}

TEST_F(NetworkItemsTest, ReadingAndDeletingAMessageNameOnlyItsIdAndPassARefusalOn) {
  functions->handlers["ReadMessage_JS"] = [](const std::string&) { return Reply({{"id", "m-1"}}); };
  functions->handlers["DeleteMessage_JS"] = [](const std::string&) {
    return Refusal("Refused: the message's rewards have not been claimed.");
  };
  // Both calls share the failure counter. With read at 1 and deleted at 0, the single failure must
  // belong to the deletion.
  int read = 0, deleted = 0, failed = 0;
  NetworkManager::ReadMessage(
      "m-1", [&] { ++read; }, [&](const std::exception&) { ++failed; });
  NetworkManager::DeleteMessage(
      "m-1", [&] { ++deleted; }, [&](const std::exception&) { ++failed; });
  Settle();
  EXPECT_EQ(functions->CallsOf("ReadMessage_JS"), (std::vector<std::string>{R"({"id":"m-1"})"}));
  EXPECT_EQ(functions->CallsOf("DeleteMessage_JS"), (std::vector<std::string>{R"({"id":"m-1"})"}));
  EXPECT_EQ(read, 1);
  EXPECT_EQ(deleted, 0);
  EXPECT_EQ(failed, 1);
}

// A reply of false is a function call that worked with a negative answer, and the caller has to
// receive it as a failure all the same.
TEST_F(NetworkItemsTest, AClaimAnsweredFalseFails) {
  bool claimed = false;
  // The flag is captured by reference, so changing it between the two claims changes the second
  // answer without installing a new handler.
  functions->handlers["ClaimAchievement_JS"] = [&](const std::string&) { return Reply(claimed); };
  std::vector<std::string> outcomes;
  // The callback receives a null exception_ptr on success. Otherwise the exception has to be
  // rethrown to read its message, since an exception_ptr gives no direct access to it.
  const auto record = [&](std::exception_ptr failure) {
    if (!failure) return outcomes.push_back("claimed");
    try {
      std::rethrow_exception(failure);
    } catch (const std::exception& error) {
      outcomes.push_back(error.what());
    }
  };
  NetworkManager::ClaimAchievement(2115, record);
  // The first claim must be served before the flag changes, or both claims could be answered with
  // true.
  Settle();
  claimed = true;
  NetworkManager::ClaimAchievement(2115, record);
  Settle();
  EXPECT_EQ(outcomes, (std::vector<std::string>{"Failed claming achievement!", "claimed"}));
}

TEST_F(NetworkItemsTest, LikesGoThroughTheQueueAndTheFirstLikeOfALevelMovesTheAchievementOnce) {
  using TambleEngine::GraphicalInterface::LevelHandler;
  const std::string level = "levels/bob/one.lvl";
  // Drops what SetUp caused to be written, so that the comparison with a single journal line
  // holds.
  journal.clear();
  LevelHandler::ToggleLikeProject(level);
  // The liking state is read straight after the toggle, before any Settle, so it has to change
  // without waiting for the cloud.
  EXPECT_TRUE(LevelHandler::IsLikingProject(level));
  LevelHandler::ToggleLikeProject(level);
  EXPECT_FALSE(LevelHandler::IsLikingProject(level));
  LevelHandler::ToggleLikeProject(level);
  LevelHandler::ToggleLikeProject(ownLevel);
  Settle();
  // Bodies compares the sent attribute with this id. If both were empty the comparison would still
  // pass, so the id is checked on its own first.
  EXPECT_FALSE(NetworkManager::CognitoID().empty());
  EXPECT_EQ(Bodies(), (std::vector<std::string>{"KQ_LikeLevelQueue {\"uuid\":\"levels/bob/one.lvl\",\"like\":true}",
                                                "KQ_LikeLevelQueue {\"uuid\":\"levels/bob/one.lvl\",\"like\":false}",
                                                "KQ_LikeLevelQueue {\"uuid\":\"levels/bob/one.lvl\",\"like\":true}"}))
      << "nothing for the player's own level";
  // The level is liked, unliked and liked again, yet the achievement advances once. Repeating a
  // like on the same level must not count again.
  EXPECT_EQ(journal, (std::vector<std::string>{"advance 2115 by 1"}));
  EXPECT_FALSE(LevelHandler::IsLikingProject(ownLevel));
  // Reads the raw body, because Bodies reformats it and would hide the indentation and line breaks
  // that are checked here.
  EXPECT_EQ(queue.sent.front().body, "{\n    \"uuid\": \"levels/bob/one.lvl\",\n    \"like\": true\n}")
      << "the library's indented form, members in order";
}

// The second argument tells a play (true) from a win (false) and becomes playNotWin in the
// message. The JSON object and the last flag leave no trace in the bodies compared here.
TEST_F(NetworkItemsTest, PlaysAndWinsAreSentOnlyWhereCountedAndNeverForOwnLevels) {
  NetworkManager::countsPlays = false;
  NetworkManager::RegisterPlayOrWin("levels/bob/one.lvl", true, Json::object(), false);
  Settle();
  // The same call is repeated below with counting on and does send, so the empty queue here is due
  // to the flag alone.
  EXPECT_TRUE(queue.sent.empty()) << "a development build sends nothing";

  NetworkManager::countsPlays = true;
  NetworkManager::RegisterPlayOrWin("levels/bob/one.lvl", true, Json::object(), false);
  NetworkManager::RegisterPlayOrWin("levels/bob/one.lvl", false, Json::object(), true);
  NetworkManager::RegisterPlayOrWin(ownLevel, true, Json::object(), false);
  Settle();
  EXPECT_EQ(Bodies(),
            (std::vector<std::string>{"KQ_PlayAndWinLevel {\"uuid\":\"levels/bob/one.lvl\",\"playNotWin\":true}",
                                      "KQ_PlayAndWinLevel {\"uuid\":\"levels/bob/one.lvl\",\"playNotWin\":false}"}));
}

}  // namespace
