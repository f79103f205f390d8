/*
 * Builds a small stage around the character and films it into a render texture. AddManager
 * assembles the object tree and fills the handles, Init publishes the instance and binds the
 * texture to the camera, and the static operations then reach the stage through Instance(). Show
 * and Hide switch the camera and the model, and LateUpdate draws only while that camera is active.
 * Trail mode is a single static flag: RenderTrail changes the pose, the zoom and the trail when
 * the flag flips, and Update moves the stage while it is set.
 */
#include "front_end/hub/CharacterPreviewRenderer.h"

#include <vector>

#include "foundation/Debug.h"
#include "foundation/MaterialManager.h"
#include "front_end/hub/SkinnedCharacter.h"
#include "platform/engine/Clock.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/CameraComponent.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/TrailRenderer.h"
#include "play_screen/Character/CharacterParticleSystem.h"
#include "play_screen/Character/CharacterPlatformerAnimController.h"
#include "play_screen/ShadowMaker/ShadowManager.h"
#include "play_screen/ShadowMaker/ShadowRendering.h"
#include "progression/Skins/PlatformerSkinManager.h"
#include "shell/scenes/ScenePersistent.h"
#include "shell/services/PresentationServices.h"

namespace TambleEngine::GraphicalInterface {
namespace {

using Platform::Engine::SceneObject;
using Platform::Engine::Transform;

// Far from any level, so that no play camera ever sees the model.
constexpr Platform::Engine::Vec3 previewPlace{-10000.0f, -10000.0f, 0.0f};

// The shell hides the preview at each scene start; the shadow maps are set
// up as the play screen does, when it installed them.
class PreviewPresentation final : public PresentationServices {
public:
  void InitializeShadowRenderer() override {
    if (ShadowMaker::ShadowRendering::Installed()) ShadowMaker::ShadowManager::Initialize();
  }
  void HideCharacterPreview() override { CharacterPreviewRenderer::Hide(); }
};

Platform::Render::Gradient TrailGradient(bool streaming) {
  Platform::Render::Gradient gradient;
  const Platform::Render::Color white = Platform::Render::Color::White();
  if (streaming) {
    gradient.colorKeys = {{white, 0.0f}, {white, 0.5f}, {white, 1.0f}};
    gradient.alphaKeys = {{1.0f, 0.0f}, {1.0f, 0.5f}, {0.0f, 1.0f}};
  } else {
    gradient.colorKeys = {{white, 0.0f}, {white, 1.0f}};
    gradient.alphaKeys = {{1.0f, 0.0f}, {0.0f, 1.0f}};
  }
  return gradient;
}

// A quad from the character's back to the right, the trail's picture along it.
std::shared_ptr<Platform::Render::Mesh> StreakMesh() {
  auto mesh = std::make_shared<Platform::Render::Mesh>();
  // 3.2 units long and 0.44 high, centred on y = 0, with the left edge at the object's origin. The
  // UVs below follow the same corner order, so the picture is laid once over the whole length.
  mesh->SetVertices({{0.0f, -0.22f, 0}, {3.2f, -0.22f, 0}, {3.2f, 0.22f, 0}, {0.0f, 0.22f, 0}});
  mesh->SetUVs(0, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  mesh->SetTriangles({0, 1, 2, 0, 2, 3});
  mesh->RecalculateBounds();
  return mesh;
}

}  // namespace

// Shared state that outlives a destroyed manager; only RenderTrail and ResetForTests write it.
bool CharacterPreviewRenderer::renderTrail = false;
Platform::Engine::Handle<CharacterPreviewRenderer> CharacterPreviewRenderer::instance;

// The tree is host, manager object, Drift, and under Drift first CharacterRoot, then RenderCamera.
// The order of creation matters, because Drift() and CharacterRoot() find their objects as child
// 0. With the camera under Drift as well, model and camera move together and the model stays in
// the picture.
CharacterPreviewRenderer& CharacterPreviewRenderer::AddManager(SceneObject& host) {
  SceneObject* object = SceneObject::Create("CharacterPreviewRenderer", &host);
  object->AddComponent<Transform>().SetLocalPosition(previewPlace);
  SceneObject* drift = SceneObject::Create("Drift", object);
  drift->AddComponent<Transform>();
  SceneObject* root = SceneObject::Create("CharacterRoot", drift);
  root->AddComponent<Transform>();
  // Has to run before the GetComponent lookups on root further down, which fetch the skin manager
  // and the animation controller.
  SkinnedCharacter::Build(*root);
  // The streaming trail behind the character, dressed by the trail skin.
  SceneObject* streak = SceneObject::Create("TrailStreak", root);
  streak->AddComponent<Transform>().SetLocalPosition({0.15f, 0.35f, 0.01f});
  streak->AddComponent<Platform::Render::MeshFilter>().SetSharedMesh(StreakMesh());
  auto& streakRenderer = streak->AddComponent<Platform::Render::MeshRenderer>();
  streakRenderer.castShadows = false;
  streakRenderer.receiveShadows = false;
  streakRenderer.GetRenderer().SetSharedMaterial(
      ::TambleEngine::Utility::Native::MaterialManager::LoadMaterial(Items::PlatformerSkinManager::shaderName, {}));
  // Below the default order 0, so that the streak is drawn behind the character.
  streakRenderer.GetRenderer().SetSortingOrder(-1);
  streak->SetActive(false);
  SceneObject* cameraObject = SceneObject::Create("RenderCamera", drift);
  cameraObject->AddComponent<Transform>().SetLocalPosition({0.0f, 0.55f, -10.0f});
  auto& camera = cameraObject->AddComponent<Platform::Render::CameraComponent>();
  // The zoom and the hidden streak must start in the resting look: renderTrail begins as false,
  // and RenderTrail(false) then returns without touching anything.
  camera.View().SetOrthographicSize(restingOrthographicSize);
  camera.View().SetBackgroundColor(Platform::Render::Color::Clear());
  // LateUpdate skips an inactive camera, so nothing is drawn before the first Show.
  cameraObject->SetActive(false);

  auto& preview = object->AddComponent<CharacterPreviewRenderer>();
  preview.renderCamera = &camera;
  preview.renderTexture = std::make_shared<Platform::Render::RenderTexture>(textureSize, textureSize, 16);
  preview.skinHolder = Transform::Of(*root);
  preview.platformerSkinManager = root->GetComponent<Items::PlatformerSkinManager>();
  preview.characterPlatformerAnim = root->GetComponent<CharacterPlatformerAnimController>();
  preview.trailStreak = &streakRenderer;
  // The trail skin gets the same renderer that RenderTrail shows and hides: the skin decides the
  // picture, the preview decides when it is seen.
  if (preview.platformerSkinManager) preview.platformerSkinManager->trailSkin.trailDrawRenderer = &streakRenderer;
  root->SetActive(false);
  return preview;
}

// A failed lookup leaves the handle empty, so the next call searches again. Callers have to expect
// null.
CharacterPreviewRenderer* CharacterPreviewRenderer::Instance() {
  if (CharacterPreviewRenderer* live = instance.Get()) return live;
  instance = ScenePersistent::GetSingletonComponent<CharacterPreviewRenderer>();
  return instance.Get();
}

// Only the two statics are reset; a live stage keeps its zoom, root position and streak.
void CharacterPreviewRenderer::ResetForTests() {
  instance = nullptr;
  renderTrail = false;
}

// The camera handle and the texture must be filled by now. Without the camera the binding is
// skipped, and GetRenderTexture has nothing to return.
void CharacterPreviewRenderer::Init() {
  ScenePersistentObject::Init();
  instance = this;
  if (auto* camera = renderCamera.Get()) camera->View().SetTargetTexture(renderTexture);
  PresentationServices::Install(std::make_unique<PreviewPresentation>());
}

// Another manager may have become the cached one, so only the cached manager clears the handle.
void CharacterPreviewRenderer::OnDestroy() {
  if (instance.Get() == this) instance = nullptr;
}

Transform* CharacterPreviewRenderer::Drift() const {
  const SceneObject& self = GetSceneObject();
  return self.ChildCount() > 0 ? Transform::Of(*self.Child(0)) : nullptr;
}

// Takes child 0 twice, through Drift to the root, and gives null if either level is empty.
Transform* CharacterPreviewRenderer::CharacterRoot() const {
  const SceneObject& self = GetSceneObject();
  if (self.ChildCount() == 0 || self.Child(0)->ChildCount() == 0) return nullptr;
  return Transform::Of(*self.Child(0)->Child(0));
}

Platform::Render::TrailRenderer* CharacterPreviewRenderer::Trail() const {
  auto* skins = platformerSkinManager.Get();
  return skins ? skins->trailSkin.trailRenderer : nullptr;
}

// Racing counts as known although only Platformer has a model here: the skin operations ignore
// Racing silently, while a genre outside the two is logged.
bool CharacterPreviewRenderer::IsKnown(Genre genre) {
  if (genre == Genre::Platformer || genre == Genre::Racing) return true;
  Debug::LogError(std::string(className) + ": Unknown genre.");
  return false;
}

void CharacterPreviewRenderer::Show(Genre genre, bool updateToEquipped) {
  CharacterPreviewRenderer* self = Instance();
  if (!self || !IsKnown(genre)) return;
  if (auto* camera = self->renderCamera.Get()) camera->GetSceneObject().SetActive(true);
  if (auto* holder = self->skinHolder.Get()) holder->GetSceneObject().SetActive(true);
  if (updateToEquipped) UpdateToCurrentCharacter(genre);
  // The skin manager sits on the same object as skinHolder, so this line has the last word: for
  // Racing the camera stays on, but the model activated above is switched off again.
  if (auto* skins = self->platformerSkinManager.Get()) skins->GetSceneObject().SetActive(genre == Genre::Platformer);
  PlayIdleAnim();
}

void CharacterPreviewRenderer::Hide() {
  CharacterPreviewRenderer* self = Instance();
  if (!self) return;
  if (auto* camera = self->renderCamera.Get()) camera->GetSceneObject().SetActive(false);
  if (auto* holder = self->skinHolder.Get()) holder->GetSceneObject().SetActive(false);
  PlayIdleAnim();
  // Brings zoom, root position and trail back to rest, so that the next Show does not begin in the
  // streaming look.
  RenderTrail(false);
}

void CharacterPreviewRenderer::UpdateToCurrentCharacter(Genre genre) {
  CharacterPreviewRenderer* self = Instance();
  if (!self || !IsKnown(genre) || genre != Genre::Platformer) return;
  if (auto* skins = self->platformerSkinManager.Get()) skins->UpdateSkinsToCurrentlyEquipped();
}

void CharacterPreviewRenderer::SetTempItem(Genre genre, const ItemPtr& item, const std::string& tag) {
  CharacterPreviewRenderer* self = Instance();
  if (!self || !IsKnown(genre) || genre != Genre::Platformer) return;
  if (auto* skins = self->platformerSkinManager.Get()) skins->SetTempItem(item, tag);
}

CharacterPreviewRenderer::ItemPtr CharacterPreviewRenderer::GetCurrentItem(Genre genre, const std::string& tag) {
  CharacterPreviewRenderer* self = Instance();
  if (!self || !IsKnown(genre) || genre != Genre::Platformer) return nullptr;
  auto* skins = self->platformerSkinManager.Get();
  return skins ? skins->GetCurrentItem(tag) : nullptr;
}

// Clears the speed and input sign that PlayWalkAnim leaves in the controller before asking for the
// idle pose.
void CharacterPreviewRenderer::PlayIdleAnim() {
  CharacterPreviewRenderer* self = Instance();
  auto* anim = self ? self->characterPlatformerAnim.Get() : nullptr;
  if (!anim) return;
  anim->SetVelocity(0, 0);
  anim->SetHorizontalInputSign(0);
  anim->PlayIdle();
}

// Feeds the controller by hand with the values of a walk on the ground: Right gives a velocity and
// input sign of 1, Left gives -1 for both.
void CharacterPreviewRenderer::PlayWalkAnim(Direction direction) {
  CharacterPreviewRenderer* self = Instance();
  auto* anim = self ? self->characterPlatformerAnim.Get() : nullptr;
  if (!anim) return;
  const int sign = direction == Direction::Right ? 1 : -1;
  anim->SetGrounded(true);
  anim->PlayWalk();
  anim->SetVelocity(static_cast<float>(sign), 0);
  anim->SetHorizontalInputSign(sign);
  anim->SetNonGroundedTimeCount(-1);
  SetDirection(direction);
}

void CharacterPreviewRenderer::SetDirection(Direction direction) {
  CharacterPreviewRenderer* self = Instance();
  if (auto* anim = self ? self->characterPlatformerAnim.Get() : nullptr) anim->SetDirection(direction);
}

void CharacterPreviewRenderer::PlayJump() {
  CharacterPreviewRenderer* self = Instance();
  if (auto* anim = self ? self->characterPlatformerAnim.Get() : nullptr) anim->PlayJump();
}

void CharacterPreviewRenderer::PlayCheer() {
  CharacterPreviewRenderer* self = Instance();
  if (auto* anim = self ? self->characterPlatformerAnim.Get() : nullptr) anim->PlayCheer();
}

// Read from the camera rather than from the renderTexture field, so the result is null until Init
// has bound the two.
std::shared_ptr<Platform::Render::RenderTexture> CharacterPreviewRenderer::GetRenderTexture() {
  CharacterPreviewRenderer* self = Instance();
  auto* camera = self ? self->renderCamera.Get() : nullptr;
  return camera ? camera->View().TargetTexture() : nullptr;
}

// Acts only when the flag changes. The flag is stored before the manager is looked up, so
// RenderingTrail() reports the new value even when there is no stage to change.
void CharacterPreviewRenderer::RenderTrail(bool on) {
  if (on == renderTrail) return;
  renderTrail = on;
  CharacterPreviewRenderer* self = Instance();
  if (!self) return;
  // Streaming moves the character left and down and widens the view to make room for the streak.
  // With an unscaled root the streak then runs from x = -1.5 + 0.15 = -1.35 to -1.35 + 3.2 = 1.85,
  // measured from Drift.
  if (Transform* root = self->CharacterRoot())
    root->SetLocalPosition(on ? trailRootPosition : Platform::Engine::Vec3{0.0f, 0.0f, 0.0f});
  if (auto* camera = self->renderCamera.Get())
    camera->View().SetOrthographicSize(on ? trailOrthographicSize : restingOrthographicSize);
  if (auto* streak = self->trailStreak.Get()) streak->GetSceneObject().SetActive(on);
  Platform::Render::TrailRenderer* trail = self->Trail();
  if (!trail) return;
  trail->time = on ? trailTime : restingTrailTime;
  trail->colorGradient = TrailGradient(on);
  // Comes after the root has jumped to its new place; points recorded before the jump would
  // otherwise join the old and new places with a line. The particles below are dropped for the
  // same reason.
  trail->Clear();
  if (auto* particles = trail->GetSceneObject().GetComponentInChildren<CharacterParticleSystem>(true))
    particles->Clear();
}

void CharacterPreviewRenderer::Update() {
  if (!renderTrail) return;
  if (Transform* drift = Drift()) {
    Platform::Engine::Vec3 position = drift->LocalPosition();
    // Scaled by the frame time: a frame of 0.02 s moves Drift by -5 * 0.02 = -0.1. The offset is
    // not taken back when the trail stops, which does not show because the camera shares it.
    position.x += driftSpeed * static_cast<float>(Platform::Engine::Clock::DeltaTime());
    drift->SetLocalPosition(position);
  }
}

// Runs after Update, so the picture includes this frame's drift.
void CharacterPreviewRenderer::LateUpdate() {
  auto* camera = renderCamera.Get();
  if (!camera || !camera->GetSceneObject().ActiveInHierarchy() || !renderTexture) return;
  std::vector<Platform::Render::Renderer*> renderers;
  // The list is gathered anew for each frame and from the manager's own subtree, so changed skin
  // parts are picked up and no object outside the stage is drawn.
  for (auto* meshRenderer : GetSceneObject().GetComponentsInChildren<Platform::Render::MeshRenderer>())
    renderers.push_back(&meshRenderer->GetRenderer());
  camera->View().Render(renderers);
}

}  // namespace TambleEngine::GraphicalInterface
