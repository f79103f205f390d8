// The played character wearing the player's skins, as the program registers
// it: the shipped crown and striped shirt on the drawn character, against
// its reference picture, and the control scheme's seam reaching the skins.
#include <gtest/gtest.h>

#include <vector>

#include "app/CharacterSkins.h"
#include "foundation/PlayerPrefs.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/render/CameraComponent.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Screenshot.h"
#include "platform/render/support/RenderTestSupport.h"
#include "progression/Database/CatalogCheck.h"
#include "progression/Skins/PlatformerSkinManager.h"
#include "progression/support/CurrencyFixture.h"
#include "simulation/Control/CharacterGraphicsTemplate.h"
#include "simulation/Control/CharacterSkinManager.h"

namespace ProgressionTest {
namespace {

using Platform::Engine::SceneObject;
using Platform::Engine::Transform;

// Signs in a player who owns and has equipped the skins, then registers the program's skin
// manager, so that a character instantiated afterwards is dressed from the player's items. Frame
// draws that character for the picture comparison.
class SkinnedCharacterTest : public CurrencyFixture {
protected:
  static constexpr int width = 240;
  static constexpr int height = 240;

  void SetUp() override {
    CurrencyFixture::SetUp();
    // The picture is compared at this size, so a change of width or height needs a new reference.
    RenderTest::Context().SetScreenSize(width, height);
    Platform::Render::RenderTexture::SetActive(nullptr);
    TambleEngine::Items::ItemAssetStore::Reset();  // the shipped item assets
    // The result tests true when loading failed. The catalog comes before the sign-in because the
    // item keys used below are defined in it.
    ASSERT_FALSE(LoadFile(TambleEngine::Database::CatalogCheck::ShippedCatalog()));
    // The avatar and the border are equipped here without being among the items signed in with;
    // the test asks only about the three skins that are owned.
    TambleEngine::PlayerPrefs::SetLocalValue(
        "equipped", Json({"AVATAR_FOX", "BORDER_WOOD", "HEAD_CROWN", "TORSO_STRIPED", "TRAIL_FIRE"}).dump());
    SignIn({{"GOLD", 100}, {"HEAD_CROWN", 1}, {"TORSO_STRIPED", 1}, {"TRAIL_FIRE", 1}});
    TambleApp::CharacterSkins::Register();
  }

  // Adds a new camera object to the world on each call and draws all mesh renderers found at that
  // moment, so the character must be in place and dressed before it is called.
  static Platform::Render::Image Frame() {
    SceneObject* cameraObject = SceneObject::Create("Camera");
    cameraObject->AddComponent<Transform>().SetPosition({0, 0, -10});
    auto& camera = cameraObject->AddComponent<Platform::Render::CameraComponent>().View();
    camera.SetOrthographicSize(0.75f);
    camera.SetBackgroundColor({0.96f, 0.93f, 0.86f, 1});
    std::vector<Platform::Render::Renderer*> renderers;
    for (auto* meshRenderer : Platform::Engine::World::FindComponents<Platform::Render::MeshRenderer>())
      renderers.push_back(&meshRenderer->GetRenderer());
    camera.Render(renderers);
    return Platform::Render::Screenshot::CaptureScreen();
  }
};

TEST_F(SkinnedCharacterTest, ThePlayedCharacterWearsTheEquippedHeadAndTorso) {
  SceneObject* character =
      Platform::Engine::Templates::Instantiate(TambleEngine::Play::Control::CharacterGraphicsTemplate::path);
  ASSERT_NE(character, nullptr);
  Transform::Of(*character)->SetLocalPosition({0, -0.6f, 0});
  auto* seam = character->GetComponentInChildren<TambleEngine::Items::ICharacterSkinManager>(true);
  ASSERT_NE(seam, nullptr);
  EXPECT_EQ(dynamic_cast<TambleEngine::Play::Control::CharacterSkin*>(seam), nullptr) << "the stand-in is gone";
  // The manager is asked for its items only after these frames have given the new character time
  // to update.
  Frames(2, 1.0 / 60.0);
  auto* skins = character->GetComponent<TambleEngine::Items::PlatformerSkinManager>();
  ASSERT_NE(skins, nullptr);
  // Spelling out std::pair on the first entry fixes the element type, which lets the other two be
  // plain braces.
  for (const auto& [tag, key] :
       {std::pair{"Head", "HEAD_CROWN"}, {"Torso", "TORSO_STRIPED"}, {"Trail", "TRAIL_FIRE"}}) {
    const auto worn = skins->GetCurrentItem(tag);
    ASSERT_NE(worn, nullptr) << tag;
    EXPECT_EQ(worn->key, key);
    const auto skin = std::dynamic_pointer_cast<TambleEngine::Items::SkinItem>(worn);
    // Checks the texture as well as the key, since an item can be known from the catalog while its
    // picture failed to load.
    ASSERT_TRUE(skin && !skin->sprites.empty() && skin->sprites[0]->texture) << key;
  }
  // Set through the interface and read from the concrete manager, which shows that both pointers
  // lead to the same skins.
  seam->SetPlaying(true);
  Frames(1, 1.0 / 60.0);
  EXPECT_TRUE(skins->IsPlaying);
  RenderTest::ExpectMatchesReference(Frame(), "skinned_character", RenderTest::SourceDir() / "tests/app/reference");
}

}  // namespace
}  // namespace ProgressionTest
