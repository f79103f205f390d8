// The platformer character's skins: dressing in the equipped items, showing
// an item temporarily on one part, the damage flash and the trail cleared
// on a jump in position.
#include "progression/Skins/PlatformerSkinManager.h"

#include <gtest/gtest.h>

#include "foundation/support/LogCapture.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Shader.h"
#include "platform/render/support/RenderTestSupport.h"
#include "progression/Items/InventoryItemClasses.h"
#include "progression/support/CurrencyFixture.h"

namespace ProgressionTest {
namespace {

using Platform::Engine::SceneObject;
using Platform::Render::MeshRenderer;
using Platform::Render::Texture2D;
using TambleEngine::Debug;
using TambleEngine::Items::PlatformerSkinManager;
namespace Items = TambleEngine::Items;

class PlatformerSkinManagerTest : public CurrencyFixture {
protected:
  void SetUp() override {
    CurrencyFixture::SetUp();
    RenderTest::Context();
    // Registers objects under made-up asset names, so the catalog records below can point at skins
    // that have no data file.
    for (const char* asset : {"Test/HeadA", "Test/HeadB"})
      Items::ItemAssetStore::Register(asset, std::make_shared<Items::SkinPlatformHeadItem>());
    for (const char* asset : {"Test/TorsoA", "Test/TorsoB"})
      Items::ItemAssetStore::Register(asset, std::make_shared<Items::SkinPlatformTorsoItem>());
    Items::ItemAssetStore::Register("Test/Trail", std::make_shared<Items::SkinPlatformTrailItem>());
    for (const auto& [key, tag, asset] : {std::tuple{"HEAD_A", "Head", "Test/HeadA"},
                                          {"HEAD_B", "Head", "Test/HeadB"},
                                          {"TORSO_A", "Torso", "Test/TorsoA"},
                                          {"TORSO_B", "Torso", "Test/TorsoB"},
                                          {"TRAIL_A", "Trail", "Test/Trail"}})
      extraRecords.emplace_back(std::string(key) + ".json", Inventory(key, {tag}, asset));
    // The default list names one item for each of the three parts, so a player with nothing
    // equipped still ends up fully dressed.
    extraRecords.emplace_back("defaults.json",
                              Record("DEFAULT_ITEMS", {"Config"}, "METADATA",
                                     {{"CustomData", {{"ItemList", {"HEAD_A", "TORSO_A", "TRAIL_A"}}}}}));
    // Comes after the records and assets are in place, because the items are looked up by key
    // right afterwards.
    SignInWithDefaults();
    for (const char* key : {"HEAD_A", "HEAD_B", "TORSO_A", "TORSO_B", "TRAIL_A"}) {
      auto skin = std::dynamic_pointer_cast<Items::SkinItem>(Item(key));
      ASSERT_TRUE(skin) << key;
      // Every item gets a texture object of its own, so the tests can tell by pointer which skin a
      // renderer shows.
      skin->sprites = {Platform::UI::Sprite::Create(key, std::make_shared<Texture2D>(4, 4))};
    }
    // Two sprites for the torso: its part has two renderers.
    auto torso = std::dynamic_pointer_cast<Items::SkinItem>(Item("TORSO_B"));
    // TORSO_A keeps a single sprite, which makes it the skin that is too short for the two torso
    // renderers.
    torso->sprites.push_back(Platform::UI::Sprite::Create("TORSO_B2", std::make_shared<Texture2D>(4, 4)));

    SceneObject* root = SceneObject::Create("Character");
    root->AddComponent<Platform::Engine::Transform>();
    skins = &root->AddComponent<PlatformerSkinManager>();
    for (int i = 0; i < 1; ++i) skins->headSkin.rendererArray.push_back(&Renderer(*root, "Head"));
    for (int i = 0; i < 2; ++i) skins->torsoSkin.rendererArray.push_back(&Renderer(*root, "Torso"));
    skins->trailSkin.trailRenderer =
        &SceneObject::Create("Trail", root)->AddComponent<Platform::Render::TrailRenderer>();
    // A value the tests can recognise: a teleport changes the time for one frame and must bring
    // exactly 0.4 back.
    skins->trailSkin.trailRenderer->time = 0.4f;
    skins->trailSkin.trailDrawRenderer = &Renderer(*root, "TrailDraw");
    skins->trailSkin.particleRenderer = &Renderer(*root, "TrailParticles");
  }

