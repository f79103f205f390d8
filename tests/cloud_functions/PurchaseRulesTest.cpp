/*
 * Buys items through BuyItem_JS against a small catalog built in memory and checks prices, limits
 * and refusals. SetUp stores that catalog first and logs both players in afterwards, so they start
 * with its Initial amounts. Alice does the buying through Buy, which expects success and returns
 * the inventory from the reply, or ExpectRefusal, which expects an error and unchanged storage.
 * Balances carry over from one purchase to the next within a test, so the order of the calls is
 * part of the numbers.
 */
#include "cloud_functions/PurchaseRules.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cloud_functions/ItemFunctions.h"
#include "cloud_functions/PlainValues.h"
#include "cloud_functions/UserFunctions.h"
#include "cloud_functions/support/CatalogZip.h"
#include "platform/cloud/support/LocalCloudFixture.h"

namespace {

using CloudFunctions::CatalogCopy;
using CloudFunctions::FunctionRegistry;
using Platform::Cloud::FunctionService;
using TestSupport::Part;
using Json = nlohmann::ordered_json;

// The record is named after the item it sells, "BUY_" plus the key, and lists its price by
// currency. A currency missing from that list is one the item cannot be bought with.
Json Purchase(const std::string& key, std::vector<Json> currencies, bool oneTime = false) {
  return {{"Key", "BUY_" + key},
          {"Type", "VIRTUALPURCHASE"},
          {"Tags", Json::array()},
          {"OneTimePurchase", oneTime},
          {"Costs", {{"Items", Json::array()}, {"Currencies", currencies}}}};
}

// Initial is what a player holds after the first login and Max is the most of it that can be
// bought.
Json Currency(const std::string& key, long long initial, long long max) {
  return {{"Key", key}, {"Type", "CURRENCY"}, {"Tags", {"Currency"}}, {"Initial", initial}, {"Max", max}};
}

// 150 GOLD and 100 GEM to start; 3 of at most 5 slots; a 100-GOLD avatar,
// a 50-GOLD one, a one-time bundle and a stackable ticket currency capped at 2.
std::map<std::string, Json> ShopCatalog(const std::string& equation) {
  // PROJECT_SLOTS is the one thing on sale without a BUY_ record: its price comes from the
  // equation in PROJECT_SLOTS_DATA, so a test can change the price by passing other text.
  return {
      {"GOLD", Currency("GOLD", 150, 999999)},
      {"GEM", Currency("GEM", 100, 99999)},
      {"PROJECT_SLOTS", Currency("PROJECT_SLOTS", 3, 5)},
      {"TICKET", Currency("TICKET", 0, 2)},
      {"PROJECT_SLOTS_DATA",
       {{"Key", "PROJECT_SLOTS_DATA"},
        {"Type", "METADATA"},
        {"Tags", {"Config"}},
        {"CustomData", {{"equation", equation}}}}},
      {"AVATAR_OWL", {{"Key", "AVATAR_OWL"}, {"Type", "INVENTORYITEM"}, {"Tags", {"Avatar"}}}},
      {"BUNDLE_A", {{"Key", "BUNDLE_A"}, {"Type", "INVENTORYITEM"}, {"Tags", {"Bundle"}}}},
      {"AVATAR_CAT", {{"Key", "AVATAR_CAT"}, {"Type", "INVENTORYITEM"}, {"Tags", {"Avatar"}}}},
      {"BUY_AVATAR_OWL", Purchase("AVATAR_OWL", {Part("GOLD", 100)})},
      {"BUY_AVATAR_CAT", Purchase("AVATAR_CAT", {Part("GOLD", 50)})},
      {"BUY_BUNDLE_A", Purchase("BUNDLE_A", {Part("GEM", 10)}, true)},
      {"BUY_TICKET", Purchase("TICKET", {Part("GOLD", 10)})},
  };
}

class PurchaseRulesTest : public TestSupport::LocalCloudFixture {
protected:
  void SetUp() override {
    LocalCloudFixture::SetUp();
    auto registry = TestSupport::ItemRegistry();
    server->SetFunctionHost(registry);
    // Has to come before the logins: the 150 GOLD and 100 GEM the tests count on are the Initial
    // values of this catalog.
    UseEquation("100 * x + 200");
    for (Client* client : {alice.get(), bob.get()})
      Call(*client, "UserLogin_JS", {{"utcOffset", "1"}, {"kqVersion", "1.4.2"}});
  }

