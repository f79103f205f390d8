// The item asset store: one object per asset path, read from the data files
// of its folder, and a path that is only ever a key of that folder's index.
#include <gtest/gtest.h>

#include "progression/support/CatalogFixture.h"

namespace ProgressionTest {
namespace {

namespace Items = TambleEngine::Items;
using Items::ItemAssetStore;

// The folder holds one file per case: two assets that load, two that are indexed but cannot be
// loaded, and one placed beside the root that only a path climbing out of it could reach.
class ItemAssetStoreTest : public CatalogFixture {
protected:
  void SetUp() override {
    CatalogFixture::SetUp();
    root = dataDir / "items";
    Write(root / "Avatars" / "Fox.json",
          R"({"class": "AvatarItem", "itemName": "Fox", "itemTier": 2, "sortingIndex": 7, "displayReward": false})");
    Write(root / "Themes" / "Night.json", R"({"class": "PlatformerTheme", "themeType": 3})");
    Write(root / "Broken" / "Unknown.json", R"({"class": "Spaceship"})");
    Write(root / "Broken" / "NotJson.json", "{");
    Write(dataDir / "Outside.json", R"({"class": "AvatarItem", "itemName": "Outside"})");
    ItemAssetStore::SetRoot(root);
  }

  static void Write(const fs::path& path, const std::string& text) {
    WriteFile(path, std::vector<std::uint8_t>(text.begin(), text.end()));
  }

  fs::path root;
};

TEST_F(ItemAssetStoreTest, GivesOneObjectPerPathWithItsAuthoredFields) {
  // The cast also checks that the "class" text chose the concrete type, since a plain item would
  // come back null here.
  auto fox = std::dynamic_pointer_cast<Items::AvatarItem>(ItemAssetStore::Load("Avatars/Fox"));
  ASSERT_TRUE(fox);
  EXPECT_EQ(fox->itemName, "Fox");
  EXPECT_EQ(fox->itemTier, Items::InventoryItem::ItemTier::TIER_2);
  EXPECT_EQ(fox->sortingIndex, 7);
  EXPECT_FALSE(fox->displayReward);
  // The data file leaves maxAmount out, so this is the value the object starts with, the largest
  // signed 32-bit number.
  EXPECT_EQ(fox->maxAmount, 2147483647);
  // Shared pointers compare by address, so a second load has to return the same object and not an
  // equal copy.
  EXPECT_EQ(ItemAssetStore::Load("Avatars/Fox"), fox);
  auto night = std::dynamic_pointer_cast<Items::PlatformerTheme>(ItemAssetStore::Load("Themes/Night"));
  ASSERT_TRUE(night);
  EXPECT_EQ(night->themeType, Items::ThemeItem::ThemeType::NIGHT);
  // Both broken files are listed, so a path in the index does not promise that loading it works.
  EXPECT_EQ(ItemAssetStore::Paths(),
            (std::vector<std::string>{"Avatars/Fox", "Broken/NotJson", "Broken/Unknown", "Themes/Night"}));
}

TEST_F(ItemAssetStoreTest, APathOutsideTheIndexIsNoAssetAndABrokenDataFileIsAnError) {
  // The paths miss the index in different ways: climbing out, an absolute path, a written
  // extension, the wrong letter case and no text.
  for (const char* path :
       {"../Outside", "Avatars/../../Outside", "/etc/passwd", "Avatars/Fox.json", "avatars/fox", ""}) {
    EXPECT_EQ(ItemAssetStore::Load(path), nullptr) << path;
  }
  EXPECT_THROW(ItemAssetStore::Load("Broken/Unknown"), std::runtime_error);
  EXPECT_THROW(ItemAssetStore::Load("Broken/NotJson"), std::runtime_error);
}

}  // namespace
}  // namespace ProgressionTest
