// The locks of the editor's standard assets: the unlock text from the rank
// rewards, and the locks that owning a standard-asset item removes.
#include "progression/LockedAssetManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "online/UserManager.h"
#include "progression/support/RankFixture.h"

namespace {

using namespace ProgressionTest;
using TambleEngine::GraphicalInterface::LockedAssetManager;
using Lock = LockedAssetManager::Lock;

class LockedAssetManagerTest : public RankFixture {
protected:
  void SetUp() override {
    RankFixture::SetUp();
    // SetLocksFor hands back the table it replaces, which is kept for TearDown. Only the rock has
    // a text of its own, so the two grass locks must get theirs from the rank rewards.
    saved = LockedAssetManager::Instance().SetLocksFor({{"Grass_Left", {"Grass_Left", ""}},
                                                        {"Grass_Right", {"Grass_Right", ""}},
                                                        {"Rock", {"Rock", "Ask the keeper."}}});
  }
  void TearDown() override {
    // The manager is one shared instance, so the earlier table goes back before the next test
    // reads it.
    LockedAssetManager::Instance().SetLocksFor(std::move(saved));
    TambleEngine::Network::UserManager::User.reset();
    RankFixture::TearDown();
  }
  LockedAssetManager::AssetDict saved;
};

TEST_F(LockedAssetManagerTest, TheInformationNamesTheRankThatUnlocksTheAsset) {
  LoadRankCatalog();
  RankManager::InitializeFromServer(2, 0, 100);
  // Grass_Left is rewarded on leaving rank 2, so the text names the rank reached by that, 3, and
  // not the rank whose entry holds the reward.
  EXPECT_EQ((Lock{"Grass_Left", ""}).Information(), "Dialogue/UnlockItemAtRank# <b>3</b>.")
      << "the reward of leaving the current rank";
  // A text stored in the lock is used as it stands, with no search through the ranks.
  EXPECT_EQ((Lock{"Rock", "Ask the keeper."}).Information(), "Ask the keeper.");
  EXPECT_EQ((Lock{"Grass_Right", ""}).Information(), "") << "no rank rewards it";
  Json ranks = Json::array();
  // The entry at index 17 belongs to rank 18 and leaving it reaches rank 19, which is 17 ranks
  // past the current rank 2 and so beyond the search.
  for (int i = 0; i < 20; ++i)
    ranks.push_back({{"xpToNext", 100}, {"rewards", {RankReward(i == 17 ? "GRASS" : "GOLD", 1)}}});
  LoadRankCatalog(ranks);
  RankManager::InitializeFromServer(2, 0, 100);
  EXPECT_EQ((Lock{"Grass_Left", ""}).Information(), "") << "more than 15 ranks ahead";
}

TEST_F(LockedAssetManagerTest, OwningAStandardAssetItemUnlocksItsNamesAndNothingElse) {
  LoadRankCatalog();
  LockedAssetManager::UpdateLockedAssets();
  EXPECT_TRUE(LockedAssetManager::IsLocked("Grass_Left")) << "nobody signed in owns nothing";
  // The predicate takes the place of a signed-in player's inventory. GOLD counts as owned too, yet
  // lifts no lock, because only the names listed by a standard-asset item are freed.
  LockedAssetManager::UpdateLockedAssets([](const std::string& key) { return key == "GRASS" || key == "GOLD"; });
  EXPECT_FALSE(LockedAssetManager::IsLocked("Grass_Left"));
  EXPECT_EQ(LockedAssetManager::GetLockedInformation("Grass_Left"), nullptr);
  EXPECT_TRUE(LockedAssetManager::IsLocked("Grass_Right"));
  // A null result means the asset is not locked, so a lock that remains must be found before its
  // text is read.
  ASSERT_NE(LockedAssetManager::GetLockedInformation("Rock"), nullptr);
  EXPECT_EQ(LockedAssetManager::GetLockedInformation("Rock")->Information(), "Ask the keeper.");
}

// No fixture is used, because this test reads the shipped asset files directly and leaves the
// manager's own table alone.
TEST(LockedAssetFile, EveryShippedLockCanBeLiftedAndTheStartingGroundIsFree) {
  const std::filesystem::path assets = std::filesystem::path(TAMBLE_SOURCE_DIR) / "assets";
  const LockedAssetManager::AssetDict locks =
      LockedAssetManager::ReadLocks(assets / "standardassets" / "locked_assets.json");
  // Gathers the names that some item can unlock. One item may list several names and two items may
  // share one, which the set absorbs.
  std::set<std::string> unlockable;
  for (const auto& file : std::filesystem::directory_iterator(assets / "items" / "StandardAssets")) {
    if (file.path().extension() != ".json") continue;
    std::ifstream in(file.path());
    // Kept in a variable: a range-for over a member of a temporary reads freed memory.
    const nlohmann::json item = nlohmann::json::parse(in);
    for (const auto& name : item.at("assetNameArray")) unlockable.insert(name.get<std::string>());
  }
  // A lock without a matching item could not be removed by owning anything, so each locked name
  // has to appear in the set. The reverse is allowed: an item may list names that are not locked.
  for (const auto& [name, lock] : locks) EXPECT_TRUE(unlockable.contains(name)) << name << " has no item to lift it";
  // A new player builds with the grass, which every advanced project starts with.
  for (const char* name : {"Standard_Grass_Left", "Standard_Grass_Flat", "Standard_Grass_Right"})
    EXPECT_FALSE(locks.contains(name)) << name;
}

}  // namespace
