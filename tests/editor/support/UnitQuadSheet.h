// Gives a placed instance the object that shows its sheet: a unit quad
// under the instance's root, so the instance covers its scale in world
// units. The caller keeps the mesh alive.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine_objects/Native/GameObject.h"
#include "level/Instance.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace EditorTest {

inline std::shared_ptr<Platform::Render::Mesh> ShowAsUnitQuad(TambleEngine::Play::Instance& instance) {
  using Platform::Engine::SceneObject;
  auto* object = dynamic_cast<TambleEngine::DataType::Native::GameObject*>(instance.GetGameObject());
  EXPECT_NE(object, nullptr);
  if (!object) return nullptr;
  SceneObject* sheet = object->GetGameObject()->FindChild("TambleObject");
  if (!sheet) sheet = SceneObject::Create("TambleObject", object->GetGameObject());
  if (!Platform::Engine::Transform::Of(*sheet)) sheet->AddComponent<Platform::Engine::Transform>();
  auto mesh = std::make_shared<Platform::Render::Mesh>();
  mesh->SetVertices({{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}});
  mesh->SetTriangles({0, 1, 2, 0, 2, 3});
  mesh->RecalculateBounds();
  auto* filter = sheet->GetComponent<Platform::Render::MeshFilter>();
  if (!filter) filter = &sheet->AddComponent<Platform::Render::MeshFilter>();
  filter->SetSharedMesh(mesh);
  if (!sheet->GetComponent<Platform::Render::MeshRenderer>()) sheet->AddComponent<Platform::Render::MeshRenderer>();
  return mesh;
}

}  // namespace EditorTest
