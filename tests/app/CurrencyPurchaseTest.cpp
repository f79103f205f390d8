// Purchases from the currency bar to the cloud's purchase rules and back: the
// client asks with the item and the currency only, the cloud prices, checks
// and debits, and its reply is the inventory the client then holds.
#include <gtest/gtest.h>

#include "cloud_functions/CatalogCopy.h"
#include "cloud_functions/FunctionRegistry.h"
#include "cloud_functions/ItemFunctions.h"
#include "cloud_functions/PlainValues.h"
#include "progression/support/CurrencyFixture.h"

namespace ProgressionTest {
namespace {

using Manager = GI::CurrencyManager;

class CurrencyPurchaseTest : public CurrencyFixture {
protected:
  // The player owns `local` on the device and `stored` in the cloud; both
  // run the same shop catalog.
  void Open(const Json& local, const Json& stored) {
    auto registry = std::make_shared<CloudFunctions::FunctionRegistry>();
    CloudFunctions::ItemFunctions::Register(*registry, std::make_shared<CloudFunctions::CatalogCopy>());
    const auto archive = ZipBytes(ShopCatalog("100 * x + 200"));
    cloud.SeedObject(CloudFunctions::CatalogCopy::objectKey, std::string(archive.begin(), archive.end()), false);
    StartShop(local, "100 * x + 200", 1, registry);
    Platform::Cloud::TableService::Item user{{"userID", TestSupport::S(NetworkManager::CognitoID())}};
    user["inventory"] = CloudFunctions::ToTyped(stored);
    cloud.SeedItem("KQ_Users", user);
    records.notes.clear();
  }
  void Buy(const std::string& key, Type type) {
    Manager::BuyItem(Item(key), type, [this] { records.notes.push_back("purchased"); });
    Settle();
  }

  // Buys the 100-GOLD avatar owning `goldOwned` on both sides.
  void ExpectBought(int goldOwned, int left) {
    Open({{"GOLD", goldOwned}, {"GEM", 5}}, {{"GOLD", goldOwned}, {"GEM", 5}});
    Buy("AVATAR_ONE", Type::GOLD);
    EXPECT_EQ(Owned().Amount("GOLD"), left);
    EXPECT_TRUE(Owned().HasItem("AVATAR_ONE"));
    EXPECT_EQ(gold->CurrentDisplayAmount(), left);
    EXPECT_EQ(records.notes,
              (std::vector<std::string>{"loading Buying item 1", R"(event item_buy {"item_id":"AVATAR_ONE"})",
                                        "end loading 3", "purchased", "reward AVATAR_ONE 1 ''"}));
  }
};

TEST_F(CurrencyPurchaseTest, ABoughtAvatarIsPaidOwnedAndItsRewardScreenShownOnce) { ExpectBought(150, 50); }

TEST_F(CurrencyPurchaseTest, OwningExactlyThePriceBuys) { ExpectBought(100, 0); }

TEST_F(CurrencyPurchaseTest, TooLittleOnTheDeviceIsRefusedWithoutAskingTheCloud) {
  Open({{"GOLD", 50}}, {{"GOLD", 50}});
  const auto before = cloud.Snapshot();
  Buy("AVATAR_ONE", Type::GOLD);
  EXPECT_EQ(records.notes,
            std::vector<std::string>{"error Tried buying item No-Name-Item but couldn't afford it, returning..."});
  EXPECT_EQ(cloud.Snapshot(), before);
}

TEST_F(CurrencyPurchaseTest, ACloudRefusalChangesNothingAndEndsInFailedPurchase) {
  // The device thinks 150, the cloud holds 50.
  Open({{"GOLD", 150}}, {{"GOLD", 50}});
  const auto before = cloud.Snapshot();
  Buy("AVATAR_ONE", Type::GOLD);
  EXPECT_EQ(Owned().Amount("GOLD"), 150);
  EXPECT_FALSE(Owned().HasItem("AVATAR_ONE"));
  ASSERT_FALSE(records.notes.empty());
  EXPECT_EQ(records.notes.back(), "dialog BasicConfirmScreen Failed Purchase");
  EXPECT_EQ(std::count(records.notes.begin(), records.notes.end(), "purchased"), 0);
  // Reported without quitting: the game goes on.
  EXPECT_EQ(records.notes[records.notes.size() - 3],
            "error AWSLambda.CallFunction.BuyItem_JS\nRefused: not enough GOLD.");
  EXPECT_EQ(cloud.Snapshot(), before);
}

TEST_F(CurrencyPurchaseTest, ASlotCostsWhatTheEquationSaysOnBothSides) {
  Open({{"GOLD", 1000}, {"GEM", 100}, {"PROJECT_SLOTS", 5}}, {{"GOLD", 1000}, {"GEM", 100}, {"PROJECT_SLOTS", 5}});
  EXPECT_EQ(Manager::GetPriceForNextSlot(), (Manager::CurrencyAmounts{{Type::GOLD, 400}, {Type::GEM, 57}}));
  bool purchased = false;
  Manager::BuyProjectSlot(Type::GEM, [&purchased] { purchased = true; });
  Settle();
  EXPECT_TRUE(purchased);
  EXPECT_EQ(Owned().Amount("GEM"), 43);
  EXPECT_EQ(Owned().Amount("PROJECT_SLOTS"), 6);
  EXPECT_EQ(Owned().Amount("GOLD"), 1000);
}

}  // namespace
}  // namespace ProgressionTest
