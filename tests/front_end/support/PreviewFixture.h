// The avatar preview, the dialogue characters and the currency bar on a persistent host, the
// shipped catalog with its item pictures, and a signed-in player wearing the
// crown, the striped shirt and the fire trail (on the embedded cloud).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "foundation/PlayerPrefs.h"
#include "front_end/hub/CharacterPreviewRenderer.h"
#include "front_end/hub/ShopTemplates.h"
#include "front_end/rewards/RewardPingManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/CameraComponent.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/support/RenderTestSupport.h"
#include "progression/Database/CatalogCheck.h"
#include "progression/Skins/PlatformerSkinManager.h"
#include "progression/support/CurrencyFixture.h"
#include "shell/pages/PageHandler.h"
#include "shell/scenes/Scenes.h"
#include "widgets/CharacterHandler.h"

namespace HubTest {

namespace GI = TambleEngine::GraphicalInterface;
using Preview = GI::CharacterPreviewRenderer;
using Genre = Preview::Genre;
using Direction = Preview::Direction;
using Json = TambleEngine::Json;

class PreviewFixture : public ProgressionTest::CurrencyFixture {
protected:
  static constexpr int screenSize = 240;

  void SetUp() override {
    CurrencyFixture::SetUp();
    RenderTest::Context().SetScreenSize(screenSize, screenSize);
    Platform::Render::RenderTexture::SetActive(nullptr);
    Preview::ResetForTests();
    TambleEngine::Items::ItemAssetStore::Reset();  // the shipped item assets
    ASSERT_FALSE(LoadFile(TambleEngine::Database::CatalogCheck::ShippedCatalog()));
    TambleEngine::PlayerPrefs::SetLocalValue("equipped", EquippedKeys().dump());
    BeforeSignIn();
    SignIn(PlayerItems(), Functions());
    // The game's scene flow, so that pop-ups and pages initialise as in the game.
    GI::PageHandler::Install(nullptr);
    RegisterGameScenes();
    GI::Scenes::RegisterPersistentHost([](Platform::Engine::SceneObject& host) {
      GI::ShopTemplates::AddManagers(host);
      GI::CurrencyBarTemplate::AddManager(host, 1);
      Platform::Engine::SceneObject::Create("RewardPingManager", &host)->AddComponent<GI::RewardPingManager>();
    });
    ASSERT_TRUE(StartUpToMainMenu());
    ASSERT_TRUE(FramesUntil([] {
      return Preview::Instance() && Preview::Instance()->IsInitialized() && GI::CurrencyManager::Instance() &&
             GI::CurrencyManager::Instance()->IsInitialized();
    }));
    manager = GI::CurrencyManager::Instance();
    preview = Preview::Instance();
    gold = GI::CurrencyManager::TryGetHandler(ProgressionTest::Type::GOLD);
    gem = GI::CurrencyManager::TryGetHandler(ProgressionTest::Type::GEM);
    for (auto* handler : {gold, gem}) handler->GetSceneObject().SetActive(true);
  }

  void TearDown() override {
    Preview::ResetForTests();
    CurrencyFixture::TearDown();
  }

  // The cloud's functions (none: the embedded cloud's storage and access rules only).
  virtual std::shared_ptr<Platform::Cloud::FunctionHost> Functions() { return nullptr; }
  virtual void BeforeSignIn() {}
  virtual Json EquippedKeys() const {
    return {"AVATAR_FOX", "BORDER_WOOD", "HEAD_CROWN", "TORSO_STRIPED", "TRAIL_FIRE"};
  }
  virtual Json PlayerItems() const {
    return {{"GOLD", 500}, {"GEM", 20}, {"HEAD_CROWN", 1}, {"TORSO_STRIPED", 1}, {"TRAIL_FIRE", 1}};
  }

  Platform::Engine::Transform& Drift() const {
    return *Platform::Engine::Transform::Of(*preview->GetSceneObject().Child(0));
  }
  Platform::Engine::Transform& Root() const {
    return *Platform::Engine::Transform::Of(*preview->GetSceneObject().Child(0)->Child(0));
  }
  Platform::Render::Camera& Camera() const { return preview->renderCamera->View(); }
  Platform::Render::TrailRenderer& Trail() const { return *preview->platformerSkinManager->trailSkin.trailRenderer; }

  Preview* preview = nullptr;
};

}  // namespace HubTest
