/*
 * Checks the table wrapper from two sides. Against the embedded cloud, a signed-in player's
 * requests are judged by what the cloud then stores or refuses; on a recording table, the requests
 * themselves are compared, or their answers scripted. Callbacks run once Settle or RunPending
 * drains the dispatcher, and they write to locals by reference, so a test drains the queue before
 * those locals go away. Stored items hold typed attributes, made with N for numbers and S for
 * strings, while the read methods give back plain values.
 */
#include "online/AWSDynamoDB.h"

#include <gtest/gtest.h>

#include <set>

#include "online/MultiTypeDictionary.h"
#include "platform/cloud/support/RecordingCloud.h"
#include "online/support/EngineLogCapture.h"
#include "support/OnlineCloudFixture.h"

namespace {

using Platform::Cloud::CloudResult;
using Platform::Cloud::TableService;
using TambleEngine::Network::AWSDynamoDB;
using TestSupport::N;
using TestSupport::S;
using Json = nlohmann::ordered_json;

class AWSDynamoDBTest : public TestSupport::OnlineCloudFixture {
protected:
  // Signs alice in first, since the wrapper takes its key from the signed-in player. The reference
  // points into the manager that NetworkManager::aws owns, so it is valid only while that manager
  // stays in place.
  AWSDynamoDB& Table() {
    SignIn("alice");
    return *NetworkManager::aws->DynamoDB();
  }
};

TEST_F(AWSDynamoDBTest, KeysThePlayersItemAndWritesAttributes) {
  AWSDynamoDB& table = Table();
  EXPECT_EQ(table.key, (TableService::Item{{"userID", S(cloud.aliceId)}}));
  int written = 0;
  NetworkManager::UpdateUserValues(
      "progress", MultiTypeValue(1), [&] { ++written; }, nullptr);
  Settle();
  // Overwrites the 1 from the first write. The Settle in between fixes the order, so the stored
  // value must be 3.
  NetworkManager::UpdateUserValues(
      "progress", MultiTypeValue(3), [&] { ++written; }, nullptr);
  Settle();
  EXPECT_EQ(written, 2);
  const auto stored = cloud.StoredItem("KQ_Users", cloud.UserKey(cloud.aliceId));
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->at("progress"), N(3));

  std::optional<Json> item;
  table.GetUserData(
      cloud.aliceId, [&](const Json& got) { item = got; }, nullptr);
  Settle();
  ASSERT_TRUE(item);
  // The attribute stored as N(3) comes back as the plain number 3, without its type wrapper.
  EXPECT_EQ((*item)["progress"], 3);
  EXPECT_EQ((*item)["userID"], cloud.aliceId);
  EXPECT_TRUE(fatal->reports.empty());
}

TEST_F(AWSDynamoDBTest, WhatTheCloudFunctionsKeepIsRefusedAndChangesNothing) {
  AWSDynamoDB& table = Table();
  // Seeds real coins after the sign-in, so that a refusal cannot be explained by a missing item or
  // an empty inventory. The inner M is the attribute type for a map.
  cloud.SeedItem("KQ_Users", {{"userID", S(cloud.aliceId)}, {"inventory", {{"M", {{"Coins", N(10)}}}}}});
  // The request takes both callbacks as parameters, so one loop can run every case and watch which
  // of the two is called.
  struct Case {
    const char* what;
    std::function<void(std::function<void()>, TambleEngine::Network::FailureCallback)> request;
  };
  const std::vector<Case> cases = {
      {"buy for a price of 1", [&](auto ok, auto failed) { table.BuyItem("Crown", 1, "Coins", 1, false, ok, failed); }},
      {"grant -100", [&](auto ok, auto failed) { table.AddToInventory("Coins", -100, true, ok, failed); }},
      {"grant the most", [&](auto ok, auto failed) { table.AddToInventory("Coins", 2147483647, true, ok, failed); }},
      {"grant a new item", [&](auto ok, auto failed) { table.AddToInventory("Crown", 1, false, ok, failed); }},
      {"write rank",
       [&](auto ok, auto failed) {
         table.UpdateData(Json{{"rank", 1}}, ok, failed);
       }},
      {"write inventory",
       [&](auto ok, auto failed) {
         table.UpdateData(Json{{"inventory", {{"Coins", 999999}}}}, ok, failed);
       }},
  };
  for (const auto& c : cases) {
    // The snapshot is taken again for each case and compared as a whole, so a partial write to
    // another attribute or item would show up too and be blamed on the right case.
    const auto before = cloud.Snapshot();
    bool succeeded = false;
    std::string failure;
    c.request([&] { succeeded = true; }, [&](const std::exception& error) { failure = error.what(); });
    Settle();
    EXPECT_FALSE(succeeded) << c.what;
    // Any exception text will do here; what counts is that the failure callback ran instead of the
    // success callback.
    EXPECT_FALSE(failure.empty()) << c.what;
    EXPECT_EQ(cloud.Snapshot(), before) << c.what;
  }
  // A failed inventory write is fatal (the first one quits; later reports are ignored).
  ASSERT_EQ(fatal->reports.size(), 1u);
  EXPECT_TRUE(fatal->quits[0]);
  EXPECT_TRUE(TambleEngine::ErrorHandler::ErrorExceptionInterface::FatalExceptionOccurred());
}

