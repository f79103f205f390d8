/*
 * Turns closed outlines into a flat triangle band of a given width. CreateLineMesh walks the
 * corners of an outline, AddCorner appends two vertex pairs for each bend, and consecutive pairs
 * are then joined into quads. Within a pair the even vertex lies on one side of the line and the
 * odd one on the other, a rule on which both the indices and the texture coordinates rest.
 */
#include "play_screen/ShadowMaker/LineMeshMaker.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Mesh.h"

namespace ShadowMaker {
namespace {

using Vector2 = LightReceiver::LineMeshMaker::Vector2;
using Platform::Engine::Cross;
using Platform::Engine::Dot;

// A zero vector stays zero instead of dividing by zero.
Vector2 Normalized(Vector2 v) {
  const float length = v.Length();
  return length > 0 ? v * (1 / length) : Vector2{};
}

// Counter-clockwise positive; a half turn counts as positive.
bool SignedAnglePositive(Vector2 from, Vector2 to) {
  const float cross = Cross(from, to);
  return cross > 0 || (cross == 0 && Dot(from, to) < 0);
}

}  // namespace

bool LightReceiver::LineMeshMaker::GetIntersectionPointCoordinates(Vector2 originA, Vector2 directionA, Vector2 originB,
                                                                   Vector2 directionB, Vector2& intersection) {
  const float cross = directionA.y * directionB.x - directionA.x * directionB.y;
  // For unit directions this is the sine of the angle between them, so lines within about 0.6
  // degrees of parallel are refused. The negated comparison also catches NaN.
  if (!(std::abs(cross) >= 0.01f)) {
    intersection = {0, 0};
    return false;
  }
  const float t = ((originA.x - originB.x) * directionA.y - (originA.y - originB.y) * directionA.x) / cross;
  intersection = originB + directionB * t;
  return true;
}

// Appends four vertices for the bend at b, or none and false when there is no usable bend.
bool LightReceiver::LineMeshMaker::AddCorner(Vector2 a, Vector2 b, Vector2 c, float width, Data& data) {
  const float u = width * 0.5f;
  const float lengthA = (b - a).Length();
  const float lengthC = (b - c).Length();
  // A repeated point has no direction: skipped like a straight corner.
  if (!(lengthA > 0) || !(lengthC > 0)) return false;
  const Vector2 dA = (b - a) * (1 / lengthA);
  const Vector2 dC = (b - c) * (1 / lengthC);
  // Both directions point towards b, so a straight line gives -1. Bends of less than about 3.6
  // degrees are dropped, and the neighbouring corners then join directly.
  if (Dot(dA, dC) < -0.998f) return false;
  const Vector2 nA = Rotate90(dA) * u;
  const Vector2 nC = Rotate90(dC) * u;
  const bool rightTurn = SignedAnglePositive(c - a, dA);
  const float side = rightTurn ? 1.0f : -1.0f;

  const Vector2 innerOriginA = a - nA * side, innerOriginC = c + nC * side;
  const Vector2 outerOriginA = a + nA * side, outerOriginC = c - nC * side;
  Vector2 x1, x2, x3, x4;
  if (!GetIntersectionPointCoordinates(innerOriginA, dA, innerOriginC, dC, x1)) return false;
  if (!GetIntersectionPointCoordinates(outerOriginA, dA, outerOriginC, dC, x2)) return false;
  // Cuts the outer tip at half the width from b. For (0,0), (10,0), (10,10) and width 2 the inner
  // point is (9,1), and the tip (11,-1) gives way to about (10.41,-1) and (11,-0.41).
  const Vector2 bevel = Normalized(dA + dC);
  const Vector2 cutOrigin = b + bevel * u;
  const Vector2 cutDirection{-bevel.y, bevel.x};
  if (!GetIntersectionPointCoordinates(outerOriginA, dA, cutOrigin, cutDirection, x3)) return false;
  if (!GetIntersectionPointCoordinates(outerOriginC, dC, cutOrigin, cutDirection, x4)) return false;

  const float h = std::min(lengthA, lengthC);
  // In a sharp bend the inner point runs far back along the line; it is pulled in to at most u + h
  // from x3. With width 2 and a shorter side of 10 that is 11.
  if (h > 2 * width && (x3 - x1).Length() > u + h) x1 = x3 - Normalized(x3 - x1) * (u + h);

  // The inner side changes with the turn, so the order is swapped to keep even and odd vertices on
  // their own sides; otherwise the band would twist.
  if (rightTurn) {
    data.vertices.insert(data.vertices.end(), {x3, x1, x4, x1});
  } else {
    data.vertices.insert(data.vertices.end(), {x1, x3, x1, x4});
  }
  return true;
}

std::unique_ptr<Platform::Render::Mesh> LightReceiver::LineMeshMaker::CreateLineMesh(const Outlines& outlines, float z,
                                                                                     float width) {
  Data data;
  for (const auto& outline : outlines) {
    const std::size_t n = outline.size();
    const auto first = static_cast<std::uint32_t>(data.vertices.size());
    // Visits n corners, the wrapped ones included; an empty outline never reaches the modulo.
    for (std::size_t k = 0; k < n; ++k) AddCorner(outline[k], outline[(k + 1) % n], outline[(k + 2) % n], width, data);
    if (data.vertices.size() == first) continue;
    // Repeats the first pair at the end so that the last quad closes the ring. A square has 16 + 2
    // vertices, hence 8 quads and 48 indices.
    data.vertices.push_back(data.vertices[first]);
    data.vertices.push_back(data.vertices[first + 1]);
    const auto end = static_cast<std::uint32_t>(data.vertices.size());
    for (std::uint32_t o = first; o + 2 < end; o += 2) {
      data.indices.insert(data.indices.end(), {o, o + 3, o + 1, o, o + 2, o + 3});
    }
  }

  std::vector<Platform::Render::Vector3> vertices;
  std::vector<Vector2> uvs;
  vertices.reserve(data.vertices.size());
  uvs.reserve(data.vertices.size());
  for (std::size_t i = 0; i < data.vertices.size(); ++i) {
    vertices.push_back({data.vertices[i].x, data.vertices[i].y, z});
    // The coordinate runs from 0 on one edge of the band to 1 on the other, so a shader can tell
    // how far across it is.
    uvs.push_back(i % 2 == 0 ? Vector2{0, 0} : Vector2{1, 1});
  }
  auto mesh = std::make_unique<Platform::Render::Mesh>();
  mesh->SetName(meshName);
  mesh->SetVertices(std::move(vertices));
  mesh->SetTriangles(std::move(data.indices));
  mesh->SetUVs(0, std::move(uvs));
  mesh->RecalculateBounds();
  return mesh;
}

}  // namespace ShadowMaker
