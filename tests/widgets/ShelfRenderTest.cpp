// A shelf of cards drawn headless in the game's own look, compared with the
// reference frame under tests/widgets/reference: a locked resource, a
// resource with its points badge and its tag's border, one with the
// attention mark, a category showing its first item's picture, a reward
// and a selected shop item.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/render/Texture2D.h"
#include "platform/ui/Image.h"
#include "platform/ui/Palette.h"
#include "platform/ui/support/UIRenderSupport.h"
#include "widgets/FrontEndShelfItems.h"
#include "widgets/ShelfIndication.h"
#include "widgets/ShelfItems.h"
#include "widgets/ShelfServices.h"
#include "widgets/support/ShelfFixture.h"

namespace {

using namespace TambleEngine::GraphicalInterface;
using Platform::Render::Texture2D;

// A drawing's picture: a hill of grass under a sky.
std::shared_ptr<Texture2D> Drawing(Platform::Render::Color ground) {
  auto texture = std::make_shared<Texture2D>(48, 40);
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 48; ++x) {
      const int dx = x - 24;
      const bool hill = y < 12 + 12 - (dx * dx) / 24;
      texture->SetPixel(x, y, hill ? ground : Platform::Render::Color{0.55f, 0.75f, 0.95f, 1.0f});
    }
  }
  texture->Apply();
  return texture;
}

class Drawn final : public Shelf::ResourceView {
public:
  Drawn(std::string resourceName, std::int32_t resourceTag, std::shared_ptr<Texture2D> drawing,
        std::optional<float> points = std::nullopt)
      : name(std::move(resourceName)), tag(resourceTag), picture(std::move(drawing)), value(points) {}
  const std::string& GetName() const override { return name; }
  const std::string& GetDisplayName() const override { return name; }
  std::int32_t GetTag() const override { return tag; }
  int SortPrioIndex() const override { return 0; }
  std::shared_ptr<Platform::Render::Texture> Visual() const override { return picture; }
  std::optional<float> AssetValue() const override { return value; }
  std::string name;
  std::int32_t tag;
  std::shared_ptr<Texture2D> picture;
  std::optional<float> value;
};

class Goods final : public InventoryItemView {
public:
  Goods(std::string goodsName, std::shared_ptr<Texture2D> drawing)
      : name(std::move(goodsName)), picture(std::move(drawing)) {}
  Kind GetKind() const override { return Kind::Skin; }
  const std::string& ItemName() const override { return name; }
  const std::string& Key() const override { return name; }
  int SortingIndex() const override { return 0; }
  std::shared_ptr<Platform::Render::Texture> DisplayTexture() const override { return picture; }
  std::string name;
  std::shared_ptr<Texture2D> picture;
};

// Map objects get a green border; "Gem" is locked; "coins" is in the catalog.
class LookServices final : public ShelfServices {
public:
  Platform::UI::Color GetTagColor(std::int32_t tag) const override {
    return tag == 2 ? Platform::UI::Palette::Success : Platform::UI::Palette::Accent;
  }
  bool IsLocked(const std::string& assetName) const override { return assetName == "Gem"; }
  std::optional<std::string> GetLockedInformation(const std::string&) const override { return "Later."; }
  void DisplayDialog(const std::string&, const std::string&, BubblePosition, std::shared_ptr<Platform::Render::Texture>,
                     BubbleType) override {}
  std::vector<std::shared_ptr<const Shelf::ResourceView>> EditingProjectBlueprints(std::int32_t) const override {
    return {};
  }
  std::shared_ptr<const InventoryItemView> GetInventoryItemByKey(const std::string& key) const override {
    return key == "coins" ? coins : nullptr;
  }
  std::shared_ptr<Goods> coins = std::make_shared<Goods>("coins", Drawing({0.95f, 0.78f, 0.2f, 1.0f}));
};

class ShelfRenderTest : public ShelfFixture {
protected:
  void SetUp() override {
    ShelfFixture::SetUp();
    UITest::RenderContext(DispatchTest::kWidth, DispatchTest::kHeight);
    ShelfServices::Install(std::make_unique<LookServices>());
    // A dark strip across the screen; the cards at 62 % so that six fit.
    RectTransform::Of(*shelfObject).Place({0, 0}, {0, 0}, {10, 170}, {780, 260});
    shelfObject->GetComponent<Platform::UI::Image>()->SetColor({0.26f, 0.29f, 0.37f, 1.0f});
    RectTransform::Of(*shelfObject->Child(0)).SetLocalScale({0.62f, 0.62f, 1.0f});
  }
  void TearDown() override {
    ShelfServices::Install(nullptr);
    ShelfFixture::TearDown();
  }
};

TEST_F(ShelfRenderTest, ResourceCategoryRewardAndShopCards) {
  ClickShelf& shelf = MakeShelf();
  const Platform::Render::Color grass{0.35f, 0.7f, 0.3f, 1.0f};
  const Platform::Render::Color rock{0.55f, 0.5f, 0.48f, 1.0f};
  Shelf::ContentList resources = Shelf::ResourcesToContentList(
      {std::make_shared<Drawn>("Bush", 2, Drawing(grass), 2.5f), std::make_shared<Drawn>("Rock", 1, Drawing(rock)),
       std::make_shared<Drawn>("Gem", 1, Drawing({0.6f, 0.3f, 0.8f, 1.0f}))},
      Shelf::CardKind::NONE);
  auto category = std::make_shared<Shelf::CategoryContent>(
      "Rocks",
      Shelf::ContentList{std::make_shared<Shelf::ResourceContent>(std::make_shared<Drawn>("Stone", 1, Drawing(rock)))});
  auto reward = std::make_shared<Shelf::RewardContent>("coins", 25, false);
  auto shopItem = std::make_shared<Shelf::InventorySkinItemContent>(
      std::make_shared<Goods>("Red Cap", Drawing({0.85f, 0.25f, 0.25f, 1.0f})), false, true);
  shopItem->SetSelected(true);
  Shelf::ContentList list = resources;
  list.insert(list.end(), {category, reward, shopItem});
  Fill(shelf, list);
  shelf.SetIndication(Shelf::Indication(true, false, "Rock", Shelf::tagAll, 1));
  Frames(40);  // the marks come a frame after the fill and pop in; the cards show from the sixth frame
  ASSERT_TRUE(resources[1]->GetButton()->HighlightArray()->front()->GetSceneObject().ActiveSelf());
  RenderTest::ExpectMatchesReference(UITest::RenderUI(), "shelf_cards",
                                     RenderTest::SourceDir() / "tests/widgets/reference");
}

}  // namespace
