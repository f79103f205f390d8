// The shop's item tiles and the purchase dialog over the shipped catalog and
// a signed-in player: what a tile shows by ownership, lock and daily-login
// badge, the tile and the dialog of an item nothing prices (logged, inactive
// or refused, nothing quits), affordability, the punch of the "Earn more"
// text, buying through the currency manager, and the currency bar's
// visibility given back when the dialog goes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/support/ErrorLogCapture.h"
#include "front_end/hub/PurchasableItemInterface.h"
#include "front_end/hub/PurchaseConfirmScreen.h"
#include "front_end/hub/ShopTemplates.h"
#include "platform/ui/RectTransform.h"
#include "support/PreviewFixture.h"

namespace HubTest {
namespace {

using GI::PurchaseConfirmScreen;
using Tile = GI::Shop::PurchasableItemInterface;

// Builds shop tiles and purchase dialogs from the registered templates and checks what a player
// would see and what the recorded notes say happened. MakeTile and Offer do the construction: each
// looks an item up by key, hands it to the widget's Set and returns the result, with a null dialog
// standing for a refusal. The dialog ignores an early confirm, so tests step frames past its
// cool-down before calling TryBuy. Prices and balances come from the shared fixture's catalog and
// player, so the expected texts change with that data.
class PurchaseTest : public PreviewFixture {
protected:
  void SetUp() override {
    PreviewFixture::SetUp();
    GI::ShopTemplates::Register();
    // Cleared last, because the buying test reads notes[0] and notes[1] by position and must not
    // see what the set-up itself recorded.
    records.notes.clear();
  }
  void TearDown() override {
    // Templates go before the base fixture is torn down, the reverse of the order in SetUp.
    GI::ShopTemplates::Unregister();
    PreviewFixture::TearDown();
  }

  // The daily-login fields are written before Set, since Set is the step that turns them into the
  // badge, the day text and the active state. Every call makes its own "Shelf" parent, so two
  // tiles in one test do not share one.
  Tile& MakeTile(const std::string& key, bool locked, bool dailyLogin = false, int days = -1) {
    Tile& tile = GI::ShopTemplates::BuildItemTile(*Platform::Engine::SceneObject::Create("Shelf"));
    tile.isDailyLoginExclusive = dailyLogin;
    tile.dailyLoginUnlockDays = days;
    tile.Set(Item(key), Item(key)->DisplayTexture(), locked);
    return tile;
  }

  PurchaseConfirmScreen* Offer(const std::string& key, std::vector<std::string>& bought) {
    PurchaseConfirmScreen* dialog =
        PurchaseConfirmScreen::CreateConfirmScreen(PurchaseConfirmScreen::templateName, nullptr);
    if (!dialog) return nullptr;
    // The confirm callback holds the vector by reference and the key by value, so the caller's
    // vector has to outlive any press that could run it.
    if (!dialog->Set(
            Item(key), "Would you like to buy this item?", [&bought, key] { bought.push_back(key); }, nullptr))
      return nullptr;
    return dialog;
  }

