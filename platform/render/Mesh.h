// Vertex data (positions, colours, two uv channels) and one or more
// sub-meshes of indices, drawn as triangles or as lines. Uploaded to the
// GPU when drawn after a change; the CPU copy can be dropped once uploaded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/Vector.h"

namespace Platform::Render {

enum class MeshTopology { Triangles, Lines };

struct Bounds {
  Vector3 center;
  Vector3 size;
};

class Mesh {
public:
  Mesh() = default;
  ~Mesh();
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // The setters below throw std::logic_error once the mesh is no longer
  // readable. Channels whose length differs from the vertex count are not
  // drawn (colours read as white, uvs as zero).
  void SetVertices(std::vector<Vector3> vertices);
  const std::vector<Vector3>& Vertices() const { return vertices_; }
  void SetColors(std::vector<Color> colors);
  const std::vector<Color>& Colors() const { return colors_; }
  // Channel 0 or 1; another channel throws std::out_of_range.
  void SetUVs(int channel, std::vector<Vector2> uvs);
  const std::vector<Vector2>& UVs(int channel) const;

  // Indices of a sub-mesh (made when missing). Indices at or beyond the
  // vertex count, or a count that does not fit the topology, throw
  // std::invalid_argument and leave the mesh unchanged.
  void SetIndices(std::vector<std::uint32_t> indices, MeshTopology topology, int subMesh = 0);
  void SetTriangles(std::vector<std::uint32_t> triangles, int subMesh = 0) {
    SetIndices(std::move(triangles), MeshTopology::Triangles, subMesh);
  }
  const std::vector<std::uint32_t>& Indices(int subMesh = 0) const;
  MeshTopology Topology(int subMesh = 0) const;
  int SubMeshCount() const { return static_cast<int>(subMeshes_.size()); }

  // Everything removed (the mesh stays readable).
  void Clear();
  Bounds GetBounds() const { return bounds_; }
  void RecalculateBounds();

  bool IsReadable() const { return readable_; }
  // Uploads now; when asked, the CPU copy is dropped (bounds, index counts
  // and topologies stay known).
  void UploadMeshData(bool markNoLongerReadable);

  // Frees the GPU buffers and the data at once; a destroyed mesh draws
  // nothing until it is given new data.
  void Destroy();

  // Draws sub-mesh `subMesh` with the program bound (drawing code only).
  void DrawSubMesh(int subMesh);

private:
  struct SubMesh {
    std::vector<std::uint32_t> indices;
    MeshTopology topology = MeshTopology::Triangles;
    std::size_t count = 0;   // kept after the CPU copy is dropped
    std::size_t offset = 0;  // first index in the index buffer
  };
  void RequireReadable(const char* operation) const;
  void Upload();
  void DeleteBuffers();

  std::string name_;
  std::vector<Vector3> vertices_;
  std::vector<Color> colors_;
  std::vector<Vector2> uvs_[2];
  std::vector<SubMesh> subMeshes_;
  Bounds bounds_;
  bool readable_ = true;
  bool dirty_ = true;
  unsigned vertexArray_ = 0;
  unsigned vertexBuffer_ = 0;
  unsigned indexBuffer_ = 0;
  std::uint64_t generation_ = 0;
};

}  // namespace Platform::Render
