// The shipped catalog: every record builds from the shipped item assets, and
// the records the rest of the game looks up by name are there in their form.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "online/UserNeighbours.h"
#include "platform/engine/Application.h"
#include "progression/Achievement.h"
#include "progression/Database/CatalogCheck.h"
#include "progression/Items/TransactionItem.h"
#include "progression/ProgressionInstall.h"
#include "shell/services/ProgressionServices.h"
#include "progression/support/CatalogFixture.h"

namespace ProgressionTest {
namespace {

namespace Items = TambleEngine::Items;
using TambleEngine::Database::CatalogCheck;

// Runs the checks on the real catalog file and item assets, so a failure here usually points at
// shipped data and not at code.
class ShippedCatalogTest : public CatalogFixture {
protected:
  void SetUp() override {
    CatalogFixture::SetUp();
    Items::ItemAssetStore::Reset();  // the shipped item assets
    // LoadFile has to answer with a false value for the setup to pass. A fatal failure in SetUp
    // keeps the test body from running on a catalog that is not there.
    ASSERT_FALSE(LoadFile(CatalogCheck::ShippedCatalog()));
  }

  // Gives the record's custom data, or a null value when the key is missing or names another kind
  // of item. The check is not fatal because fatal assertions cannot be used in a function that
  // returns a value. Calling at() on the null value throws, which fails the running test alone.
  static Json Custom(const std::string& key) {
    auto item = std::dynamic_pointer_cast<Items::MetadataItem>(CatalogDatabase::GetItemByKey(key));
    EXPECT_TRUE(item) << key;
    return item ? item->CustomData() : Json();
  }
  // Searches the key list instead of fetching the item, so asking about a key does not build its
  // record.
  static bool Known(const std::string& key) {
    const auto keys = CatalogDatabase::Keys();
    return std::find(keys.begin(), keys.end(), key) != keys.end();
  }
};

TEST_F(ShippedCatalogTest, EveryRecordBuildsAndEachKindIsThere) {
  // A copy taken before anything is built, to compare with the list afterwards.
  const auto keys = CatalogDatabase::Keys();
  for (const std::string& key : keys) EXPECT_TRUE(CatalogDatabase::GetItemByKey(key)) << key;
  Idle();
  // Fetching every item and letting the idle work run must neither drop a key nor add one.
  EXPECT_EQ(CatalogDatabase::Keys(), keys);
  // These are lower limits: new items may be added freely, but falling below a count fails.
  const std::pair<const char*, std::size_t> counts[] = {{"Avatar", 12}, {"AvatarBorder", 6}, {"Head", 6},
                                                        {"Torso", 6},   {"Trail", 4},        {"Theme", 4},
                                                        {"Bundle", 2},  {"StandardAsset", 3}};
  for (const auto& [tag, count] : counts) EXPECT_GE(CatalogDatabase::CountWithTag(tag), count) << tag;
  std::set<int> themes;
  for (const auto& item : CatalogDatabase::GetItemsWithTags({"Theme"})) {
    themes.insert(static_cast<int>(std::dynamic_pointer_cast<Items::PlatformerTheme>(item)->themeType));
  }
  // A set, so two themes may share a type, but each of 1 to 4 must occur and no other value may.
  EXPECT_EQ(themes, (std::set<int>{1, 2, 3, 4}));
}

TEST_F(ShippedCatalogTest, CurrenciesAndProjectSlots) {
  for (const char* key : {"GOLD", "GEM"}) {
    auto currency = std::dynamic_pointer_cast<Items::BaseCurrencyItem>(CatalogDatabase::GetItemByKey(key));
    ASSERT_TRUE(currency) << key;
    EXPECT_GT(currency->initialAmount, 0) << key;
    // Strictly above, so that a new player's starting amount leaves room to earn more.
    EXPECT_GT(currency->maxAmount, currency->initialAmount) << key;
    EXPECT_TRUE(currency->DisplayTexture()) << key;
  }
  auto slots = std::dynamic_pointer_cast<Items::CurrencySpecialItem>(CatalogDatabase::GetItemByKey("PROJECT_SLOTS"));
  ASSERT_TRUE(slots);
  EXPECT_EQ(slots->CatalogData.at("Type"), "CURRENCY");
  EXPECT_GT(slots->initialAmount, 0);
  EXPECT_GT(slots->maxAmount, slots->initialAmount);
  // Looks only for the letter x in the equation, which shows that it depends on its variable; the
  // formula is not evaluated.
  EXPECT_NE(Custom("PROJECT_SLOTS_DATA").at("equation").get<std::string>().find('x'), std::string::npos);
}

TEST_F(ShippedCatalogTest, AvatarPicturesMakeSpritesAndSmallPicturesFallBack) {
  // With no avatar in the catalog, at(0) throws and the test fails here.
  auto avatar = std::dynamic_pointer_cast<Items::AvatarItem>(CatalogDatabase::GetItemsWithTags({"Avatar"}).at(0));
  ASSERT_TRUE(avatar);
  const auto sprite = avatar->Sprite();
  ASSERT_TRUE(sprite);
  // The same pointer on a second call: the sprite is made once and kept, not rebuilt for each
  // caller.
  EXPECT_EQ(avatar->Sprite(), sprite);
  EXPECT_FLOAT_EQ(sprite->pivot.x, 0.5f);
  EXPECT_FLOAT_EQ(sprite->pivot.y, 0.5f);
  EXPECT_FLOAT_EQ(sprite->pixelsPerUnit, 100.0f);
  EXPECT_FLOAT_EQ(sprite->rect.width, static_cast<float>(avatar->GetTexture()->Width()));
  EXPECT_EQ(avatar->SmallDisplayTexture(), avatar->DisplayTexture());
  // Clearing the texture must also let go of the kept sprite, or the avatar would go on showing a
  // picture it no longer has.
  avatar->SetTexture(nullptr);
  EXPECT_EQ(avatar->Sprite(), nullptr);
}

TEST_F(ShippedCatalogTest, PurchasesPriceKnownItemsInGoldAndGems) {
  std::set<std::string> currencies;
  // Both flags are set through the conditional expression at the end of the loop, so each turns
  // true once a purchase of its kind is met.
  bool oneTime = false;
  bool repeatable = false;
  for (const auto& item : CatalogDatabase::GetItemsWithTags({"Purchase"})) {
    auto buy = std::dynamic_pointer_cast<Items::TransactionItem>(item);
    ASSERT_TRUE(buy) << item->key;
    ASSERT_EQ(buy->rewards.size(), 1u) << item->key;
    // The key is derived from the reward: a purchase that gives AVATAR_FOX has to be called
    // BUY_AVATAR_FOX.
    EXPECT_EQ("BUY_" + buy->rewards[0].itemKey, buy->key);
    EXPECT_TRUE(Known(buy->rewards[0].itemKey)) << item->key;
    ASSERT_EQ(buy->costs.size(), 1u) << item->key;
    currencies.insert(buy->costs[0].itemKey);
    (buy->IsOneTimePurchase ? oneTime : repeatable) = true;
  }
  // Compared as a whole set, so both currencies must be in use and a price in a third one fails.
  EXPECT_EQ(currencies, (std::set<std::string>{"GEM", "GOLD"}));
  EXPECT_TRUE(oneTime);
  EXPECT_TRUE(repeatable);
}

TEST_F(ShippedCatalogTest, DefaultItemsRanksAndExperience) {
  std::set<std::string> kinds;
  // Kept in a named variable because at() returns a reference into it; looping directly over
  // Custom(...).at(...) could leave that reference pointing into a destroyed temporary.
  const Json defaults = Custom("DEFAULT_ITEMS");
  for (const Json& key : defaults.at("ItemList")) {
    const auto item = CatalogDatabase::GetItemByKey(key.get<std::string>());
    ASSERT_TRUE(item) << key;
    for (const char* tag : {"Avatar", "AvatarBorder", "Head", "Torso", "Trail"}) {
      if (std::find(item->tags.begin(), item->tags.end(), tag) != item->tags.end()) kinds.insert(tag);
    }
  }
  // Five tags are looked for, so a size of 5 means that the defaults hold at least one item of
  // each.
  EXPECT_EQ(kinds.size(), 5u);

  // Copies the array out before the temporary returned by Custom is destroyed.
  const Json ranks = Custom("RANK_INFO").at("ranks");
  EXPECT_GE(ranks.size(), 20u);
  std::set<std::string> rewarded;
  for (const Json& rank : ranks) {
    EXPECT_GT(rank.at("xpToNext").get<int>(), 0);
    for (const Json& reward : rank.at("rewards")) {
      EXPECT_TRUE(Known(reward.at("item"))) << reward;
      rewarded.insert(reward.at("item").get<std::string>());
    }
  }
  // The reverse of the check above: each standard asset must be the reward of some rank, or no
  // rank would ever give it.
  for (const auto& item : CatalogDatabase::GetItemsWithTags({"StandardAsset"})) {
    EXPECT_TRUE(rewarded.contains(item->key)) << item->key;
  }
  const Json gain = Custom("XP_GAIN");
  for (const char* type : {"newLevel", "oldLevel", "publishedLevel"}) {
    EXPECT_GT(gain.at(type).at("XP").get<int>(), 0) << type;
    EXPECT_TRUE(gain.at(type).at("info").is_string()) << type;
  }
  // Only presence is checked, since Custom answers null for a missing record.
  for (const char* key : {"EVENT_LIST", "STORYMODE", "CAMPAIGN_GROUPS", "DAILY_REWARDS"}) {
    EXPECT_FALSE(Custom(key).is_null()) << key;
  }
}

TEST_F(ShippedCatalogTest, StandardAssetItemsNameShippedStandardAssets) {
  // If the file cannot be opened the text stays empty, and every name searched for below is
  // reported.
  std::ifstream in(Platform::Engine::Application::StreamingAssetsPath() / "standardassets" / "standard_json.txt");
  std::ostringstream project;
  project << in.rdbuf();
  for (const auto& item : CatalogDatabase::GetItemsWithTags({"StandardAsset"})) {
    auto asset = std::dynamic_pointer_cast<Items::StandardAssetItem>(item);
    ASSERT_TRUE(asset);
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(asset->assetNameArray.empty()) << item->key;
    for (const std::string& name : asset->assetNameArray) {
      // The quotes are part of the search, so a name cannot match as a piece of a longer one.
      EXPECT_NE(project.str().find("\"" + name + "\""), std::string::npos) << name;
    }
  }
}

TEST_F(ShippedCatalogTest, TheAchievementListHoldsEveryAdvancedIdWithKnownRewards) {
  const Json list = Custom("ACHIEVEMENT_LIST");
  // One set for both categories, so an id used in Regular and again in Daily fails as well.
  std::set<int> ids;
  bool tutorial = false;
  for (const char* category : {"Regular", "Daily"}) {
    for (const Json& element : list.at(category)) {
      // The category's first letter picks the type: R gives Regular, anything else Daily.
      const Achievement achievement(
          element, category[0] == 'R' ? Achievement::AchievementType::Regular : Achievement::AchievementType::Daily);
      EXPECT_TRUE(ids.insert(achievement.id).second) << achievement.id;
      for (const auto& reward : achievement.rewards) EXPECT_TRUE(Known(reward.itemKey)) << achievement.id;
      // An element without the flag counts as false; a single flagged one is enough.
      tutorial = tutorial || element.value("tutorial", false);
    }
  }
  EXPECT_TRUE(tutorial);
  // Each of these must be listed, while further ids in the catalog are allowed.
  for (int id : {2110, 2111, 2112, 2115, 2120, 2121, 2122, 2211, 2212, 2213, 2214,
                 2220, 2221, 2222, 2223, 2224, 2230, 2231, 2232, 2233, 2234}) {
    EXPECT_TRUE(ids.contains(id)) << id;
  }
}

// What the user record reads of the shipped catalog, through the view that
// the progression layer installs for the online layer.
TEST_F(ShippedCatalogTest, TheUserRecordSeesDefaultItemsStoryModeAndOwnableItems) {
  // Has to come before Current, which is meant to give the view installed here.
  TambleEngine::Progression::Install();
  auto& view = TambleEngine::Network::UserProgression::Current();
  const auto defaults = view.GetItemByKey("DEFAULT_ITEMS");
  ASSERT_TRUE(defaults && defaults->metadata);
  EXPECT_TRUE((*defaults->metadata)["ItemList"].is_array());
  // The two kinds of record are told apart this way: DEFAULT_ITEMS carries metadata and cannot be
  // owned, while AVATAR_FOX below can be owned and carries none.
  EXPECT_FALSE(defaults->isInventoryItem);
  const auto story = view.GetItemByKey("STORYMODE");
  EXPECT_TRUE(story && story->metadata);
  const auto fox = view.GetItemByKey("AVATAR_FOX");
  ASSERT_TRUE(fox);
  EXPECT_TRUE(fox->isInventoryItem);
  EXPECT_FALSE(fox->metadata);
  EXPECT_NE(std::find(fox->tags.begin(), fox->tags.end(), "Avatar"), fox->tags.end());
  EXPECT_FALSE(view.GetItemByKey("NO_SUCH_ITEM"));
  EXPECT_EQ(view.CachedVersion(), CatalogDatabase::CachedVersion());
  // What Install set up outlives this test, so the view, the services and the downloader are taken
  // out again for the tests that follow.
  TambleEngine::Network::UserProgression::Install(nullptr);
  TambleEngine::GraphicalInterface::ProgressionServices::Install(nullptr);
  CatalogDatabase::SetDownloader({});
}

}  // namespace
}  // namespace ProgressionTest
