// Something a camera draws: a mesh with a shared material, the renderer's
// own property values on top, a place in the world and in the draw order.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Matrix4x4.h"

namespace Platform::Render {

class Material;
class Mesh;

class Renderer {
public:
  void SetMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }
  const std::shared_ptr<Mesh>& GetMesh() const { return mesh_; }
  void SetSharedMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }
  const std::shared_ptr<Material>& SharedMaterial() const { return material_; }

  // The block is copied in and out; an empty block removes the overrides.
  void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
  void GetPropertyBlock(MaterialPropertyBlock& out) const { out = block_; }
  bool HasPropertyBlock() const { return !block_.IsEmpty(); }
  const MaterialPropertyBlock& PropertyBlock() const { return block_; }

  void SetLocalToWorld(const Matrix4x4& matrix) { localToWorld_ = matrix; }
  const Matrix4x4& LocalToWorld() const { return localToWorld_; }

  // Draw order: lower sorting layer first, then lower order, then the
  // farther from the camera, then the order in which renderers were made.
  void SetSortingLayer(int value) { sortingLayer_ = value; }
  int SortingLayer() const { return sortingLayer_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  int SortingOrder() const { return sortingOrder_; }

  // Engine layer 0..31, matched against a camera's culling mask.
  void SetLayer(int layer) { layer_ = layer < 0 || layer > 31 ? 0 : layer; }
  int Layer() const { return layer_; }

  void SetEnabled(bool enabled) { enabled_ = enabled; }
  bool IsEnabled() const { return enabled_; }

private:
  std::shared_ptr<Mesh> mesh_;
  std::shared_ptr<Material> material_;
  MaterialPropertyBlock block_;
  Matrix4x4 localToWorld_ = Matrix4x4::Identity();
  int sortingLayer_ = 0;
  int sortingOrder_ = 0;
  int layer_ = 0;
  bool enabled_ = true;
};

}  // namespace Platform::Render