  // An empty handle counts as hidden, which lets tests ask about optional parts without checking
  // them first.
  static bool Shown(const Platform::Engine::Handle<Platform::Engine::SceneObject>& object) {
    return object && object->ActiveSelf();
  }
  std::size_t Fatal() const {
    std::size_t count = 0;
    // rfind with position 0 matches at the start of the note only, and the bool adds 1 for each
    // match.
    for (const auto& note : records.notes) count += note.rfind("fatal ", 0) == 0;
    return count;
  }
};

TEST_F(PurchaseTest, ATileShowsItsPriceWhileLockedAndNothingOnceOwned) {
  struct Case {
    const char* key;
    bool locked;
    bool costShown;
    const char* cost;
  };
  // Frog: 150 Gold; the crown is owned.
  for (const Case c : {Case{"AVATAR_FROG", true, true, "150"}, Case{"HEAD_CROWN", false, false, "0"}}) {
    SCOPED_TRACE(c.key);
    Tile& tile = MakeTile(c.key, c.locked);
    EXPECT_TRUE(tile.GetSceneObject().ActiveSelf());
    EXPECT_EQ(Shown(tile.costHolder), c.costShown);
    EXPECT_EQ(tile.costText->Text(), c.cost);
    EXPECT_EQ(tile.titleText->Text(), Item(c.key)->itemName);
    EXPECT_FALSE(Shown(tile.dailyLoginHolder));
    const auto picture = tile.lockedDisplayObjects.front()->GetColor();
    // Red stands in for the whole tint: a locked picture is drawn at half brightness, an owned one
    // at full.
    EXPECT_FLOAT_EQ(picture.r, c.locked ? 0.5f : 1.0f);
    // The tier's own glow behind the picture.
    EXPECT_EQ(tile.imageTierBackground->GetTexture(),
              tile.tierBackgrounds[static_cast<std::size_t>(Item(c.key)->itemTier)]);
  }
}

TEST_F(PurchaseTest, TheMarksFollowTheEntrysFlags) {
  Tile& tile = MakeTile("AVATAR_FROG", true);
  tile.SetEquipped(true);
  tile.SetSelected(true);
  tile.SetFeaturedItem(true);
  EXPECT_TRUE(Shown(tile.equippedMarker) && Shown(tile.selectionMarker) && Shown(tile.featuredDisplayObject));
  EXPECT_FLOAT_EQ(tile.equippedDisplayObjects.front()->GetColor().r, tile.equippedColor.r);
  tile.SetEquipped(false);
  // Unlocking a tile that is already set hides the price and restores the picture's brightness
  // without a second Set.
  tile.SetLocked(false);
  EXPECT_FALSE(Shown(tile.equippedMarker));
  EXPECT_FALSE(Shown(tile.costHolder));
  EXPECT_FLOAT_EQ(tile.lockedDisplayObjects.front()->GetColor().r, 1.0f);
}

TEST_F(PurchaseTest, ADailyLoginTileCountsItsDaysAndWithoutDaysIsInactive) {
  Tile& soon = MakeTile("AVATAR_FROG", true, true, 3);
  EXPECT_TRUE(soon.GetSceneObject().ActiveSelf());
  EXPECT_TRUE(Shown(soon.dailyLoginHolder));
  EXPECT_EQ(soon.dailyLoginDaysText->Text(), "3 days");
  // Same priced item, but -1 days: the price does not rescue a daily-login tile that has no day
  // count.
  Tile& never = MakeTile("AVATAR_FROG", true, true, -1);
  EXPECT_FALSE(never.GetSceneObject().ActiveSelf());
}

TEST_F(PurchaseTest, AnItemNothingPricesMakesItsTileInactiveAndIsNeverOfferedAndNothingQuits) {
  // The fox is a default item with no price; this player does not own it.
  FoundationTest::ErrorLogCapture errors;
  // Three daily-login days do not help either; without a price both kinds of tile end up inactive.
  for (const bool dailyLogin : {false, true}) {
    Tile& tile = MakeTile("AVATAR_FOX", true, dailyLogin, 3);
    EXPECT_FALSE(tile.GetSceneObject().ActiveSelf());
    EXPECT_FALSE(tile.IsPurchasable());
  }
  std::vector<std::string> bought;
  EXPECT_EQ(Offer("AVATAR_FOX", bought), nullptr);
  // A few frames pass first, so that a removal or a quit put off to the next frames would show in
  // the checks below.
  Frames(5, 1.0 / 60.0);
  const std::string name = Item("AVATAR_FOX")->itemName;
  std::vector<std::string> priceErrors;
  for (const auto& error : errors.errors)
    if (error.find("could not be bought") != std::string::npos) priceErrors.push_back(error);
  // Two "viewing" errors come from the two tiles of the loop and one "purchasing" error from the
  // refused dialog, in that order.
  EXPECT_EQ(priceErrors,
            (std::vector<std::string>{
                "Tried viewing purchasable item (" + name + ") but it could not be bought with any currency.",
                "Tried viewing purchasable item (" + name + ") but it could not be bought with any currency.",
                "Tried purchasing an item (" + name + ") but it could not be bought with any currency."}));
  EXPECT_EQ(Fatal(), 0u);
  EXPECT_TRUE(GI::Utility::UtilityObject()->GetComponentsInChildren<PurchaseConfirmScreen>().empty());
  EXPECT_TRUE(bought.empty());
}

TEST_F(PurchaseTest, AnUnaffordableItemGreysTheConfirmAndConfirmOnlyPunchesTheEarnMoreText) {
  // The owl costs 30 Gems; the player has 20.
  std::vector<std::string> bought;
  PurchaseConfirmScreen* dialog = Offer("AVATAR_OWL", bought);
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->CanBuyItem());
  EXPECT_EQ(dialog->ItemCostInfo().first, GI::CurrencyManager::CurrencyType::GEM);
  EXPECT_EQ(dialog->costText->Text(), "30");
  EXPECT_FALSE(dialog->confirmButton->Interactable());
  EXPECT_TRUE(dialog->invalidBuyIndicationText->GetSceneObject().ActiveSelf());
  EXPECT_FALSE(dialog->infoText->GetSceneObject().ActiveSelf());
  EXPECT_EQ(dialog->invalidBuyIndicationText->Text(), "Earn more Gems to buy this item! :)");
  Frames(20, 1.0 / 60.0);  // past the cool-down
  // TryBuy is called directly because the greyed button would not take a press; it has to refuse
  // by itself.
  dialog->TryBuy(dialog->ItemCostInfo().first, [&bought] { bought.push_back("bought"); });
  // Six frames are 0.1 s, in the middle of the punch; the 30 that follow add 0.5 s, by which time
  // the scale is back at exactly 1.
  Frames(6, 1.0 / 60.0);
  const auto scale = Platform::UI::RectTransform::Of(dialog->invalidBuyIndicationText->GetSceneObject()).LocalScale();
  EXPECT_NE(scale.x, 1.0f) << "the text punches";
  Frames(30, 1.0 / 60.0);
  EXPECT_FLOAT_EQ(Platform::UI::RectTransform::Of(dialog->invalidBuyIndicationText->GetSceneObject()).LocalScale().x,
                  1.0f);
  EXPECT_FALSE(dialog->IsDestroying());
  EXPECT_TRUE(bought.empty());
  // A purchase that starts leaves a "loading " note first, as the next test shows, so finding none
  // means the currency manager was not asked to buy.
  for (const auto& note : records.notes) EXPECT_EQ(note.rfind("loading ", 0), std::string::npos) << note;
}

TEST_F(PurchaseTest, AnAffordableItemAsksTheCurrencyManagerToBuyWithItsCurrencyAndCloses) {
  std::vector<std::string> bought;
  PurchaseConfirmScreen* dialog = Offer("AVATAR_FROG", bought);
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->CanBuyItem());
  EXPECT_TRUE(dialog->confirmButton->Interactable());
  EXPECT_TRUE(dialog->infoText->GetSceneObject().ActiveSelf());
  EXPECT_EQ(dialog->infoText->Text(), "Would you like to buy this item?");
  EXPECT_EQ(dialog->GetCanvas()->OwnSortingOrder(), PurchaseConfirmScreen::sortingOrder);
  // Twenty frames at 1/60 s are about 0.33 s, enough to get past the cool-down; an earlier TryBuy
  // would be ignored.
  Frames(20, 1.0 / 60.0);
  dialog->TryBuy(dialog->ItemCostInfo().first, [&bought] { bought.push_back("bought"); });
  Settle();
  Frames(5, 1.0 / 60.0);
  // The purchase is the cloud's to price; this cloud has no shop, so it fails after asking.
  ASSERT_GE(records.notes.size(), 2u);
  // The order matters: the loading screen is up before the purchase event is sent, and the event
  // carries the catalog key, not the display name.
  EXPECT_EQ(records.notes[0], "loading Buying item 1");
  EXPECT_EQ(records.notes[1], R"(event item_buy {"item_id":"AVATAR_FROG"})");
  // The dialog closes although the purchase itself fails, so its closing does not depend on the
  // answer.
  EXPECT_TRUE(GI::Utility::UtilityObject()->GetComponentsInChildren<PurchaseConfirmScreen>().empty());
}

TEST_F(PurchaseTest, TheDialogGivesTheCurrencyBarBackItsVisibility) {
  for (const bool visibleBefore : {false, true}) {
    SCOPED_TRACE(visibleBefore);
    // Both starting states are tried, because a dialog that simply hid the bar on closing would
    // pass with false and fail with true.
    GI::CurrencyManager::SetVisible(visibleBefore, true, true);
    std::vector<std::string> bought;
    PurchaseConfirmScreen* dialog = Offer("AVATAR_OWL", bought);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(GI::CurrencyManager::GetAbsoluteVisible());
    Frames(20, 1.0 / 60.0);
    dialog->DestroyInterface();  // as the cancel button does
    // Half a second is allowed for closing; the bar's earlier state is checked after that, not
    // right after the call.
    Frames(30, 1.0 / 60.0);
    EXPECT_EQ(GI::CurrencyManager::GetAbsoluteVisible(), visibleBefore);
  }
}

}  // namespace
}  // namespace HubTest
