// The shop page over the shipped catalog and a signed-in player on the
// embedded cloud: the item shelf's order and badges, an equipped key the
// catalog lacks, the skin categories with the preview (tried-on items, the
// trail), the tutorial's prompt selection, the avatar choice stored in the
// cloud, and what leaving reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/support/ErrorLogCapture.h"
#include "front_end/hub/ShopItemView.h"
#include "front_end/hub/ShopTab.h"
#include "online/NetworkManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Screen.h"
#include "platform/ui/support/UIRenderSupport.h"
#include "play_screen/Character/CharacterPlatformerAnimController.h"
#include "support/PreviewFixture.h"

namespace HubTest {
namespace {

using GI::Shop::ShopTab;
using GI::Shop::SubTab;
using TabType = ShopTab::TabType;

// Drives the built page through its own handlers (Set, OnEnter, OnSelectItem, OnClickEquip and so
// on) instead of pointer input, then reads back the shelves, the button, the signed-in user and
// the recorded notes.
class ShopTest : public PreviewFixture {
protected:
  void SetUp() override {
    PreviewFixture::SetUp();
    // The selection and the current tag are reached through static calls on SubTab, so they are
    // not tied to one page. Resetting before the page is built and again in TearDown keeps one
    // test's choice out of the next.
    GI::Shop::SubTab::ResetForTests();
    GI::ShopTemplates::Register();
    pages = Platform::Engine::SceneObject::Create("Pages");
    canvases = Platform::Engine::SceneObject::Create("Canvases");
    shop = &GI::ShopTemplates::BuildShopPage(*pages, *canvases);
    Frames(2, 1.0 / 60.0);
    shop->OnInit();
    // Building and initialising the page may leave notes. They are dropped here so that Events
    // counts what the test itself causes, which the exact counts of 1 and 0 below rely on.
    records.notes.clear();
  }
  void TearDown() override {
    GI::Shop::SubTab::ResetForTests();
    GI::ShopTemplates::Unregister();
    PreviewFixture::TearDown();
  }

  // The tab is chosen before OnEnter, and three frames then run so the shelf can draw. A prompt or
  // a badge that should affect the first drawing has to be registered before this call.
  void Enter(TabType tab) {
    shop->Set(tab);
    shop->OnEnter();
    Frames(3, 1.0 / 60.0);
  }

  // Lists the keys in shelf order. Content that is not an Entry becomes "?" instead of being
  // skipped, so positions stay true and a foreign tile shows up in a comparison.
  std::vector<std::string> ShelfKeys() const {
    std::vector<std::string> keys;
    for (const auto& content : shop->itemShelf->GetBaseContents()) {
      const auto* entry = dynamic_cast<const SubTab::Entry*>(content.get());
      keys.push_back(entry ? entry->GetItemKey() : "?");
    }
    return keys;
  }
  // Searches what the shelf holds at the moment of the call and returns null when no tile has the
  // key. Callers use the result without a check, so ask for a tile after its tab and category are
  // entered.
  std::shared_ptr<SubTab::Entry> EntryOf(const std::string& key) const {
    for (const auto& content : shop->itemShelf->GetBaseContents())
      if (auto entry = std::dynamic_pointer_cast<SubTab::Entry>(content); entry && entry->GetItemKey() == key)
        return entry;
    return nullptr;
  }
  // Index 0 is Head, 1 is Torso and 2 is the trail, as the tests below confirm. The bounds-checked
  // at() rejects an index past the last category.
  std::shared_ptr<GI::Shelf::BaseContent> Category(int index) const {
    return shop->categoryShelf->GetBaseContents().at(static_cast<std::size_t>(index));
  }
  // Answers "none" both when nothing is selected and when the selected entry carries no item.
  std::string SelectedKey() const {
    return SubTab::Selected() && SubTab::Selected()->Item ? SubTab::Selected()->Item->key : "none";
  }
  // rfind with position 0 can match at the start of a note and nowhere else, so a test may give
  // just the beginning, such as "fatal ".
  std::size_t Events(const std::string& prefix) const {
    return static_cast<std::size_t>(std::count_if(records.notes.begin(), records.notes.end(),
                                                  [&](const auto& note) { return note.rfind(prefix, 0) == 0; }));
  }
  // Settles pending work before reading the table. The result is empty when the user's row or its
  // avatarID is absent, and an empty string when avatarID exists but is not of the string type
  // "S", so has_value tells whether anything was written.
  std::optional<std::string> StoredAvatar() {
    Settle();
    const auto item = cloud.StoredItem("KQ_Users", {{"userID", TestSupport::S(NetworkManager::CognitoID())}});
    if (!item || !item->contains("avatarID")) return std::nullopt;
    const auto& value = item->at("avatarID");
    return value.contains("S") ? value.at("S").get<std::string>() : std::string();
  }

