// The avatar preview: the player's platformer character, dressed in the
// equipped skins or in an item tried on, drawn by its own camera into a
// render texture that the profile, the shop and the story map show in a
// raw image. It poses the character (idle, walk, jump, cheer, facing) and
// can stream its trail, the character then drifting left under the camera.
// A persistent manager; the operations are static and go through the found
// instance. It installs itself as the shell's preview hider. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "editing/ProjectMetaData.h"
#include "foundation/TypeName.h"
#include "platform/engine/Object.h"
#include "progression/Items/InventoryItem.h"
#include "shell/scenes/ScenePersistentObject.h"
#include "simulation/Control/CharacterControllers.h"

namespace Platform::Engine {
class SceneObject;
class Transform;
}  // namespace Platform::Engine
namespace Platform::Render {
class CameraComponent;
class MeshRenderer;
class RenderTexture;
class TrailRenderer;
}  // namespace Platform::Render
namespace TambleEngine::Items {
class PlatformerSkinManager;
}

namespace TambleEngine::GraphicalInterface {

class CharacterPlatformerAnimController;

class CharacterPreviewRenderer final : public ScenePersistentObject {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::CharacterPreviewRenderer>();
  using Genre = ProjectMetaData::Genre;
  using Direction = Play::Control::ICharacterAnimController::Direction;
  using ItemPtr = std::shared_ptr<Items::InventoryItem>;

  // The look of the streaming trail and of the resting one.
  static constexpr Platform::Engine::Vec3 trailRootPosition{-1.5f, -0.85f, 0.0f};
  static constexpr float trailOrthographicSize = 3.0f;
  static constexpr float trailTime = 1.0f;
  static constexpr float restingOrthographicSize = 2.0f;
  static constexpr float restingTrailTime = 0.5f;
  // Units per second the first child moves along x while the trail shows.
  static constexpr float driftSpeed = -5.0f;
  static constexpr int textureSize = 512;

  Platform::Engine::Handle<Platform::Render::CameraComponent> renderCamera;
  std::shared_ptr<Platform::Render::RenderTexture> renderTexture;
  Platform::Engine::Handle<Platform::Engine::Transform> skinHolder;
  Platform::Engine::Handle<Items::PlatformerSkinManager> platformerSkinManager;
  Platform::Engine::Handle<CharacterPlatformerAnimController> characterPlatformerAnim;
  // What draws the streaming trail: the trail skin's picture behind the character.
  Platform::Engine::Handle<Platform::Render::MeshRenderer> trailStreak;

  // The preview with its camera and skinned model on the persistent host.
  static CharacterPreviewRenderer& AddManager(Platform::Engine::SceneObject& host);

  // The cached manager while it lives, else the one on the persistent host
  // (logged when there is none).
  static CharacterPreviewRenderer* Instance();
  static bool RenderingTrail() { return renderTrail; }

  static void Show(Genre genre, bool updateToEquipped);
  static void Hide();
  static void UpdateToCurrentCharacter(Genre genre);
  static void SetTempItem(Genre genre, const ItemPtr& item, const std::string& tag);
  static ItemPtr GetCurrentItem(Genre genre, const std::string& tag);
  static void PlayIdleAnim();
  static void PlayWalkAnim(Direction direction);
  static void SetDirection(Direction direction);
  static void PlayJump();
  static void PlayCheer();
  static std::shared_ptr<Platform::Render::RenderTexture> GetRenderTexture();
  static void RenderTrail(bool on);

  void Init() override;
  // Forgets the cached manager and the trail state (tests).
  static void ResetForTests();

protected:
  void Update() override;
  // Draws the model into the texture while the camera is on.
  void LateUpdate() override;
  void OnDestroy() override;

private:
  static bool IsKnown(Genre genre);
  Platform::Engine::Transform* Drift() const;
  Platform::Engine::Transform* CharacterRoot() const;
  Platform::Render::TrailRenderer* Trail() const;

  static bool renderTrail;
  static Platform::Engine::Handle<CharacterPreviewRenderer> instance;
};

}  // namespace TambleEngine::GraphicalInterface
