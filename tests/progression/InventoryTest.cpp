// The owned items: built from a server inventory, temporary adds and their
// reverts back to the state before them, lookups by tag and prices.
#include "progression/Inventory.h"

#include <gtest/gtest.h>

#include "foundation/support/LogCapture.h"
#include "progression/support/CatalogFixture.h"

namespace ProgressionTest {
namespace {

using TambleEngine::Debug;
using Owned = TambleEngine::Items::Inventory;

// A small shop. Three records carry the tag Avatar, but CONFIG is metadata and can't be owned. The
// price of AVATAR_TWO is kept in a separate purchase record named BUY_ plus its key.
Entries ShopRecords() {
  return {{"gold.json", Record("GOLD", {"Currency"}, "CURRENCY",
                               {{"Initial", 100}, {"Max", 999999}, {"CustomData", {{"asset", "Test/Gold"}}}})},
          {"one.json", Inventory("AVATAR_ONE", {"Avatar"}, "Test/Avatar1")},
          {"two.json", Inventory("AVATAR_TWO", {"Avatar", "Rare"}, "Test/Avatar2")},
          {"meta.json", Record("CONFIG", {"Avatar"}, "METADATA")},
          {"buy.json", Record("BUY_AVATAR_TWO", {"Purchase"}, "VIRTUALPURCHASE",
                              {{"Costs", {{"Currencies", {{{"Amount", 100}, {"Item", {{"Key", "GOLD"}}}}}}}}})}};
}

class InventoryTest : public CatalogFixture {
protected:
  void SetUp() override {
    CatalogFixture::SetUp();
    ASSERT_FALSE(Load(ShopRecords()));
  }
  static std::vector<std::string> Keys(const Owned& inventory) {
    std::vector<std::string> keys;
    for (const auto& [key, item] : inventory.Items()) keys.push_back(key);
    return keys;
  }
};

TEST_F(InventoryTest, AServerInventoryOwnsOnlyCatalogInventoryItems) {
  // Of the three entries only GOLD is taken over: one key is unknown to the catalog and CONFIG
  // isn't an inventory item.
  const Owned inventory(Json{{"GOLD", 250}, {"NOT_IN_CATALOG", 3}, {"CONFIG", 1}});
  EXPECT_EQ(Keys(inventory), (std::vector<std::string>{"GOLD"}));
  EXPECT_EQ(inventory.GetItemByKey("GOLD")->amount, 250);
  // The amount sits on the catalog's own object, so a change made through one inventory is seen by
  // everyone who holds the item.
  EXPECT_EQ(inventory.GetItemByKey("GOLD"), CatalogDatabase::GetItemByKey("GOLD")) << "the shared item object";
  EXPECT_TRUE(inventory.GetItemsByTags({"Avatar"}).empty());
  // The lookup for unowned items does count the metadata record: both avatars and CONFIG make
  // three.
  EXPECT_EQ(inventory.GetUnownedItemsWithTags({"Avatar"}).size(), 3u);
}

TEST_F(InventoryTest, ARevertedTemporaryAddRestoresTheStateBeforeIt) {
  struct Case {
    const char* what;
    Json server;
    const char* key;
    long long add;
    bool ownedAfter;
    int amountAfter;
  };
  // The second row is the subtle one. GOLD is owned at 0, rises to 20 and must be back at 0 and
  // still owned, so a revert can't drop an item just because nothing is left of it. The avatar
  // wasn't owned before and has to disappear.
  for (const Case& c : {Case{"GOLD 250 + 50", {{"GOLD", 250}}, "GOLD", 50, true, 250},
                        Case{"GOLD owned at 0 + 20", {{"GOLD", 0}}, "GOLD", 20, true, 0},
                        Case{"a new avatar", {{"GOLD", 250}}, "AVATAR_ONE", 1, false, 0}}) {
    Owned inventory(c.server);
    // The returned key and amount are the receipt for the add, and RemoveTempItem needs them to
    // undo it.
    const auto pair = inventory.AddTempItem(c.key, c.add);
    EXPECT_EQ(pair, (Owned::TempItem{c.key, c.add})) << c.what;
    EXPECT_TRUE(inventory.HasItem(c.key)) << c.what;
    inventory.RemoveTempItem(pair);
    EXPECT_EQ(inventory.HasItem(c.key), c.ownedAfter) << c.what;
    if (c.ownedAfter) {
      EXPECT_EQ(inventory.GetItemByKey(c.key)->amount, c.amountAfter) << c.what;
    }
  }
}

TEST_F(InventoryTest, ARevertedNewAvatarLeavesItsTagSetsAndAddsWhatTheCatalogLacksNever) {
  Owned inventory(Json{{"GOLD", 250}, {"AVATAR_ONE", 1}});
  const auto pair = inventory.AddTempItem("AVATAR_TWO", 1);
  EXPECT_EQ(inventory.GetItemsByTags({"Avatar"}).size(), 2u);
  // An item needs all the known tags, and a tag no item has is skipped. Rare and Avatar together
  // leave only AVATAR_TWO; matching either one would give two items.
  ASSERT_EQ(inventory.GetItemsByTags({"Rare", "Nope", "Avatar"}).size(), 1u);
  EXPECT_EQ(inventory.GetUnownedItemsWithTags({"Avatar"}).size(), 1u) << "only the metadata record is left";
  inventory.RemoveTempItem(pair);
  EXPECT_FALSE(inventory.HasItem("AVATAR_TWO"));
  // The tag entry itself goes along with its last item.
  EXPECT_FALSE(inventory.Tags().contains("Rare"));
  EXPECT_EQ(inventory.GetItemsByTags({"Avatar"}).size(), 1u);

  TestSupport::LogCapture log;
  EXPECT_EQ(inventory.AddTempItem("NOPE", 1), Owned::NoTempItem());
  EXPECT_TRUE(
      log.Contains("Tried to add temp item with key: \"NOPE\" which is not in the catalog.", Debug::LogType::Warning));
  EXPECT_EQ(inventory.AddTempItem("CONFIG", 1), Owned::NoTempItem());
  EXPECT_TRUE(log.Contains("Tried to add an item to inventory with key \"CONFIG\". This is not an Inventory Item.",
                           Debug::LogType::Error));
  // A refused add returns this marker. Reverting it logs an error and leaves the inventory as it
  // was.
  inventory.RemoveTempItems({Owned::NoTempItem()});
  EXPECT_TRUE(log.Contains("Inventory: tried removing temporay item but it didn't exist in inventory, ",
                           Debug::LogType::Error));
  EXPECT_EQ(Keys(inventory), (std::vector<std::string>{"AVATAR_ONE", "GOLD"}));
}

TEST_F(InventoryTest, ACloudReplyReplacesTheMapsAndKeepsTheSharedObjects) {
  Owned inventory(Json{{"GOLD", 150}});
  const auto gold = inventory.GetItemByKey("GOLD");
  inventory.SetInventory(Json{{"GOLD", 0}, {"AVATAR_TWO", 1}});
  // A pointer taken before the reply stays current: it now reads 0 where it read 150.
  EXPECT_EQ(inventory.GetItemByKey("GOLD"), gold);
  EXPECT_EQ(gold->amount, 0);
  EXPECT_TRUE(inventory.HasItem("GOLD")) << "a spent currency stays owned";
  EXPECT_EQ(inventory.GetItemsByTags({"Rare"}).size(), 1u);
}

TEST_F(InventoryTest, APriceComesFromTheBuyRecordOnly) {
  EXPECT_EQ(Owned::GetItemPrice("AVATAR_TWO"), (std::vector<Owned::TempItem>{{"GOLD", 100}}));
  // Without a purchase record the price is an empty list, not an error.
  EXPECT_TRUE(Owned::GetItemPrice("AVATAR_ONE").empty());
}

}  // namespace
}  // namespace ProgressionTest
