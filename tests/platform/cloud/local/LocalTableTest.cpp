/*
 * Checks the item tables: updates, conditions, transactions, batch reads, queries, projections and
 * deletes. Items are seeded directly, then changed or read either by a client's request or by the
 * cloud's own call on the server's thread, and the result is compared with the answer and with the
 * stored item. Values keep the DynamoDB form in which a type letter wraps the data, such as `M`
 * for a map or `S` for text. Where a request must be refused, a snapshot from before shows that
 * nothing was written.
 */
#include <gtest/gtest.h>

#include "platform/cloud/local/CloudErrors.h"
#include "platform/cloud/support/LocalCloudFixture.h"

namespace {

using Platform::Cloud::CloudResult;
using Platform::Cloud::Nothing;
using Platform::Cloud::TableService;
using Platform::Cloud::Local::Caller;
namespace Errors = Platform::Cloud::Local::Errors;
using Value = TableService::AttributeValue;
using Item = TableService::Item;

using TestSupport::N;
using TestSupport::S;

// Adds helpers for the users table. `Expression` builds a request, `Update` runs it as the cloud,
// and `Inventory` reads the effect back from the store instead of trusting the answer.
class LocalTable : public TestSupport::LocalCloudFixture {
protected:
  // The cloud's own table calls, as its functions make them.
  CloudResult<Item> Update(const TableService::UpdateItem& request) {
    CloudResult<Item> result;
    // The lambda writes to a local by reference, which relies on the call having finished by the
    // time `RunOnCloudThread` returns.
    server->RunOnCloudThread([&] { result = server->Tables().Update(Caller::Cloud(), request); });
    return result;
  }
  // Keys in `names` carry their leading `#` and keys in `values` their leading `:`, just as they
  // appear in the expression. A condition is not set here; tests that need one add it to the
  // returned request.
  TableService::UpdateItem Expression(const std::string& userId, const std::string& expression,
                                      std::map<std::string, std::string> names, std::map<std::string, Value> values) {
    TableService::UpdateItem request;
    request.tableName = "KQ_Users";
    request.key = UserKey(userId);
    request.expressions.updateExpression = expression;
    request.expressions.names = std::move(names);
    request.expressions.values = std::move(values);
    request.returnValues = "ALL_NEW";
    return request;
  }
  // Gives null when the item, its inventory or the entry is missing, so a comparison with a number
  // fails cleanly in all three cases. An inventory that is present must be a map.
  Value Inventory(const std::string& userId, const std::string& itemKey) {
    const auto item = StoredItem("KQ_Users", UserKey(userId));
    if (!item || !item->count("inventory")) return nullptr;
    const auto& map = item->at("inventory").at("M");
    return map.contains(itemKey) ? map.at(itemKey) : Value(nullptr);
  }
};

TEST_F(LocalTable, AnAttributePutWithAllNewReturnsEveryAttribute) {
  SeedItem("KQ_Users", {{"userID", S(aliceId)}, {"inventory", Value{{"M", {{"Coins", N(5)}}}}}, {"rank", N(3)}});
  TableService::UpdateItem request;
  request.tableName = "KQ_Users";
  request.key = UserKey(aliceId);
  // The two flags combine to 3, which is the number expected in the answer below.
  request.attributeUpdates["progress"] = {N(1 | 2), TableService::AttributeUpdate::Action::PUT};
  request.returnValues = "ALL_NEW";
  const auto answer = Await<Item>([&](auto reply) { alice->Table().Update(request, reply); });
  ASSERT_TRUE(answer.Ok()) << answer.error.message;
  // Only `progress` is new; the seeded attributes must come back as they were, because the request
  // asks for the whole item.
  const Item expected = {
      {"userID", S(aliceId)}, {"inventory", Value{{"M", {{"Coins", N(5)}}}}}, {"rank", N(3)}, {"progress", N(3)}};
  EXPECT_EQ(*answer.value, expected);
}

TEST_F(LocalTable, InventoryExpressionsGrantAndBuy) {
  SeedItem("KQ_Users", {{"userID", S(aliceId)}, {"inventory", Value{{"M", {{"Coins", N(100)}, {"Hat", N(1)}}}}}});

  // A repeated grant adds each time.
  for (int i = 0; i < 2; ++i)
    ASSERT_TRUE(Update(Expression(aliceId, "ADD inventory.#id :amount", {{"#id", "Gem"}}, {{":amount", N(4)}})).Ok());
  // ADD treats the missing Gem as 0, so two grants of 4 make 8.
  EXPECT_EQ(Inventory(aliceId, "Gem"), N(8));

  // A first grant of an item already there keeps its amount.
  const auto kept = Update(Expression(aliceId, "SET inventory.#id = if_not_exists(inventory.#id, :newitem)",
                                      {{"#id", "Hat"}}, {{":newitem", N(7)}}));
  ASSERT_TRUE(kept.Ok()) << kept.error.message;
  // The stored 1 wins over the offered 7. Cape, below, is not there yet and so takes the 7.
  EXPECT_EQ(Inventory(aliceId, "Hat"), N(1));
  ASSERT_TRUE(Update(Expression(aliceId, "SET inventory.#id = if_not_exists(inventory.#id, :newitem)",
                                {{"#id", "Cape"}}, {{":newitem", N(7)}}))
                  .Ok());
  EXPECT_EQ(Inventory(aliceId, "Cape"), N(7));

  // A first purchase sets the item and lowers the currency in one update.
  const auto bought =
      Update(Expression(aliceId, "SET inventory.#id = :item ADD inventory.#currid :curamount",
                        {{"#id", "Boots"}, {"#currid", "Coins"}}, {{":item", N(1)}, {":curamount", N(-30)}}));
  ASSERT_TRUE(bought.Ok()) << bought.error.message;
  // Read from the answer, which holds the item as it is after the update. The price shows in the
  // store: 100 - 30 = 70.
  EXPECT_EQ(bought.value->at("inventory").at("M").at("Boots"), N(1));
  EXPECT_EQ(Inventory(aliceId, "Coins"), N(70));
  // A repeated purchase adds to both.
  ASSERT_TRUE(Update(Expression(aliceId, "ADD inventory.#id :amount, inventory.#currid :curamount",
                                {{"#id", "Boots"}, {"#currid", "Coins"}}, {{":amount", N(1)}, {":curamount", N(-30)}}))
                  .Ok());
  EXPECT_EQ(Inventory(aliceId, "Boots"), N(2));
  // The second purchase takes another 30 from 70, and Boots goes from 1 to 2.
  EXPECT_EQ(Inventory(aliceId, "Coins"), N(40));
}

TEST_F(LocalTable, AFailedConditionChangesNothing) {
  SeedItem("KQ_Users", {{"userID", S(aliceId)}, {"inventory", Value{{"M", {{"Coins", N(10)}}}}}});
  const auto before = Snapshot();
  auto request =
      Expression(aliceId, "ADD inventory.#c :price", {{"#c", "Coins"}}, {{":price", N(-30)}, {":min", N(30)}});
  // Coins is 10 and `:min` is 30, so the condition is false. Without it the ADD would bring Coins
  // to -20.
  request.expressions.conditionExpression = "inventory.#c >= :min";
  const auto refused = Update(request);
  EXPECT_EQ(refused.error.code, Errors::conditionFailed);
  EXPECT_EQ(Snapshot(), before);

  // The first write could succeed alone and the second must fail, which shows whether the first is
  // undone with it.
  std::vector<TableService::TransactItem> transaction(2);
  transaction[0].update = Expression(aliceId, "ADD inventory.#c :one", {{"#c", "Gem"}}, {{":one", N(1)}});
  transaction[1].put = TableService::PutItem{"KQ_Users", {{"userID", S(bobId)}}, {}};
  transaction[1].put->expressions.conditionExpression = "attribute_exists(userID)";  // bob has no item yet
  CloudResult<Nothing> cancelled;
  server->RunOnCloudThread([&] { cancelled = server->Tables().TransactWrite(Caller::Cloud(), transaction); });
  EXPECT_EQ(cancelled.error.code, Errors::transactionCanceled);
  // The message gives one reason for each write, in their order: the first had no fault of its
  // own, and the second failed its condition.
  EXPECT_NE(cancelled.error.message.find("[None, ConditionalCheckFailed]"), std::string::npos);
  EXPECT_EQ(Snapshot(), before);

  // Without the failing condition both writes land.
  transaction[1].put->expressions.conditionExpression = "attribute_not_exists(userID)";
  server->RunOnCloudThread([&] { cancelled = server->Tables().TransactWrite(Caller::Cloud(), transaction); });
  EXPECT_TRUE(cancelled.Ok()) << cancelled.error.message;
  // Exactly 1 also shows that the cancelled attempt added nothing; otherwise this would be 2.
  EXPECT_EQ(Inventory(aliceId, "Gem"), N(1));
  EXPECT_TRUE(StoredItem("KQ_Users", UserKey(bobId)));
}

TEST_F(LocalTable, BatchReadsProjectRefuseTooManyKeysAndHandBackHeldKeys) {
  // The two items differ on purpose: Alice has a `rank` that the projection leaves out, and Bob
  // has no `username` for it to find.
  SeedItem("KQ_Users", {{"userID", S(aliceId)}, {"avatarID", S("Cat")}, {"username", S("Al")}, {"rank", N(2)}});
  SeedItem("KQ_Users", {{"userID", S(bobId)}, {"avatarID", S("Dog")}, {"inventory", Value{{"M", Value::object()}}}});
  TableService::BatchGet request;
  request.requestItems["KQ_Users"].keys = {UserKey(aliceId), UserKey(bobId), UserKey("us-east-2:nobody")};
  request.requestItems["KQ_Users"].projectionExpression = "avatarID,username,userID";
  const auto answer =
      Await<TableService::BatchGetResult>([&](auto reply) { alice->Table().BatchGetItems(request, reply); });
  ASSERT_TRUE(answer.Ok()) << answer.error.message;
  const std::vector<Item> expected = {{{"userID", S(aliceId)}, {"avatarID", S("Cat")}, {"username", S("Al")}},
                                      {{"userID", S(bobId)}, {"avatarID", S("Dog")}}};
  // Bob's missing `username` is simply absent, and the key without an item gives no entry here and
  // none among the unprocessed keys.
  EXPECT_EQ(answer.value->responses.at("KQ_Users"), expected);
  EXPECT_TRUE(answer.value->unprocessedKeys.empty());

  auto tooMany = request;
  tooMany.requestItems["KQ_Users"].keys.clear();
  // Makes 101 keys, one more than the 100 that DynamoDB takes in one batch read.
  for (int i = 0; i < 101; ++i)
    tooMany.requestItems["KQ_Users"].keys.push_back(UserKey("us-east-2:" + std::to_string(i)));
  const auto refused =
      Await<TableService::BatchGetResult>([&](auto reply) { alice->Table().BatchGetItems(tooMany, reply); });
  EXPECT_EQ(refused.error.code, Errors::validation);

  server->RunOnCloudThread([&] {
    // A key for which this returns true is handed back as unprocessed instead of being read, which
    // lets the test bring about a partial answer at will.
    server->Tables().SetHoldBack([&](const std::string&, const Item& key) { return key == UserKey(bobId); });
  });
  const auto partial =
      Await<TableService::BatchGetResult>([&](auto reply) { alice->Table().BatchGetItems(request, reply); });
  ASSERT_TRUE(partial.Ok());
  ASSERT_EQ(partial.value->responses.at("KQ_Users").size(), 1u);
  EXPECT_EQ(partial.value->unprocessedKeys.at("KQ_Users").keys, std::vector<Item>{UserKey(bobId)});
  // The projection comes back with the held key, so a caller that asks again for the rest gets the
  // same attributes.
  EXPECT_EQ(partial.value->unprocessedKeys.at("KQ_Users").projectionExpression, "avatarID,username,userID");
}

TEST_F(LocalTable, QueriesFollowTheKeyOrIndexWithFilterLimitDirectionAndStartKey) {
  // The table is keyed by `levelID`, while the index groups items by `creator` and orders them by
  // `published`.
  server->DeclareTable({"KQ_Levels", "levelID", "", {{"creator-index", {"creator", "published"}}}});
  // Odd numbers belong to ann, so she has L1, L3 and L5 with `published` 99, 97 and 95. It falls
  // while the id rises, so ascending order gives L5 first and cannot be mistaken for the order of
  // ids or of seeding.
  for (int i = 1; i <= 5; ++i)
    SeedItem("KQ_Levels", {{"levelID", S("L" + std::to_string(i))},
                           {"creator", S(i % 2 ? "ann" : "ben")},
                           {"published", N(100 - i)},
                           {"likes", N(i)}});
  TableService::Query query;
  query.tableName = "KQ_Levels";
  query.indexName = "creator-index";
  query.keyConditionExpression = "#c = :who";
  query.names = {{"#c", "creator"}};
  query.values = {{":who", S("ann")}, {":few", N(4)}};
  const auto ids = [](const TableService::QueryResult& result) {
    std::vector<std::string> list;
    for (const auto& item : result.items) list.push_back(item.at("levelID").at("S"));
    return list;
  };
  // A failed query is reported and gives an empty result, so the comparison that follows can still
  // run.
  const auto run = [&](const TableService::Query& q) {
    CloudResult<TableService::QueryResult> result;
    server->RunOnCloudThread([&] { result = server->Tables().Query(Caller::Cloud(), q); });
    EXPECT_TRUE(result.Ok()) << result.error.message;
    return result.value.value_or(TableService::QueryResult{});
  };
  EXPECT_EQ(ids(run(query)), (std::vector<std::string>{"L5", "L3", "L1"}));  // ascending "published"
  query.scanIndexForward = false;
  EXPECT_EQ(ids(run(query)), (std::vector<std::string>{"L1", "L3", "L5"}));
  query.limit = 2;
  const auto page = run(query);
  EXPECT_EQ(ids(page), (std::vector<std::string>{"L1", "L3"}));
  ASSERT_FALSE(page.lastEvaluatedKey.empty());
  // The start key is exclusive: it names L3, the last item of the first page, and the next page
  // begins after it with L5. That page ends the results, so it carries no further key.
  query.exclusiveStartKey = page.lastEvaluatedKey;
  const auto rest = run(query);
  EXPECT_EQ(ids(rest), (std::vector<std::string>{"L5"}));
  EXPECT_TRUE(rest.lastEvaluatedKey.empty());
  query.keyConditionExpression = "creator = :who";
  query.filterExpression = "likes < :few";
  query.names.clear();
  // With the limit of 2 taken off, all three of ann's items are considered. L5 has 5 likes and
  // fails `likes < 4`, which leaves L3 and L1.
  query.limit = 0;
  query.scanIndexForward = true;
  query.exclusiveStartKey.clear();
  EXPECT_EQ(ids(run(query)), (std::vector<std::string>{"L3", "L1"}));
  // Without an index name the condition applies to the table's own key.
  query.indexName.clear();
  query.keyConditionExpression = "levelID = :id";
  query.filterExpression.clear();
  query.values = {{":id", S("L2")}};
  EXPECT_EQ(ids(run(query)), (std::vector<std::string>{"L2"}));
}

TEST_F(LocalTable, RequestTextIsBoundNeverRunAsSql) {
  SeedItem("KQ_Users", {{"userID", S(aliceId)}});
  // Pasted into a statement, this text would close the quoted string and start a command of its
  // own. It is used below both as an attribute name and as a value, and must come back unchanged
  // from both places.
  const std::string hostile = "x'); DROP TABLE items; --";
  const auto written = Update(Expression(aliceId, "SET #n = :v", {{"#n", hostile}}, {{":v", S(hostile)}}));
  ASSERT_TRUE(written.Ok()) << written.error.message;
  EXPECT_EQ(StoredItem("KQ_Users", UserKey(aliceId))->at(hostile), S(hostile));
  const auto missing = Update(Expression("x' OR '1'='1", "SET a = :v", {}, {{":v", N(1)}}));
  // No item has this odd key, and the update still succeeds, since updating a missing item creates
  // it.
  EXPECT_TRUE(missing.Ok());
  // Had the key been read as SQL, its OR part would have matched every row, and Alice's item would
  // have gained `a`.
  EXPECT_FALSE(StoredItem("KQ_Users", UserKey(aliceId))->count("a"));
}

TEST_F(LocalTable, MalformedRequestsAreValidationErrorsThatChangeNothing) {
  SeedItem("KQ_Users", {{"userID", S(aliceId)}, {"progress", N(1)}});
  const auto before = Snapshot();
  // One broken request: the update expression, and a condition that is left empty when the fault
  // is in the update.
  struct Case {
    const char* expression;
    const char* condition;
  };
  // Each entry breaks one rule, such as a placeholder that is not defined, the same attribute set
  // twice, text given to ADD, a change to the key attribute, or a clause with nothing after it.
  // Where a condition is given, the update beside it is well formed, so the condition must be what
  // is refused.
  const Case cases[] = {
      {"SET", ""},
      {"SET progress = :missing", ""},
      {"SET progress = #undefined", ""},
      {"SET progress = :v, progress = :v", ""},
      {"ADD progress :text", ""},
      {"SET userID = :v", ""},
      {"SET progress = :v REMOVE", ""},
      {"SET progress = :v", "progress >"},
      {"SET progress = :v", "(progress = :v"},
      {"SET progress = :v", "unknown_function(progress)"},
      {"DROP progress", ""},
  };
  for (const Case& c : cases) {
    auto request = Expression(aliceId, c.expression, {}, {{":v", N(2)}, {":text", S("a")}});
    request.expressions.conditionExpression = c.condition;
    EXPECT_EQ(Update(request).error.code, Errors::validation) << c.expression << " / " << c.condition;
  }
  EXPECT_EQ(Snapshot(), before);
}

}  // namespace