// Uses a recorder in place of the cloud, so the expressions can be compared as sent, including
// kinds of request that the cloud refuses in the test above.
TEST_F(AWSDynamoDBTest, InventoryExpressionsAreThePartsOwn) {
  TestSupport::RecordingTable recording;
  NetworkManager::aws.reset();
  AWSDynamoDB table(recording);
  // The flag picks between adding and granting once. For a player who already holds 3 hats, ADD
  // with 2 gives 5, while if_not_exists keeps the 3 and uses the 2 only when there is no entry
  // yet.
  table.AddToInventory("Hat", 2, true, nullptr, nullptr);
  table.AddToInventory("Hat", 2, false, nullptr, nullptr);
  // A purchase changes the item and the currency in one update, so one cannot happen without the
  // other. The price of 50 is sent as -50, because ADD with a negative number subtracts.
  table.BuyItem("Hat", 1, "Coins", 50, true, nullptr, nullptr);
  table.BuyItem("Hat", 1, "Coins", 50, false, nullptr, nullptr);
  Platform::Engine::MainThreadDispatcher::RunPending();
  ASSERT_EQ(recording.updates.requests.size(), 4u);
  const auto& r = recording.updates.requests;
  EXPECT_EQ(r[0].expressions.updateExpression, "ADD inventory.#id :amount");
  EXPECT_EQ(r[0].expressions.values.at(":amount"), N(2));
  EXPECT_EQ(r[1].expressions.updateExpression, "SET inventory.#id = if_not_exists(inventory.#id, :newitem)");
  EXPECT_EQ(r[1].expressions.values.at(":newitem"), N(2));
  EXPECT_EQ(r[2].expressions.updateExpression, "ADD inventory.#id :amount, inventory.#currid :curamount");
  EXPECT_EQ(r[2].expressions.values.at(":curamount"), N(-50));
  // Without the adding flag the item is set to the bought amount, with no if_not_exists as in a
  // grant, while the currency is still reduced by ADD.
  EXPECT_EQ(r[3].expressions.updateExpression, "SET inventory.#id = :item ADD inventory.#currid :curamount");
  EXPECT_EQ(r[3].expressions.values.at(":item"), N(1));
  EXPECT_EQ(r[3].expressions.names.at("#currid"), "Coins");
  for (const auto& request : r) EXPECT_EQ(request.tableName, "KQ_Users");
}

