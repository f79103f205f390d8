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
#include "shell/utility/Utility.h"

namespace HubTest {
namespace {

using GI::Shop::ShopTab;
using GI::Shop::SubTab;

class ShopPurchaseTest : public PreviewFixture {
protected:
  std::shared_ptr<Platform::Cloud::FunctionHost> Functions() override {
    auto registry = std::make_shared<CloudFunctions::FunctionRegistry>();
    CloudFunctions::ItemFunctions::Register(*registry, std::make_shared<CloudFunctions::CatalogCopy>());
    std::ifstream file(TambleEngine::Database::CatalogCheck::ShippedCatalog(), std::ios::binary);
    const std::string archive((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    cloud.SeedObject(CloudFunctions::CatalogCopy::objectKey, archive, false);
    return registry;
  }

  void SetUp() override {
    PreviewFixture::SetUp();
    // The cloud's own record of the player.
    Platform::Cloud::TableService::Item user{{"userID", TestSupport::S(NetworkManager::CognitoID())}};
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

TEST_F(ShopPurchaseTest, ABoughtSkinIsPricedByTheCloudEquippedAtOnceAndCountedInTheVisit) {
  shop->Set(ShopTab::TabType::Skin);
  shop->OnEnter();
  Frames(3, 1.0 / 60.0);
  shop->skinTab->OnSelectItem(EntryOf("HEAD_CAP"));  // 150 Gold
  EXPECT_EQ(shop->equipButton->Text(), "Buy");
  shop->OnClickEquip();
  GI::PurchaseConfirmScreen* dialog = OpenDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->costText->Text(), "150");
  Frames(20, 1.0 / 60.0);
  records.notes.clear();
  dialog->confirmButton->Listener().PointerUp()();  // the player confirms
  Settle();
  Frames(5, 1.0 / 60.0);
  Settle();
  EXPECT_TRUE(Owned().HasItem("HEAD_CAP"));
  EXPECT_EQ(Owned().Amount("GOLD"), 350);
  EXPECT_EQ(TambleEngine::Network::UserManager::User->GetCurrentlyEquippedItemWithTags({"Head"}), "HEAD_CAP");
  EXPECT_FALSE(shop->equipButton->GetSceneObject().ActiveSelf());
  shop->OnLeave(nullptr);
  EXPECT_NE(
      std::find(records.notes.begin(), records.notes.end(), R"(event store_finished {"nr_bought":1,"nr__equipped":1})"),
      records.notes.end());
}

}  // namespace
}  // namespace HubTest