  // The player signed in with nothing equipped: the defaults get equipped.
  void SignInWithDefaults() {
    // Clears local values first, so that a choice saved earlier cannot stand in for the defaults.
    TambleEngine::PlayerPrefs::DeleteLocalValues();
    // A fatal assertion inside a helper leaves only that helper, so the macro is needed to stop
    // here as well.
    ASSERT_NO_FATAL_FAILURE(StartShop({{"GOLD", 100}, {"HEAD_A", 1}, {"TORSO_A", 1}, {"TRAIL_A", 1}}));
  }

  static MeshRenderer& Renderer(SceneObject& parent, const std::string& name) {
    SceneObject* object = SceneObject::Create(name, &parent);
    object->AddComponent<Platform::Engine::Transform>();
    return object->AddComponent<MeshRenderer>();
  }
  // The texture in the renderer's block, or null.
  static std::shared_ptr<Platform::Render::Texture> Shown(MeshRenderer* renderer) {
    // Skins are shown through the renderer's property block and not by changing its material, so
    // the block is where the texture has to be read.
    Platform::Render::MaterialPropertyBlock block;
    renderer->GetRenderer().GetPropertyBlock(block);
    return block.GetTexture("_MainTex");
  }
  static std::shared_ptr<Platform::Render::Texture> SpriteTexture(const std::shared_ptr<Items::InventoryItem>& item,
                                                                  std::size_t index = 0) {
    // A missing sprite throws through at(), so a wrong index fails the test instead of comparing
    // against garbage.
    return std::dynamic_pointer_cast<Items::SkinItem>(item)->sprites.at(index)->texture;
  }

