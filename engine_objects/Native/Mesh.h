// The engine-backed mesh: owns one engine mesh, stores it as vertex, uv and
// triangle arrays, and builds the quad a drawn sheet is shown on from its
// crop quad.
#pragma once

#include <memory>

#include "engine_objects/Mesh.h"

namespace Platform::Render {
class Mesh;
}

namespace TambleEngine::DataType {
class Quad;
}

namespace TambleEngine::DataType::Native {

class Mesh : public DataType::Mesh {
public:
  using DataType::Mesh::Deserialize;
  using DataType::Mesh::Serialize;

  // Stored meshes larger than this are refused.
  static constexpr std::size_t kMaxVertices = 1 << 20;
  static constexpr std::size_t kMaxIndices = 3 * kMaxVertices;

  explicit Mesh(std::shared_ptr<Platform::Render::Mesh> mesh = nullptr);

  const std::shared_ptr<Platform::Render::Mesh>& GetMesh() const { return mesh; }

  // {"positions": [{"x","y","z"}], "uvs0": [{"x","y"}], "uvs1": [...],
  // "triangles": [indices of sub-mesh 0]}; {} without a mesh.
  Json Serialize(BinaryCollection& collection) override;
  // A token without "positions" (the form of a mesh object without mesh)
  // changes nothing. A malformed entry (indices outside the vertices, a
  // triangle list not in threes, sizes beyond the limits) is logged and
  // changes nothing; otherwise the new mesh replaces the held one, which is
  // destroyed.
  void Deserialize(const Json& token, BinaryCollection& collection) override;
  void Destroy() override { Clear(); }
  // Destroys the engine mesh and forgets it.
  void Clear() override;

  // The sheet's quad: the crop quad's corners as texture coordinates and
  // vertices centred on the origin with the photo's aspect ratio (width /
  // height); scaled so that the crop area spans one unit when asked. The
  // quad is split along its shorter diagonal. Null, with an error logged,
  // for a quad of fewer than four corners.
  static std::shared_ptr<Platform::Render::Mesh> GenerateMesh(const Quad& quad, float aspectRatio,
                                                              bool scaleToUnitQuad);

  std::string_view FullClassName() const override { return "TambleEngine.DataType.Native.Mesh"; }

private:
  std::shared_ptr<Platform::Render::Mesh> mesh;
};

}  // namespace TambleEngine::DataType::Native