  Platform::Engine::SceneObject* pages = nullptr;
  Platform::Engine::SceneObject* canvases = nullptr;
  ShopTab* shop = nullptr;
};

class OwnedAvatarShopTest : public ShopTest {
protected:
  // Two avatars are owned, so one can be equipped while the other is still free to equip without
  // buying. AVATAR_FROG is left out, and the shelf therefore shows it locked.
  Json PlayerItems() const override {
    return {{"GOLD", 500},     {"GEM", 20},          {"AVATAR_FOX", 1}, {"AVATAR_BEAR", 1},
            {"HEAD_CROWN", 1}, {"TORSO_STRIPED", 1}, {"TRAIL_FIRE", 1}};
  }
};

TEST_F(OwnedAvatarShopTest, ABadgedOwnedItemComesFirstFeaturedThenOwnedThenLockedBySortingIndexAndTheBadgeIsRead) {
  // Registered before the page is entered, so the bear already has its badge when the shelf is
  // ordered. That lifts it above the fox, although both are owned, and the drawing then uses the
  // badge up.
  GI::RewardPingManager::RegisterNewReward(Item("AVATAR_BEAR"));
  Enter(TabType::Avatar);
  const std::vector<std::string> keys = ShelfKeys();
  ASSERT_GE(keys.size(), 4u);
  EXPECT_EQ(keys[0], "AVATAR_BEAR");
  EXPECT_EQ(keys[1], "AVATAR_FOX");
  EXPECT_EQ(keys[2], "AVATAR_FROG");
  EXPECT_EQ(keys[3], "AVATAR_CAT");
  EXPECT_TRUE(EntryOf("AVATAR_BEAR")->IsFeaturedItem());
  EXPECT_FALSE(EntryOf("AVATAR_BEAR")->IsLocked());
  EXPECT_TRUE(EntryOf("AVATAR_FROG")->IsLocked());
  EXPECT_FALSE(GI::RewardPingManager::GetNewReward("AVATAR_BEAR", false)) << "read by the drawing";
  // The equipped avatar is selected; the page offers nothing to equip for it.
  EXPECT_EQ(SelectedKey(), "AVATAR_FOX");
  EXPECT_FALSE(shop->equipButton->GetSceneObject().ActiveSelf());
}

TEST_F(ShopTest, APlayerOwningNothingOfATagSeesOnlyLockedEntriesBySortingIndex) {
  Enter(TabType::Avatar);
  const std::vector<std::string> keys = ShelfKeys();
  // An empty shelf would let the loop below pass without checking anything.
  ASSERT_FALSE(keys.empty());
  // Starting at -1 lets a sorting index of 0 pass for the first tile. The comparison is strict, so
  // two tiles with the same index would fail as well.
  int last = -1;
  for (const auto& key : keys) {
    EXPECT_TRUE(EntryOf(key)->IsLocked()) << key;
    EXPECT_GT(Item(key)->sortingIndex, last) << key;
    last = Item(key)->sortingIndex;
  }
}

TEST_F(ShopTest, AnItemTheShelfDoesNotHoldSelectsTheFirstEntryWithAnErrorAndNothingQuits) {
  Enter(TabType::Avatar);
  FoundationTest::ErrorLogCapture errors;
  // What an equipped key that the downloaded catalog dropped leaves: an item the shelf lacks, or none.
  for (const auto& missing : {Item("HEAD_CROWN"), Preview::ItemPtr()}) {
    // The owl is selected before each try, so the second pass does not start from the entry the
    // first pass fell back to. HEAD_CROWN is a real item that the avatar shelf does not hold; the
    // second case is a null item.
    shop->avatarTab->SetSelectedItem(Item("AVATAR_OWL"), "Avatar");
    shop->avatarTab->SetSelectedItem(missing, "Avatar");
    EXPECT_EQ(SelectedKey(), ShelfKeys().front());
  }
  // One error for each of the two missing items. Selecting the owl must add none, or the count
  // would exceed 2.
  EXPECT_EQ(std::count(errors.errors.begin(), errors.errors.end(),
                       std::string(SubTab::className) + ": Didn't find selected item in shelf."),
            2);
  for (const auto& note : records.notes) EXPECT_EQ(note.rfind("fatal ", 0), std::string::npos) << note;
}

TEST_F(ShopTest, TheSkinTabStartsAtHeadAndSwitchingBackReselectsTheItemTriedOn) {
  Enter(TabType::Skin);
  ASSERT_EQ(shop->categoryShelf->GetBaseContents().size(), 3u);
  EXPECT_EQ(SubTab::CurrentTag(), "Head");
  EXPECT_EQ(SelectedKey(), "HEAD_CROWN");
  EXPECT_TRUE(Preview::Instance()->renderCamera->GetSceneObject().ActiveSelf());
  // Selecting a tile tries the item on: the preview takes HEAD_WIZARD and the button offers to buy
  // it, while the equipped head stays HEAD_CROWN up to the last check.
  shop->skinTab->OnSelectItem(EntryOf("HEAD_WIZARD"));
  EXPECT_EQ(Preview::GetCurrentItem(Genre::Platformer, "Head")->key, "HEAD_WIZARD");
  EXPECT_EQ(shop->equipButton->Text(), "Buy");
  shop->skinTab->OnSelectCategory(Category(1));
  EXPECT_EQ(SubTab::CurrentTag(), "Torso");
  EXPECT_EQ(SelectedKey(), "TORSO_STRIPED");
  // Coming back to Head must select what the preview wears, not what the user has equipped. The
  // two differ here, so the check can tell which one was used.
  shop->skinTab->OnSelectCategory(Category(0));
  EXPECT_EQ(SelectedKey(), "HEAD_WIZARD") << "tried on, not equipped";
  EXPECT_EQ(TambleEngine::Network::UserManager::User->GetCurrentlyEquippedItemWithTags({"Head"}), "HEAD_CROWN");
}

TEST_F(ShopTest, TheTrailCategoryWalksThePreviewLeftWithItsTrailAndAnotherStopsIt) {
  Enter(TabType::Skin);
  shop->skinTab->OnSelectCategory(Category(2));
  EXPECT_TRUE(Preview::RenderingTrail());
  // A larger orthographic size takes in more of the scene. It is 3 while the trail is drawn and
  // returns to 2 for another category.
  EXPECT_FLOAT_EQ(Camera().OrthographicSize(), 3.0f);
  EXPECT_EQ(preview->characterPlatformerAnim->LastDirection(), Direction::Left);
  shop->skinTab->OnSelectCategory(Category(1));
  EXPECT_FALSE(Preview::RenderingTrail());
  EXPECT_FLOAT_EQ(Camera().OrthographicSize(), 2.0f);
}

TEST_F(ShopTest, APromptForATorsoItemLeadsToItsCategoryThenItsTileAndRunsEachActionOnce) {
  auto prompt = std::make_shared<SubTab::PromptSelection>();
  prompt->itemName = Item("TORSO_HOODIE")->itemName;
  prompt->tabType = TabType::Skin;
  prompt->categoryIndex = 1;
  // The prompt's actions refer to these locals, so the prompt has to be withdrawn before the test
  // ends; the SetPromptSelect(nullptr) at the bottom does that.
  int selectedRuns = 0, equippedRuns = 0;
  prompt->onSelected = [&selectedRuns] { ++selectedRuns; };
  prompt->onEquipped = [&equippedRuns] { ++equippedRuns; };
  ShopTab::SetPromptSelect(prompt);
  Enter(TabType::Skin);
  const auto marked = [](const std::shared_ptr<GI::Shelf::BaseContent>& content) {
    return content->GetButton() && content->GetButton()->GetHighlightIndicate();
  };
  EXPECT_FALSE(marked(Category(0)));
  // While Head is showing, the mark sits on the category that leads to the item and on no tile.
  // Entering Torso moves it from the category to the hoodie's tile.
  EXPECT_TRUE(marked(Category(1)));
  EXPECT_FALSE(marked(Category(2)));
  for (const auto& content : shop->itemShelf->GetBaseContents()) EXPECT_FALSE(marked(content));

  shop->skinTab->OnSelectCategory(Category(1));
  EXPECT_FALSE(marked(Category(1)));
  EXPECT_TRUE(marked(EntryOf("TORSO_HOODIE")));
  EXPECT_FALSE(marked(EntryOf("TORSO_PLAIN")));
  // The prompted hoodie is chosen twice with another item between, yet onSelected must have run
  // once.
  shop->skinTab->OnSelectItem(EntryOf("TORSO_HOODIE"));
  shop->skinTab->OnSelectItem(EntryOf("TORSO_PLAIN"));
  shop->skinTab->OnSelectItem(EntryOf("TORSO_HOODIE"));
  EXPECT_EQ(selectedRuns, 1);
  EXPECT_FALSE(marked(EntryOf("TORSO_HOODIE")));

  // Owned now (as a purchase would leave it), then equipped.
  Owned().SetAmount("TORSO_HOODIE", 1);
  // The amount was changed behind the page's back. The entry has to reread its data and the page
  // has to be told of the selection again before the equip button can reflect the new ownership.
  SubTab::Selected()->UpdateData();
  shop->OnSelectedItemChanged(*SubTab::Selected());
  EXPECT_TRUE(shop->equipButton->GetHighlightIndicate());
  // The second click comes when the hoodie is already equipped and must not run onEquipped again.
  shop->OnClickEquip();
  shop->OnClickEquip();
  EXPECT_EQ(equippedRuns, 1);
  EXPECT_EQ(TambleEngine::Network::UserManager::User->GetCurrentlyEquippedItemWithTags({"Torso"}), "TORSO_HOODIE");
  ShopTab::SetPromptSelect(nullptr);
}

TEST_F(ShopTest, ASkinPromptWhileTheAvatarsShowMarksOnlyTheSkinSubTabButton) {
  // No category index and no actions are set; the item and its tab are enough to mark the sub-tab
  // button.
  auto prompt = std::make_shared<SubTab::PromptSelection>();
  prompt->itemName = Item("HEAD_CAP")->itemName;
  prompt->tabType = TabType::Skin;
  ShopTab::SetPromptSelect(prompt);
  Enter(TabType::Avatar);
  EXPECT_TRUE(shop->skinSelectionTabButton->GetHighlightIndicate());
  EXPECT_FALSE(shop->avatarSelectionTabButton->GetHighlightIndicate());
  shop->OnClickSkinTab();
  EXPECT_FALSE(shop->skinSelectionTabButton->GetHighlightIndicate());
  ShopTab::SetPromptSelect(nullptr);
}

TEST_F(OwnedAvatarShopTest, EquippingAnotherAvatarStoresItOnceWhenTheSubTabIsLeftAndLeavingReportsTheVisit) {
  // The cloud's own record of what the player owns.
  Platform::Cloud::TableService::Item user{{"userID", TestSupport::S(NetworkManager::CognitoID())}};
  // Typed attribute form: "M" wraps a map and "N" a number written as text, so the bear's entry
  // reads as an amount of 1. The cloud checks the avatar against this record, not against the
  // device's inventory.
  user["inventory"] = {{"M", {{"AVATAR_BEAR", {{"N", "1"}}}, {"AVATAR_FOX", {{"N", "1"}}}}}};
  cloud.SeedItem("KQ_Users", user);
  Enter(TabType::Avatar);
  shop->avatarTab->OnSelectItem(EntryOf("AVATAR_BEAR"));
  EXPECT_EQ(shop->equipButton->Text(), "Equip");
  shop->OnClickEquip();
  EXPECT_EQ(TambleEngine::Network::UserManager::User->GetCurrentlyEquippedItemWithTags({"Avatar"}), "AVATAR_BEAR");
  EXPECT_FALSE(StoredAvatar().has_value()) << "stored when the sub-tab is left";
  // Leaving the sub-tab is what sends the choice to the cloud. Until then the user on the device
  // has changed and the table has not.
  shop->OnClickSkinTab();
  EXPECT_EQ(StoredAvatar(), "AVATAR_BEAR");
  shop->OnLeave(nullptr);
  EXPECT_EQ(StoredAvatar(), "AVATAR_BEAR");
  // The prefix has to match the reported event to the character, including the double underscore
  // in nr__equipped.
  EXPECT_EQ(Events(R"(event store_finished {"nr_bought":0,"nr__equipped":1})"), 1u);
  EXPECT_EQ(shop->startTab, TabType::Skin);
}

TEST_F(OwnedAvatarShopTest, TheCloudRefusesAnAvatarItsRecordDoesNotOwnAndTheGameGoesOn) {
  // The device believes it owns the bear; the cloud's record holds none.
  Enter(TabType::Avatar);
  shop->avatarTab->OnSelectItem(EntryOf("AVATAR_BEAR"));
  shop->OnClickEquip();
  // The store is attempted here and refused. The refusal is recorded as one error and not as
  // fatal, and the device keeps the bear equipped although the cloud has no avatar stored.
  shop->OnClickSkinTab();
  EXPECT_FALSE(StoredAvatar().has_value());
  EXPECT_EQ(Events("error AccessDeniedException: the avatar is not in the inventory"), 1u);
  EXPECT_EQ(Events("fatal "), 0u);
  EXPECT_EQ(TambleEngine::Network::UserManager::User->GetCurrentlyEquippedItemWithTags({"Avatar"}), "AVATAR_BEAR");
}

TEST_F(OwnedAvatarShopTest, LeavingWithoutEquippingStoresNothingAndClearsEveryBadge) {
  GI::RewardPingManager::RegisterNewReward(Item("HEAD_CROWN"));
  Enter(TabType::Avatar);
  shop->OnClickSkinTab();
  shop->OnLeave(nullptr);
  EXPECT_FALSE(StoredAvatar().has_value());
  EXPECT_TRUE(GI::RewardPingManager::GetNewRewards().empty());
  EXPECT_EQ(Events(R"(event store_finished {"nr_bought":0,"nr__equipped":0})"), 1u);
  // The text stops right after the page's name, so further fields in the same note do not affect
  // the match.
  EXPECT_EQ(Events(R"(event menu_change {"changed_to":"ShopTab")"), 1u);
}

}  // namespace
}  // namespace HubTest

namespace HubTest {
namespace {

class ShopScreenshotTest : public ShopTest {
protected:
  void SetUp() override {
    ShopTest::SetUp();
    // The render context and the UI's own screen are given the same size, so the layout and the
    // picture compared with the reference agree.
    RenderTest::Context().SetScreenSize(1280, 720);
    Platform::UI::Screen::SetSizeOverride(1280, 720);
  }
  void TearDown() override {
    // The override is set through a static call and would otherwise stay in force for later tests.
    Platform::UI::Screen::ClearSizeOverride();
    ShopTest::TearDown();
  }
};

TEST_F(ShopScreenshotTest, TheSkinSubTabShowsThePreviewInTheEquippedSkinsBesideTheTiles) {
  Enter(TabType::Skin);
  shop->skinTab->OnSelectItem(EntryOf("HEAD_WIZARD"));
  // Forty frames are about 0.67 seconds, which gives the page and the preview time to settle after
  // the choice.
  Frames(40, 1.0 / 60.0);
  RenderTest::ExpectMatchesReference(UITest::RenderUI(), "shop_skins",
                                     RenderTest::SourceDir() / "tests/front_end/reference");
}

}  // namespace
}  // namespace HubTest
