// The vertices a graphic draws, in its local coordinates: filled by the
// graphic, then moved to screen space and batched by the UI renderer.
#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Rect.h"
#include "platform/ui/Vector.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Platform::UI {

struct UIVertex {
  Vector2 position;
  Color color;
  Vector2 uv;
};

class MeshBuilder {
public:
  void Clear() {
    vertices_.clear();
    indices_.clear();
  }
  int VertexCount() const { return static_cast<int>(vertices_.size()); }
  bool IsEmpty() const { return indices_.empty(); }

  // Returns the new vertex's index.
  int AddVertex(Vector2 position, Color color, Vector2 uv) {
    vertices_.push_back({position, color, uv});
    return static_cast<int>(vertices_.size()) - 1;
  }
  void AddTriangle(int a, int b, int c) {
    indices_.push_back(static_cast<std::uint32_t>(a));
    indices_.push_back(static_cast<std::uint32_t>(b));
    indices_.push_back(static_cast<std::uint32_t>(c));
  }
  // An axis-aligned quad: `area` in local coordinates, `uv` in texture coordinates.
  void AddQuad(const Rect& area, const Rect& uv, Color color) {
    AddQuad({Vector2{area.x, area.y}, Vector2{area.x, area.y + area.height},
             Vector2{area.x + area.width, area.y + area.height}, Vector2{area.x + area.width, area.y}},
            {Vector2{uv.x, uv.y}, Vector2{uv.x, uv.y + uv.height}, Vector2{uv.x + uv.width, uv.y + uv.height},
             Vector2{uv.x + uv.width, uv.y}},
            color);
  }
  // Corners bottom-left, top-left, top-right, bottom-right.
  void AddQuad(const std::array<Vector2, 4>& corners, const std::array<Vector2, 4>& uvs, Color color) {
    const int first = VertexCount();
    for (int i = 0; i < 4; ++i) AddVertex(corners[i], color, uvs[i]);
    AddTriangle(first, first + 1, first + 2);
    AddTriangle(first + 2, first + 3, first);
  }

  const std::vector<UIVertex>& Vertices() const { return vertices_; }
  std::vector<UIVertex>& MutableVertices() { return vertices_; }
  const std::vector<std::uint32_t>& Indices() const { return indices_; }

private:
  std::vector<UIVertex> vertices_;
  std::vector<std::uint32_t> indices_;
};

}  // namespace Platform::UI