  PlatformerSkinManager* skins = nullptr;
};

TEST_F(PlatformerSkinManagerTest, ATemporaryTorsoDressesOnlyTheTorsoAndEquipsNothing) {
  skins->UpdateSkinsToCurrentlyEquipped();
  // A copy taken before the temporary item, to compare with the player's equipped items
  // afterwards.
  const auto equipped = TambleEngine::Network::UserManager::User->EquippedItems();
  EXPECT_EQ(skins->GetCurrentItem("Head"), Item("HEAD_A"));
  EXPECT_EQ(Shown(skins->headSkin.rendererArray[0]), SpriteTexture(Item("HEAD_A")));
  const auto headBefore = Shown(skins->headSkin.rendererArray[0]);

  skins->SetTempItem(Item("TORSO_B"), "Torso");
  EXPECT_EQ(skins->GetCurrentItem("Torso"), Item("TORSO_B"));
  // Sprites go to renderers by index: the first torso sprite to the first renderer, the second to
  // the second.
  EXPECT_EQ(Shown(skins->torsoSkin.rendererArray[0]), SpriteTexture(Item("TORSO_B"), 0));
  EXPECT_EQ(Shown(skins->torsoSkin.rendererArray[1]), SpriteTexture(Item("TORSO_B"), 1));
  EXPECT_EQ(Shown(skins->headSkin.rendererArray[0]), headBefore);
  // The temporary item changes only what this character shows; the player's own record has to stay
  // equal to the copy.
  EXPECT_EQ(TambleEngine::Network::UserManager::User->EquippedItems(), equipped);
  EXPECT_EQ(skins->torsoSkin.rendererArray[0]->GetRenderer().SharedMaterial()->GetShader()->Name(),
            "TambleEngine/Play/Transparent");

  TestSupport::LogCapture log;
  // The item is a proper head skin, but "Hat" is no part of the character, so the call logs one
  // error and dresses nothing.
  skins->SetTempItem(Item("HEAD_B"), "Hat");
  EXPECT_EQ(log.Count(std::string(PlatformerSkinManager::fullName) + ": Invalid tag."), 1u);
  EXPECT_EQ(skins->GetCurrentItem("Hat"), nullptr);
  skins->SetTempItem(Item("AVATAR_ONE"), "Head");
  EXPECT_EQ(skins->GetCurrentItem("Head"), Item("HEAD_A")) << "an item that is no skin is left out";
}

TEST_F(PlatformerSkinManagerTest, ASkinShortOfSpritesDressesTheRenderersItHasSpritesFor) {
  skins->SetTempItem(Item("TORSO_B"), "Torso");
  // TORSO_B has filled both renderers, so the second one has a known texture that TORSO_A, with
  // its single sprite, cannot replace.
  const auto second = Shown(skins->torsoSkin.rendererArray[1]);
  TestSupport::LogCapture log;
  skins->SetTempItem(Item("TORSO_A"), "Torso");
  EXPECT_EQ(Shown(skins->torsoSkin.rendererArray[0]), SpriteTexture(Item("TORSO_A")));
  // The renderer without a sprite keeps its old texture instead of being emptied, and the shortage
  // is logged once.
  EXPECT_EQ(Shown(skins->torsoSkin.rendererArray[1]), second);
  EXPECT_EQ(log.Count(Debug::LogType::Error), 1u);
}

TEST_F(PlatformerSkinManagerTest, ASecondDamageFlashRestartsTheFlash) {
  Frames(1, 1.0 / 60.0);
  skins->IndicateTakeDamage();
  Frames(6, 1.0 / 60.0);  // 0.1 s
  const float redAfterPointOne = skins->AddedColor().r;
  EXPECT_GT(redAfterPointOne, 0.6f);
  skins->IndicateTakeDamage();
  Frames(1, 1.0 / 60.0);
  // After one frame a restarted flash is still close to clear, while one that carried on from the
  // sixth frame would be redder than before.
  EXPECT_LT(skins->AddedColor().r, redAfterPointOne) << "started again from transparent black";
  // With the frame above this makes eight frames, 8/60 or about 0.133 s, which is near the peak of
  // the flash.
  Frames(7, 1.0 / 60.0);  // 0.13 s after the second
  EXPECT_NEAR(skins->AddedColor().r, 0.9f, 0.05f);
  EXPECT_NEAR(skins->AddedColor().a, 1.0f, 0.06f);
  // Twenty frames, about 0.33 s, have now passed since the second hit, and the flash must have
  // returned to exactly clear.
  Frames(12, 1.0 / 60.0);
  EXPECT_EQ(skins->AddedColor(), Platform::Render::Color::Clear());
  skins->IndicateTakeDamage();
  Frames(3, 1.0 / 60.0);
  // Called three frames into a flash. The further frames below show that the running flash was
  // stopped too, since otherwise it would write its colour again.
  skins->Clear();
  EXPECT_EQ(skins->AddedColor(), Platform::Render::Color::Clear());
  Frames(3, 1.0 / 60.0);
  EXPECT_EQ(skins->AddedColor(), Platform::Render::Color::Clear()) << "the flash was stopped";
}

TEST_F(PlatformerSkinManagerTest, ATeleportClearsTheTrailUntilTheEndOfTheFrame) {
  skins->IsPlaying = true;
  // Lets a few frames pass first, so that there is an earlier position to measure the move
  // against.
  Frames(2, 1.0 / 60.0);
  auto* transform = Platform::Engine::Transform::Of(skins->GetSceneObject());
  // The comparison is on squared distance: 0.5 squared is 0.25, far below the limit of 50, so the
  // trail stays.
  transform->SetPosition({0.5f, 0, 0});  // a walk: 0.25 against 50 per frame
  skins->OnUpdate(true);
  EXPECT_FLOAT_EQ(skins->trailSkin.trailRenderer->time, 0.4f);
  // From (0.5, 0) to (12, 3) the squared distance is 132.25 + 9 = 141.25, above 50, so this counts
  // as a jump.
  transform->SetPosition({12, 3, 0});
  skins->OnUpdate(true);
  // The negative time lasts only until the frame ends, when the earlier value of 0.4 is put back.
  EXPECT_FLOAT_EQ(skins->trailSkin.trailRenderer->time, -1.0f);
  Frames(1, 1.0 / 60.0);
  EXPECT_FLOAT_EQ(skins->trailSkin.trailRenderer->time, 0.4f);
}

}  // namespace
}  // namespace ProgressionTest
