#include "front_end/hub/SkinnedCharacter.h"

#include <memory>
#include <string>
#include <vector>

#include "foundation/MaterialManager.h"
#include "online/UserManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "play_screen/Character/CharacterPlatformerGraphics.h"
#include "progression/Skins/PlatformerSkinManager.h"
#include "simulation/Control/CharacterGraphicsTemplate.h"
#include "simulation/Control/CharacterSkinManager.h"

namespace TambleEngine::GraphicalInterface {
namespace {

using Items::PlatformerSkinManager;
using Platform::Engine::SceneObject;
using Platform::Engine::Transform;

// The control scheme's skin seam over the platformer skin manager beside it.
class EquippedCharacterSkin final : public Items::ICharacterSkinManager {
public:
  PlatformerSkinManager* skins = nullptr;

  void Clear() override {
    if (skins) skins->Clear();
  }
  void UpdateSkinsToCurrentlyEquipped() override {
    if (skins) skins->UpdateSkinsToCurrentlyEquipped();
  }
  void IndicateTakeDamage() override {
    if (skins) skins->IndicateTakeDamage();
  }
  void ResetTrail() override {
    if (skins) skins->trailSkin.Reset();
  }

protected:
  // A character made while a player is signed in wears that player's skins
  // from its first frame, in play and in previews alike.
  void Start() override {
    if (Network::UserManager::User) UpdateSkinsToCurrentlyEquipped();
  }
  void Update() override {
    if (skins) skins->IsPlaying = IsPlaying();
  }
};

std::shared_ptr<Platform::Render::Mesh> Quad(float width, float height) {
  auto mesh = std::make_shared<Platform::Render::Mesh>();
  const float x = width * 0.5f, y = height * 0.5f;
  mesh->SetVertices({{-x, -y, 0}, {x, -y, 0}, {x, y, 0}, {-x, y, 0}});
  mesh->SetUVs(0, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  mesh->SetTriangles({0, 1, 2, 0, 2, 3});
  mesh->RecalculateBounds();
  return mesh;
}

Platform::Render::MeshRenderer& SkinQuad(const std::string& name, SceneObject& parent, Platform::Engine::Vec3 position,
                                         float width, float height, int order) {
  SceneObject* object = SceneObject::Create(name, &parent);
  object->AddComponent<Transform>().SetLocalPosition(position);
  object->AddComponent<Platform::Render::MeshFilter>().SetSharedMesh(Quad(width, height));
  auto& renderer = object->AddComponent<Platform::Render::MeshRenderer>();
  renderer.castShadows = false;
  renderer.receiveShadows = false;
  renderer.GetRenderer().SetSharedMaterial(
      ::TambleEngine::Utility::Native::MaterialManager::LoadMaterial(PlatformerSkinManager::shaderName, {}));
  renderer.GetRenderer().SetSortingOrder(order);
  return renderer;
}

}  // namespace

void SkinnedCharacter::Dress(SceneObject& root) {
  // The drawn character's stand-in skin gives way to the real one.
  if (auto* standIn = root.GetComponent<Play::Control::CharacterSkin>())
    Platform::Engine::World::DestroyImmediate(standIn);
  SceneObject* body = root.FindChild("Yaw/Direction/Body");
  SceneObject& holder = body ? *body : root;
  auto& skins = root.AddComponent<PlatformerSkinManager>();
  // The shirt over the belly, in front of the drawn body and behind the
  // hands; the head behind the body, so that its top (hair, hat) shows above it.
  skins.torsoSkin.rendererArray = {&SkinQuad("TorsoSkin", holder, {0.02f, 0.3f, 0}, 0.46f, 0.46f, 6)};
  skins.headSkin.rendererArray = {&SkinQuad("HeadSkin", holder, {0.0f, 0.74f, 0}, 0.56f, 0.56f, 3)};
  SceneObject* trail = SceneObject::Create("Trail", &root);
  trail->AddComponent<Transform>().SetLocalPosition({0, 0.35f, 0});
  skins.trailSkin.trailRenderer = &trail->AddComponent<Platform::Render::TrailRenderer>();
  skins.trailSkin.trailRenderer->time = 0.25f;
  auto& seam = root.AddComponent<EquippedCharacterSkin>();
  seam.skins = &skins;
}

void SkinnedCharacter::Build(SceneObject& root) {
  CharacterPlatformerGraphics::Build(root);
  Dress(root);
}

void SkinnedCharacter::Register() {
  Platform::Engine::Templates::Register(std::string(Play::Control::CharacterGraphicsTemplate::path), Build);
}

}  // namespace TambleEngine::GraphicalInterface