  // Overwrites the whole stored catalog under the same key. Tests also call it between purchases
  // and expect the next call to use the new equation; the players' rows are left as they are.
  void UseEquation(const std::string& equation) {
    SeedObject(CatalogCopy::objectKey, TestSupport::CatalogZip(ShopCatalog(equation)), false);
  }

  // Keeps two kinds of failure apart. A call that gets no proper answer fails the test here, while
  // a refusal by the function comes back in functionError for the caller to judge.
  FunctionService::Response Call(Client& client, const std::string& name, const Json& payload) {
    const auto answer = Await<FunctionService::Response>([&](auto reply) {
      client.Functions().Invoke({name, "PROD", payload.dump()}, reply);
    });
    EXPECT_TRUE(answer.Ok()) << answer.error.message;
    // An empty response stands in when there is no value, so the test goes on to report its
    // failures instead of reading an empty optional.
    return answer.value.value_or(FunctionService::Response{});
  }
  Json Buy(const Json& payload) {
    const auto response = Call(*alice, "BuyItem_JS", payload);
    EXPECT_EQ(response.functionError, "") << payload.dump() << " answered " << response.payload;
    return Json::parse(response.payload, nullptr, false)["inventory"];
  }
  // An error alone would not do: a purchase could take the price and then fail. Comparing the
  // snapshots shows that nothing was written, for Alice or anyone else.
  void ExpectRefusal(const std::string& what, const Json& payload) {
    const auto before = Snapshot();
    const auto response = Call(*alice, "BuyItem_JS", payload);
    EXPECT_NE(response.functionError, "") << what << " answered " << response.payload;
    EXPECT_EQ(Snapshot(), before) << what;
  }
  Json Inventory() { return CloudFunctions::ToPlain(StoredItem("KQ_Users", UserKey(aliceId))->at("inventory")); }
};

TEST_F(PurchaseRulesTest, ABalanceOfExactlyThePriceBuysAndTheReplyIsTheStoredInventory) {
  // 150 less 100 leaves 50, exactly the price of the second avatar, which brings the balance to 0.
  // The ticket at 10 GOLD is then out of reach.
  EXPECT_EQ(Buy({{"itemKey", "AVATAR_OWL"}, {"currencyKey", "GOLD"}})["GOLD"], 50);
  const Json inventory = Buy({{"itemKey", "AVATAR_CAT"}, {"currencyKey", "GOLD"}});
  EXPECT_EQ(inventory["GOLD"], 0);
  EXPECT_EQ(inventory["AVATAR_OWL"], 1);
  EXPECT_EQ(inventory["AVATAR_CAT"], 1);
  // Both sides go through the unordered json type because ordered_json also compares the order of
  // members, which the stored map does not keep.
  EXPECT_EQ(nlohmann::json::parse(Inventory().dump()), nlohmann::json::parse(inventory.dump()));
  ExpectRefusal("below the price", {{"itemKey", "TICKET"}, {"currencyKey", "GOLD"}});
}

TEST_F(PurchaseRulesTest, AStackableItemStopsAtItsMax) {
  EXPECT_EQ(Buy({{"itemKey", "TICKET"}, {"currencyKey", "GOLD"}})["TICKET"], 1);
  EXPECT_EQ(Buy({{"itemKey", "TICKET"}, {"currencyKey", "GOLD"}})["TICKET"], 2);
  // Two tickets cost 20 of the 150 GOLD, so there is money for a third and it is the Max of 2 that
  // refuses it.
  ExpectRefusal("a stackable item past its Max", {{"itemKey", "TICKET"}, {"currencyKey", "GOLD"}});
}

TEST_F(PurchaseRulesTest, SlotsArePricedByTheEquationUpToTheirMax) {
  // 3 initial slots owned, x = 0: 200 GOLD, trunc(200 / 7) = 28 GEM.
  EXPECT_EQ(Buy({{"itemKey", "PROJECT_SLOTS"}, {"currencyKey", "GEM"}})["GEM"], 72);
  // x = 1: 300 GOLD is more than 150.
  ExpectRefusal("a slot above the balance", {{"itemKey", "PROJECT_SLOTS"}, {"currencyKey", "GOLD"}});
  // trunc(300 / 7) = 42 GEM, leaving 30 and 5 slots, the Max.
  const Json inventory = Buy({{"itemKey", "PROJECT_SLOTS"}, {"currencyKey", "GEM"}});
  EXPECT_EQ(inventory["GEM"], 30);
  EXPECT_EQ(inventory["PROJECT_SLOTS"], 5);
  ExpectRefusal("a slot past Max", {{"itemKey", "PROJECT_SLOTS"}, {"currencyKey", "GEM"}});
}

TEST_F(PurchaseRulesTest, AnEquationWithoutAWholeValueSellsNoSlot) {
  // No extra slot is owned, so x is 0 throughout: the first gives 0.5, the last gives -1, and the
  // middle two are no complete expressions. Refusals change nothing, so x stays 0 for the next
  // one.
  for (const char* equation : {"x/3 + 0.5", "", "100 *", "x - 1"}) {
    UseEquation(equation);
    ExpectRefusal(std::string("equation \"") + equation + "\"", {{"itemKey", "PROJECT_SLOTS"}, {"currencyKey", "GEM"}});
  }
  UseEquation("max(x,1)*100");
  // max(0, 1) * 100 is 100 GOLD, which leaves 50 of the 150. This shows that the refusals above
  // came from the equations and not from the reseeded catalog.
  EXPECT_EQ(Buy({{"itemKey", "PROJECT_SLOTS"}, {"currencyKey", "GOLD"}})["GOLD"], 50);
}

TEST_F(PurchaseRulesTest, HostilePurchasesAreRefusedWithNothingChanged) {
  // A forged price is not read: the avatar costs its 100 GOLD.
  EXPECT_EQ(Buy({{"itemKey", "AVATAR_OWL"}, {"currencyKey", "GOLD"}, {"price", 1}, {"costs", {{"GOLD", 0}}}})["GOLD"],
            50);
  ExpectRefusal("an owned item bought again", {{"itemKey", "AVATAR_OWL"}, {"currencyKey", "GOLD"}});
  Buy({{"itemKey", "BUNDLE_A"}, {"currencyKey", "GEM"}});
  // 90 GEM are left after the first bundle at 10, so the refusal is not for lack of money.
  ExpectRefusal("a one-time item bought twice", {{"itemKey", "BUNDLE_A"}, {"currencyKey", "GEM"}});
  // Alice still holds 50 GOLD and a ticket costs 10, so the amount itself must be what is refused:
  // negative, huge, zero, or a text instead of a number.
  for (const Json& amount : {Json(-5), Json(1000000000000LL), Json(0), Json("1")})
    ExpectRefusal("amount " + amount.dump(), {{"itemKey", "TICKET"}, {"currencyKey", "GOLD"}, {"amount", amount}});
  // Unlike the forged price above, which is passed over, a balance or a user id in the payload
  // makes the whole purchase fail.
  ExpectRefusal("a balance to set", {{"itemKey", "TICKET"}, {"currencyKey", "GOLD"}, {"balance", -1000000}});
  ExpectRefusal("another player's balance", {{"itemKey", "TICKET"}, {"currencyKey", "GOLD"}, {"userID", bobId}});
  ExpectRefusal("another player's currency key", {{"itemKey", "TICKET"}, {"currencyKey", bobId + ":GOLD"}});
  // Alice does own the avatar, but it is an INVENTORYITEM and the ticket has no price in it.
  ExpectRefusal("an item as the currency", {{"itemKey", "TICKET"}, {"currencyKey", "AVATAR_OWL"}});
  // GOLD has no BUY_ record, so there is nothing that sells it.
  ExpectRefusal("a currency paid with itself", {{"itemKey", "GOLD"}, {"currencyKey", "GOLD"}});
  ExpectRefusal("no price in that currency", {{"itemKey", "AVATAR_OWL"}, {"currencyKey", "GEM"}});
  // Bob's inventory was never touched.
  EXPECT_EQ(CloudFunctions::ToPlain(StoredItem("KQ_Users", UserKey(bobId))->at("inventory"))["GOLD"], 150);
}

}  // namespace