TEST_F(AWSDynamoDBTest, ABatchReadOfManyCreatorsAsksAgainForHeldBackKeys) {
  AWSDynamoDB& table = Table();
  // Drops the delay and posts the continuation at once, so the retry rounds run within Settle
  // instead of waiting in real time.
  table.pause = [](std::chrono::milliseconds, std::function<void()> then) {
    Platform::Engine::MainThreadDispatcher::Post(std::move(then));
  };
  std::set<std::string> ids;
  // One DynamoDB batch read takes at most 100 keys, so 250 ids need at least three requests, such
  // as 100, 100 and 50.
  for (int index = 0; index < 250; ++index) {
    const std::string id = "us-east-2:creator-" + std::to_string(index);
    ids.insert(id);
    // The rank is stored but not asked for, so its absence from the result shows that only the
    // named attributes are returned.
    cloud.SeedItem("KQ_Users", {{"userID", S(id)}, {"avatarID", S("cat" + std::to_string(index))}, {"rank", N(1)}});
  }
  // Every key comes back unprocessed the first time it is asked for.
  auto heldBack = std::make_shared<std::set<std::string>>();
  // The hook is installed on the cloud's own thread, where the tables are used. It holds the set
  // through a shared pointer, because it stays in place after this closure ends. For a new key
  // insert reports true, which holds the key back; at the second request it reports false and the
  // key is served.
  cloud.server->RunOnCloudThread([&] {
    cloud.server->Tables().SetHoldBack([heldBack](const std::string&, const TableService::Item& key) {
      return heldBack->insert(key.at("userID").dump()).second;
    });
  });
  const std::vector<std::string> attributes = {"avatarID"};
  std::optional<std::map<std::string, MultiTypeValue>> result;
  TestSupport::EngineLogCapture log;
  NetworkManager::GetOtherUsersData(
      attributes, ids, [&](auto got) { result = std::move(got); }, nullptr);
  Settle();
  EXPECT_EQ(attributes, std::vector<std::string>{"avatarID"}) << "the caller's list stays as it was";
  ASSERT_TRUE(result);
  EXPECT_EQ(result->size(), 250u);
  EXPECT_EQ(result->at("us-east-2:creator-7").AsDictionary().GetString("avatarID"), "cat7");
  EXPECT_FALSE(result->at("us-east-2:creator-7").AsDictionary().ContainsKey("rank"));
  EXPECT_FALSE(log.Contains("Could not download data for key"));

  // Keys still held back after three rounds are logged once for the table.
  cloud.server->RunOnCloudThread(
      [&] { cloud.server->Tables().SetHoldBack([](const std::string&, const TableService::Item&) { return true; }); });
  // Cleared so that the 250 entries of the first read cannot pass for the second answer.
  result.reset();
  NetworkManager::GetOtherUsersData(
      attributes, ids, [&](auto got) { result = std::move(got); }, nullptr);
  Settle();
  ASSERT_TRUE(result);
  // Keys that never arrive do not make the call fail: it still succeeds, with the entries it could
  // get, here none.
  EXPECT_TRUE(result->empty());
  EXPECT_EQ(log.Count("Could not download data for key: KQ_Users"), 1);
}

TEST_F(AWSDynamoDBTest, BatchItemsWithoutAttributesAreSkipped) {
  TestSupport::RecordingTable recording;
  AWSDynamoDB table(recording);
  recording.batchGets.answer = [](const TableService::BatchGet&) {
    TableService::BatchGetResult reply;
    // The first item is empty and so has no userID to file it under; the second is complete. Two
    // keys were requested, and only the entry for a may appear in the result.
    reply.responses["KQ_Users"] = {{}, {{"userID", S("a")}, {"avatarID", S("dog")}}};
    return CloudResult<TableService::BatchGetResult>::Success(reply);
  };
  std::map<std::string, MultiTypeValue> result;
  table.GetDataBatch(
      {"a", "b"}, {"avatarID"}, [&](auto got) { result = std::move(got); }, nullptr);
  Platform::Engine::MainThreadDispatcher::RunPending();
  ASSERT_EQ(result.size(), 1u);
  EXPECT_EQ(result.at("a").AsDictionary().GetString("avatarID"), "dog");
  ASSERT_EQ(recording.batchGets.requests.size(), 1u);
  EXPECT_EQ(recording.batchGets.requests[0].requestItems.at("KQ_Users").keys.size(), 2u);
}

}  // namespace
