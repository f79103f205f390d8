// Buying in the shop against the cloud's purchase rules: the client asks
// with the item and the currency only, the cloud prices it from its own
// catalog, the bought item is equipped at once and leaving reports one
// bought and one equipped item.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "cloud_functions/CatalogCopy.h"
#include "cloud_functions/FunctionRegistry.h"
#include "cloud_functions/ItemFunctions.h"
#include "cloud_functions/PlainValues.h"
#include "front_end/hub/PurchaseConfirmScreen.h"
#include "front_end/hub/ShopTab.h"
#include "front_end/support/PreviewFixture.h"
#include "progression/Database/CatalogDatabase.h"
#include "progression/Items/TransactionItem.h"
#include "shell/utility/Utility.h"

namespace HubTest {
namespace {

using GI::Shop::ShopTab;
using GI::Shop::SubTab;

// Puts the real shop page in front of the real item functions. The cloud prices from the shipped
// catalog archive and keeps its own user row, so a test can change the device's copy of a price
// and see which side decides.
class ShopPurchaseTest : public PreviewFixture {
protected:
  std::shared_ptr<Platform::Cloud::FunctionHost> Functions() override {
    auto registry = std::make_shared<CloudFunctions::FunctionRegistry>();
    CloudFunctions::ItemFunctions::Register(*registry, std::make_shared<CloudFunctions::CatalogCopy>());
    std::ifstream file(TambleEngine::Database::CatalogCheck::ShippedCatalog(), std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string archive((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // CatalogCopy finds its prices under this key, so the archive has to be stored there before a
    // purchase is priced.
    cloud.SeedObject(CloudFunctions::CatalogCopy::objectKey, archive, false);
    return registry;
  }

  void SetUp() override {
    PreviewFixture::SetUp();
    // The cloud's own record of the player.
    Platform::Cloud::TableService::Item user{{"userID", TestSupport::S(NetworkManager::CognitoID())}};
    // The table holds typed values, so the plain item counts are converted first. Without this row
    // the cloud would have no gold to take the price from.
    user["inventory"] = CloudFunctions::ToTyped(PlayerItems());
    cloud.SeedItem("KQ_Users", user);
    SubTab::ResetForTests();
    GI::ShopTemplates::Register();
    shop = &GI::ShopTemplates::BuildShopPage(*Platform::Engine::SceneObject::Create("Pages"),
                                             *Platform::Engine::SceneObject::Create("Canvases"));
    Frames(2, 1.0 / 60.0);
    shop->OnInit();
  }
  void TearDown() override {
    SubTab::ResetForTests();
    GI::ShopTemplates::Unregister();
    PreviewFixture::TearDown();
  }

  // Looks through the shelf as it stands, so the tab must be set and entered first. Contents of
  // another type are passed over, and an absent key gives null.
  std::shared_ptr<GI::Shelf::BaseContent> EntryOf(const std::string& key) const {
    for (const auto& content : shop->itemShelf->GetBaseContents())
      if (auto* entry = dynamic_cast<SubTab::Entry*>(content.get()); entry && entry->GetItemKey() == key)
        return content;
    return nullptr;
  }
  GI::PurchaseConfirmScreen* OpenDialog() const {
    const auto dialogs = GI::Utility::UtilityObject()->GetComponentsInChildren<GI::PurchaseConfirmScreen>();
    return dialogs.empty() ? nullptr : dialogs.front();
  }

  ShopTab* shop = nullptr;
};

TEST_F(ShopPurchaseTest, ABoughtItemIsPricedByTheCloudEquippedAtOnceAndCountedInTheVisit) {
  struct Case {
    ShopTab::TabType tab;
    const char* key;
    const char* tag;
  };
  // The frog and the cap cost 150 Gold each in the cloud's catalog.
  for (const Case c :
       {Case{ShopTab::TabType::Skin, "HEAD_CAP", "Head"}, Case{ShopTab::TabType::Avatar, "AVATAR_FROG", "Avatar"}}) {
    SCOPED_TRACE(c.key);
    // Read anew in each round, because the first purchase has already taken 150 from the balance.
    const long long goldBefore = Owned().Amount("GOLD");
    shop->Set(c.tab);
    shop->OnEnter();
    Frames(3, 1.0 / 60.0);
    SubTab::CurrentTab()->OnSelectItem(EntryOf(c.key));
    EXPECT_EQ(shop->equipButton->Text(), "Buy");
    // A price forged on the device only changes what the dialog shows.
    auto purchase = std::dynamic_pointer_cast<TambleEngine::Items::TransactionItem>(
        TambleEngine::Database::CatalogDatabase::GetItemByKey(std::string("BUY_") + c.key));
    ASSERT_NE(purchase, nullptr);
    // The two prices are told apart by the result: the dialog shows 1, yet the balance must fall
    // by 150. A cloud that took the client's figure would leave goldBefore - 1.
    purchase->costs.front().amount = 1;
    shop->OnClickEquip();
    GI::PurchaseConfirmScreen* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->costText->Text(), "1");
    Frames(20, 1.0 / 60.0);
    // Drops the notes of the previous round, whose store_finished event has the same text and
    // would satisfy the check below.
    records.notes.clear();
    // PointerUp() gives the handler and the second pair of parentheses calls it.
    dialog->confirmButton->Listener().PointerUp()();  // the player confirms
    Settle();
    Frames(5, 1.0 / 60.0);
    Settle();
    EXPECT_TRUE(Owned().HasItem(c.key));
    EXPECT_EQ(Owned().Amount("GOLD"), goldBefore - 150);
    EXPECT_EQ(TambleEngine::Network::UserManager::User->GetCurrentlyEquippedItemWithTags({c.tag}), c.key);
    // Nothing pressed the equip button after the purchase, so its absence shows that buying also
    // equipped the item.
    EXPECT_FALSE(shop->equipButton->GetSceneObject().ActiveSelf());
    // Leaving is what reports the visit. Counts of one in the second round too show that they
    // start afresh with each visit.
    shop->OnLeave(nullptr);
    EXPECT_NE(std::find(records.notes.begin(), records.notes.end(),
                        R"(event store_finished {"nr_bought":1,"nr__equipped":1})"),
              records.notes.end());
  }
}

}  // namespace
}  // namespace HubTest
