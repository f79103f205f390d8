// The tiled background behind a level camera: a quad child "CameraMesh" that
// fills the camera's view at the far plane and shows the background picture
// so that it stays fixed in the world while the camera moves, one
// repetition spanning tilingFactor world units along the picture's longer
// side. It follows the camera after every frame's updates.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/render/Vector.h"

namespace Platform::Engine {
class Transform;
}

namespace Platform::Render {
class CameraComponent;
class Material;
class Mesh;
}  // namespace Platform::Render

namespace TambleEngine::DataType::Native::Utility {

class CameraMeshController final : public Platform::Engine::Component {
public:
  static constexpr const char* texturePath = "Textures/Background";
  static constexpr float tilingFactor = 45;

  ~CameraMeshController() override;

  bool IsInitialized() const;
  // Finds or makes the quad under the camera object and updates it once.
  void Initialize();
  // Sizes the quad to the view and sets the picture's scale and offset.
  void UpdateMesh();

  Platform::Render::Vector2 ScaleVector() const { return scaleVector; }
  Platform::Render::Vector2 TilingVector() const { return tilingVector; }
  const std::shared_ptr<Platform::Render::Material>& Material() const { return material; }
  Platform::Engine::Transform* MeshTransform() const { return meshTrans.Get(); }

protected:
  void OnEnable() override;
  void LateUpdate() override;

private:
  Platform::Engine::Handle<Platform::Engine::Transform> meshTrans;
  Platform::Engine::Handle<Platform::Render::CameraComponent> cameraComp;
  Platform::Engine::Handle<Platform::Engine::Transform> cameraTrans;
  Platform::Render::Vector2 scaleVector{1, 1};
  Platform::Render::Vector2 initOffset{-0.5f, -0.5f};
  Platform::Render::Vector2 tilingVector{1, 1};
  std::shared_ptr<Platform::Render::Material> material;
  // The quad this controller made; it destroys it when it makes another.
  std::shared_ptr<Platform::Render::Mesh> quad;
};

}  // namespace TambleEngine::DataType::Native::Utility