namespace {

TEST_F(LocalTable, GetsProjectAndDeletesFollowTheirCondition) {
  SeedItem("KQ_Users", {{"userID", S(aliceId)},
                        {"username", S("Al")},
                        {"inventory", Value{{"M", {{"Coins", N(5)}, {"Hat", N(1)}}}}},
                        {"flags", Value{{"L", {Value{{"BOOL", true}}, Value{{"NULL", true}}}}}}});
  // `#u` is replaced through the names given last, and a path such as `inventory.Hat` keeps its
  // place in the answer: Hat comes back inside an `inventory` map without Coins.
  TableService::GetItem get{"KQ_Users", UserKey(aliceId), "#u, inventory.Hat, flags[0]", {{"#u", "username"}}};
  const auto projected = Await<Item>([&](auto reply) { alice->Table().Get(get, reply); });
  ASSERT_TRUE(projected.Ok()) << projected.error.message;
  const Item expected = {{"username", S("Al")},
                         {"inventory", Value{{"M", {{"Hat", N(1)}}}}},
                         {"flags", Value{{"L", {Value{{"BOOL", true}}, Value{{"NULL", true}}}}}}};
  EXPECT_EQ(*projected.value, expected);

  // Coins is exactly 5, so `> 5` is false and the item must stay.
  TableService::DeleteItem remove{"KQ_Users", UserKey(aliceId), {"", "inventory.Coins > :n", {}, {{":n", N(5)}}}};
  CloudResult<Nothing> result;
  server->RunOnCloudThread([&] { result = server->Tables().Delete(Caller::Cloud(), remove); });
  EXPECT_EQ(result.error.code, Errors::conditionFailed);
  EXPECT_TRUE(StoredItem("KQ_Users", UserKey(aliceId)));
  // NOT turns the false comparison into true. In the second part `username` is text and cannot
  // equal the number 5, but `flags` exists, so the whole is true AND (false OR true) and the
  // delete goes ahead.
  remove.expressions.conditionExpression = "NOT (inventory.Coins > :n) AND (username = :n OR attribute_exists(flags))";
  server->RunOnCloudThread([&] { result = server->Tables().Delete(Caller::Cloud(), remove); });
  EXPECT_TRUE(result.Ok()) << result.error.message;
  EXPECT_FALSE(StoredItem("KQ_Users", UserKey(aliceId)));
}

}  // namespace
