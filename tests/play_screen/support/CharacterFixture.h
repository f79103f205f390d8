// The drawn player character built on its own, on the manual clock at 60
// frames a second, with a graphics context for its meshes.
#pragma once

#include <cmath>
#include <memory>

#include "foundation/support/FoundationFixture.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/GraphicsContext.h"
#include "play_screen/Character/CharacterPlatformerAnimController.h"
#include "play_screen/Character/CharacterPlatformerEffectsController.h"
#include "play_screen/Character/CharacterPlatformerGraphics.h"

namespace CharacterTest {

class CharacterFixture : public FoundationFixture {
protected:
  static constexpr double frame = 1.0 / 60.0;

  void SetUp() override {
    FoundationFixture::SetUp();
    // One context per process: another suite's may still be live.
    if (Platform::Render::GraphicsContext::Current() == nullptr) {
      context = Platform::Render::GraphicsContext::CreateOffscreen(64, 64);
    }
    root = Platform::Engine::SceneObject::Create("CharacterPlatformerGraphics");
    TambleEngine::GraphicalInterface::CharacterPlatformerGraphics::Build(*root);
  }

  void TearDown() override {
    FoundationFixture::TearDown();
    context.reset();
  }

  TambleEngine::GraphicalInterface::CharacterPlatformerAnimController& Animation() const {
    return *root->GetComponent<TambleEngine::GraphicalInterface::CharacterPlatformerAnimController>();
  }
  TambleEngine::GraphicalInterface::CharacterPlatformerEffectsController& Effects() const {
    return *root->GetComponent<TambleEngine::GraphicalInterface::CharacterPlatformerEffectsController>();
  }
  Platform::Engine::Transform& Direction() const {
    return *Platform::Engine::Transform::Of(*root->FindChild("Yaw")->FindChild("Direction"));
  }
  // The direction transform's lean in degrees, from -180 to 180.
  float ShownLean() const {
    float z = std::fmod(Direction().LocalEulerAngles().z, 360.0f);
    if (z > 180) z -= 360;
    if (z <= -180) z += 360;
    return z;
  }

  std::unique_ptr<Platform::Render::GraphicsContext> context;
  Platform::Engine::SceneObject* root = nullptr;
};

}  // namespace CharacterTest
