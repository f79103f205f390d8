/*
 * Keeps one textured quad stretched over an orthographic camera's view and slides its texture
 * against the camera's movement. Initialize runs from OnEnable until the material and the three
 * handles are set; it builds or reuses the child object, then calls UpdateMesh. LateUpdate repeats
 * UpdateMesh, which derives size, tiling and offset from the camera's current state, so nothing
 * accumulates from frame to frame. The scale and tiling vectors keep the last results for the
 * getters.
 */
#include "engine_objects/Native/Utility/CameraMeshController.h"

#include <algorithm>

#include "engine_objects/Native/Texture2D.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/CameraComponent.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"

namespace TambleEngine::DataType::Native::Utility {

using Platform::Engine::SceneObject;
using Platform::Engine::Transform;
namespace Render = Platform::Render;

namespace {

constexpr const char* meshName = "CameraMesh";
constexpr const char* unlitTextureShader = "Unlit/Texture";

// Reusing a component that is already there lets Initialize run again on the same child without
// stacking duplicates.
template <class T>
T& Ensure(SceneObject& object) {
  if (T* found = object.GetComponent<T>()) return *found;
  return object.AddComponent<T>();
}

// The quad has sides of length 1 centred on its origin, so the local scale set in UpdateMesh is
// directly its width and height. Corners run bottom left, bottom right, top left, top right, and
// both triangles wind clockwise with x to the right and y up; keep that order in step with the
// UVs.
std::shared_ptr<Render::Mesh> MakeQuad() {
  auto mesh = std::make_shared<Render::Mesh>();
  mesh->SetName("CameraMesh");
  mesh->SetVertices({{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}});
  mesh->SetUVs(0, {{0, 0}, {1, 0}, {0, 1}, {1, 1}});
  mesh->SetTriangles({0, 3, 1, 3, 0, 2});
  mesh->RecalculateBounds();
  mesh->UploadMeshData(true);
  return mesh;
}

// The shared pointer is fetched before the wrapper is destroyed, so the caller holds its own
// reference once the wrapper is gone.
std::shared_ptr<Render::Texture2D> BackgroundTexture() {
  Native::Texture2D background(CameraMeshController::texturePath);
  std::shared_ptr<Render::Texture2D> texture = background.GetTexture();
  background.Destroy();  // the shipped picture itself stays with the engine
  return texture;
}

}  // namespace

// Destroys the mesh but leaves the child object in place; quad is null when Initialize has not
// run.
CameraMeshController::~CameraMeshController() {
  if (quad) quad->Destroy();
}

bool CameraMeshController::IsInitialized() const {
  return material && meshTrans && cameraComp && cameraTrans;
}

void CameraMeshController::OnEnable() {
  if (!IsInitialized()) Initialize();
}

// Can be called repeatedly: the child is found by name and its components are reused, while mesh
// and material are made anew. Without a camera component cameraComp stays empty, so IsInitialized
// remains false and the next OnEnable tries again.
void CameraMeshController::Initialize() {
  SceneObject& camera = GetSceneObject();
  SceneObject* child = nullptr;
  for (std::size_t i = 0; i < camera.ChildCount() && !child; ++i) {
    if (camera.Child(i)->Name() == meshName) child = camera.Child(i);
  }
  if (!child) child = SceneObject::Create(meshName, &camera);
  Transform& quadTransform = Ensure<Transform>(*child);
  quadTransform.SetLocalPosition({0, 0, 0});
  quadTransform.SetLocalEulerAngles({0, 0, 0});
  quadTransform.SetLocalScale({1, 1, 1});

  auto& filter = Ensure<Render::MeshFilter>(*child);
  // A quad of an earlier initialisation is not left behind on the card.
  if (quad && filter.SharedMesh() == quad) quad->Destroy();
  quad = MakeQuad();
  filter.SetSharedMesh(quad);

  auto& renderer = Ensure<Render::MeshRenderer>(*child);
  material = std::make_shared<Render::Material>(Render::Shader::Find(unlitTextureShader));
  material->SetMainTexture(BackgroundTexture());
  renderer.GetRenderer().SetSharedMaterial(material);

  meshTrans = &quadTransform;
  cameraComp = camera.GetComponent<Render::CameraComponent>();
  cameraTrans = Transform::Of(camera);
  if (Render::CameraComponent* view = cameraComp.Get()) {
    const Platform::Engine::Vec3 local = quadTransform.LocalPosition();
    // Just inside the far plane, so the quad is not clipped: a far plane at 100 gives z = 99.99.
    // UpdateMesh does not touch the depth.
    quadTransform.SetLocalPosition({local.x, local.y, view->View().FarClipPlane() - 0.01f});
  }
  UpdateMesh();
}

void CameraMeshController::LateUpdate() {
  if (IsInitialized()) UpdateMesh();
}

void CameraMeshController::UpdateMesh() {
  Render::CameraComponent* view = cameraComp.Get();
  Transform* quadTransform = meshTrans.Get();
  Transform* cameraTransform = cameraTrans.Get();
  if (!view || !quadTransform || !cameraTransform || !material) return;
  const Render::Camera& camera = view->View();
  // The orthographic size is half the view's height: size 10 with aspect 2 gives a quad 40 wide
  // and 20 high.
  const float h = 2 * camera.OrthographicSize();
  const float w = h * camera.Aspect();
  quadTransform->SetLocalScale({w, h, 1});
  scaleVector = {w, h};

  if (const auto texture = material->MainTexture(); texture && texture->Height() > 0) {
    const float r = static_cast<float>(texture->Width()) / static_cast<float>(texture->Height());
    // World units per repetition, with the longer side getting the full factor: a 2048 by 1024
    // picture has r = 2 and gives 45 by 22.5. Without a usable texture the previous tiling stays.
    tilingVector = {std::min(r, 1.0f) * tilingFactor, tilingFactor / std::max(r, 1.0f)};
  }
  SceneObject& quadObject = quadTransform->GetSceneObject();
  // The quad is a child, so switching it off with the camera component does not stop this
  // controller from updating and switching it on again.
  if (quadObject.ActiveSelf() != view->Enabled()) quadObject.SetActive(view->Enabled());

  const Render::Vector2 scale{scaleVector.x / tilingVector.x, scaleVector.y / tilingVector.y};
  const Platform::Engine::Vec3 position = cameraTransform->Position();
  // With initOffset at -0.5, the view's centre (u = 0.5) samples position.x / tilingVector.x. A
  // camera 45 units further right therefore shows the picture exactly one repetition on, which is
  // what holds it still in the world.
  const Render::Vector2 offset{(initOffset.x + position.x / scaleVector.x) * scale.x,
                               (initOffset.y + position.y / scaleVector.y) * scale.y};
  material->SetTextureScale("_MainTex", scale);
  material->SetTextureOffset("_MainTex", offset);
}

}  // namespace TambleEngine::DataType::Native::Utility
