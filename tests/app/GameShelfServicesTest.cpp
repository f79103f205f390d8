// The shelves as the game serves them: a published project's card is
// marked, a locked standard asset's card is locked and says why, and a
// card's border takes the editor's colour for its tag.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameShelfServices.h"
#include "editor/support/SignedInFrontDoor.h"
#include "editor/workspace/EditorManager.h"
#include "platform/engine/SceneObject.h"
#include "shell/support/ShellFixture.h"
#include "widgets/FrontEndShelfItems.h"
#include "widgets/Shelf.h"
#include "widgets/ShelfItems.h"

namespace {

using namespace TambleEngine::GraphicalInterface;
using TAG = TambleEngine::Play::TagItem::TAG;

// The front door names B7 as the only published level, so a project counts as published exactly
// when its reference name is B7.
class PublishedFrontDoor final : public EditorTest::SignedInFrontDoor {
public:
  std::vector<std::string> GetLevelReferenceNameList() const override { return {"B7"}; }
};

// The visible name is the same for each project and only the reference name varies, so a test that
// sees two cards differ knows the reference name decided it.
class Project final : public ProjectMetaDataView {
public:
  explicit Project(std::string reference) : referenceName(std::move(reference)) {}
  const std::string& GetName() const override { return name; }
  const std::string& GetReferenceName() const override { return referenceName; }

private:
  std::string name = "Hop Along";
  std::string referenceName;
};

// The tag and the sort index are a constant 0, which leaves the name as the one thing that can
// tell two pieces apart, and the lock is looked up by that name.
class Piece final : public Shelf::ResourceView {
public:
  explicit Piece(std::string pieceName) : name(std::move(pieceName)) {}
  const std::string& GetName() const override { return name; }
  const std::string& GetDisplayName() const override { return name; }
  std::int32_t GetTag() const override { return 0; }
  int SortPrioIndex() const override { return 0; }

private:
  std::string name;
};

class GameShelfServicesTest : public ShellTest::ShellFixture {
protected:
  void SetUp() override {
    ShellFixture::SetUp();
    ShelfServices::Install(std::make_unique<GameShelfServices>());
  }
  void TearDown() override {
    ShelfServices::Install(nullptr);
    // Only one test installs a front door, but it is cleared for each of them, so the published
    // list cannot reach a later test.
    OnlineFrontDoor::Install(nullptr);
    ShellFixture::TearDown();
  }
};

TEST_F(GameShelfServicesTest, APublishedProjectsCardIsMarked) {
  OnlineFrontDoor::Install(std::make_unique<PublishedFrontDoor>());
  const auto slot = Shelf::ProjectMetaDataContent::SlotType::Normal;
  EXPECT_TRUE(Shelf::ProjectMetaDataContent(std::make_shared<Project>("B7"), slot, true).IsPublishedProject());
  // B8 goes through the same slot type and flag as B7 and is missing only from the front door's
  // list, so the mark must come from that list.
  EXPECT_FALSE(Shelf::ProjectMetaDataContent(std::make_shared<Project>("B8"), slot, true).IsPublishedProject());
}

TEST_F(GameShelfServicesTest, ALockedAssetsCardIsLockedWithItsText) {
  LockedAssetManager::AssetDict locks;
  locks["Standard_Spikes"] = {"Standard_Spikes", "Reach rank 3 to build with spikes."};
  // The lock manager is a singleton. SetLocksFor swaps in the test's locks and hands back the
  // previous ones, which are kept so the last line can restore them for later tests.
  const LockedAssetManager::AssetDict shipped = LockedAssetManager::Instance().SetLocksFor(std::move(locks));
  const Shelf::ContentList cards = Shelf::ResourcesToContentList(
      {std::make_shared<Piece>("Standard_Spikes"), std::make_shared<Piece>("Standard_Coin")},
      Shelf::CardKind::DRAGRESOURCE);
  ASSERT_EQ(cards.size(), 2u);
  for (const auto& card : cards) {
    // The list holds cards by their base type, and only a ResourceContent gives access to the
    // piece behind it, so the cast is asserted before the name is read.
    const auto* resource = dynamic_cast<const Shelf::ResourceContent*>(card.get());
    ASSERT_NE(resource, nullptr);
    const std::string& name = resource->Resource().GetName();
    EXPECT_EQ(resource->IsLocked(), name == "Standard_Spikes") << name;
  }
  EXPECT_EQ(ShelfServices::Current().GetLockedInformation("Standard_Spikes"), "Reach rank 3 to build with spikes.");
  // A piece that is not locked gives nullopt, not an empty text, so callers can tell an absent
  // lock from a lock without words.
  EXPECT_EQ(ShelfServices::Current().GetLockedInformation("Standard_Coin"), std::nullopt);
  LockedAssetManager::Instance().SetLocksFor(shipped);
}

TEST_F(GameShelfServicesTest, ACardsBorderTakesTheEditorsColourForItsTag) {
  ShelfServices& services = ShelfServices::Current();
  // No EditorManager exists at this point, and the lookup must cope with that by falling back to
  // white. This check has to come before the manager is created below.
  EXPECT_EQ(services.GetTagColor(static_cast<std::int32_t>(TAG::MapObject)), Platform::UI::Color::White())
      << "white without an editor";
  auto& manager = Platform::Engine::SceneObject::Create("EditorManager")->AddComponent<Editor::EditorManager>();
  // The three colours differ from each other and from white, so a mix-up between any two tags
  // shows up as a failed comparison.
  manager.mapColor = {0.1f, 0.2f, 0.3f, 1.0f};
  manager.contentColor = {0.4f, 0.5f, 0.6f, 1.0f};
  manager.allColor = {0.7f, 0.8f, 0.9f, 1.0f};
  struct Case {
    std::int32_t tag;
    Platform::UI::Color colour;
  };
  // Tags are bits that can be combined. A piece that carries both the map and the content bit
  // takes allColor, not one of the two single colours, while Decoration alone has no colour of its
  // own here and stays white.
  const auto both = static_cast<std::int32_t>(TAG::MapObject) | static_cast<std::int32_t>(TAG::ContentObject);
  for (const Case& c :
       {Case{static_cast<std::int32_t>(TAG::MapObject), manager.mapColor},
        Case{static_cast<std::int32_t>(TAG::ContentObject), manager.contentColor}, Case{both, manager.allColor},
        Case{static_cast<std::int32_t>(TAG::Decoration), Platform::UI::Color::White()}}) {
    EXPECT_EQ(services.GetTagColor(c.tag), c.colour) << c.tag;
  }
}

}  // namespace
