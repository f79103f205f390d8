/*
 * Stores an engine mesh as JSON, reads it back with checks, and builds the four-cornered mesh for
 * a crop quad. Reading turns each array into a local list, checks the triangle indices against the
 * number of positions, and only then replaces the held mesh. GenerateMesh is independent of the
 * held mesh: it returns a new one and leaves it to the caller.
 */
#include "engine_objects/Native/Mesh.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine_objects/Quad.h"
#include "engine_objects/VectorJson.h"
#include "foundation/Debug.h"
#include "platform/render/Mesh.h"

namespace TambleEngine::DataType::Native {
namespace {

using Platform::Render::Vector2;
using Platform::Render::Vector3;

// These overloads let the two templates below serve both vector types; the size of the returned
// array also tells TokenToPoints at compile time how many components to read.
constexpr std::array<float, 3> Components(Vector3 p) { return {p.x, p.y, p.z}; }
constexpr std::array<float, 2> Components(Vector2 p) { return {p.x, p.y}; }
void FromComponents(Vector3& p, const std::array<float, 3>& c) { p = {c[0], c[1], c[2]}; }
void FromComponents(Vector2& p, const std::array<float, 2>& c) { p = {c[0], c[1]}; }

template <class Point>
Json PointsToToken(const std::vector<Point>& points) {
  Json array = Json::array();
  for (const Point& p : points) array.push_back(VectorJson::Write(Components(p)));
  return array;
}

// An absent array counts as empty. The empty value is static because a reference to it is
// returned. The length is checked here, before the callers allocate room for the elements.
const Json& RequireArray(const Json& token, const char* key, std::size_t limit) {
  const Json* member = Utility::JUtility::OptionalArray(token, key);
  if (member == nullptr) {
    static const Json empty = Json::array();
    return empty;
  }
  if (member->size() > limit) throw std::invalid_argument(std::string("\"") + key + "\" is too long");
  return *member;
}

template <class Point>
std::vector<Point> TokenToPoints(const Json& token, const char* key) {
  const Json& array = RequireArray(token, key, Mesh::kMaxVertices);
  std::vector<Point> points(array.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    FromComponents(points[i], VectorJson::Read<Components(Point{}).size()>(array[i]));
  }
  return points;
}

std::vector<std::uint32_t> TokenToTriangles(const Json& token, std::size_t vertexCount) {
  const Json& array = RequireArray(token, "triangles", Mesh::kMaxIndices);
  if (array.size() % 3 != 0) throw std::invalid_argument("the triangle list is not in threes");
  std::vector<std::uint32_t> triangles;
  triangles.reserve(array.size());
  for (const Json& element : array) {
    if (!element.is_number_integer()) throw std::invalid_argument("a triangle index is not an integer");
    const std::int64_t index = element.get<std::int64_t>();
    // The sign is tested first, so the cast to unsigned cannot turn a negative index into a large
    // one. With 4 vertices the indices 0 to 3 pass.
    if (index < 0 || static_cast<std::uint64_t>(index) >= vertexCount) {
      throw std::invalid_argument("triangle index " + std::to_string(index) + " is outside the " +
                                  std::to_string(vertexCount) + " vertices");
    }
    triangles.push_back(static_cast<std::uint32_t>(index));
  }
  return triangles;
}

}  // namespace

Mesh::Mesh(std::shared_ptr<Platform::Render::Mesh> initialMesh) : mesh(std::move(initialMesh)) {}

Json Mesh::Serialize(BinaryCollection&) {
  Json object = Json::object();
  if (!mesh) return object;
  object["positions"] = PointsToToken(mesh->Vertices());
  object["uvs0"] = PointsToToken(mesh->UVs(0));
  object["uvs1"] = PointsToToken(mesh->UVs(1));
  object["triangles"] = mesh->SubMeshCount() > 0 ? Utility::JUtility::ArrayToToken(mesh->Indices(0)) : Json::array();
  return object;
}

// A stored mesh that cannot be read throws: a level read without its
// sheet's mesh would lose it when saved again.
void Mesh::Deserialize(const Json& token, BinaryCollection&) {
  if (!token.is_object()) {
    throw Json::type_error::create(302, std::string("type must be object, but is ") + token.type_name(), &token);
  }
  // Leaves before Clear, so the held mesh survives a token without positions.
  if (Utility::JUtility::OptionalArray(token, "positions") == nullptr) return;
  auto positions = TokenToPoints<Vector3>(token, "positions");
  auto uvs0 = TokenToPoints<Vector2>(token, "uvs0");
  auto uvs1 = TokenToPoints<Vector2>(token, "uvs1");
  auto triangles = TokenToTriangles(token, positions.size());
  auto read = std::make_shared<Platform::Render::Mesh>();
  read->SetVertices(std::move(positions));
  read->SetUVs(0, std::move(uvs0));
  read->SetUVs(1, std::move(uvs1));
  read->SetTriangles(std::move(triangles));
  // Everything that can be refused has been parsed by now, so a throw above leaves the held mesh
  // untouched.
  Clear();
  mesh = std::move(read);
}

// Destroys the engine mesh even if others still share the pointer from GetMesh; they are left
// holding a destroyed mesh.
void Mesh::Clear() {
  if (mesh) mesh->Destroy();
  mesh.reset();
}

std::shared_ptr<Platform::Render::Mesh> Mesh::GenerateMesh(const Quad& quad, float aspectRatio,
                                                           bool scaleToUnitQuad) {
  if (quad.CornerCount() < 4) {
    Debug::LogError("TambleEngine.DataType.Native.Mesh.GenerateMesh: The crop quad has " +
                    std::to_string(quad.CornerCount()) + " corners, four are needed.");
    return nullptr;
  }
  // The longer side of the photo spans one unit. A ratio of 2 gives width 1 and height 0.5, a
  // ratio of 0.5 gives width 0.5 and height 1.
  const float widthFactor = std::min(aspectRatio, 1.0f);
  const float heightDivisor = std::max(aspectRatio, 1.0f);
  float scale = 1;
  float pivotX = 0, pivotY = 0;
  if (scaleToUnitQuad) {
    std::unique_ptr<DataType::Vector2> min, max;
    quad.GetRect(min, max);
    const auto pivot = quad.GetPivot();
    pivotX = pivot->X();
    pivotY = pivot->Y();
    // The crop area is measured in the same proportions as the vertices, and its larger side
    // decides the scale. A crop 0.5 wide and 0.25 high at ratio 2 gives w 0.5 and h 0.125, hence a
    // scale of 2.
    const float w = (max->X() - min->X()) * widthFactor;
    const float h = (max->Y() - min->Y()) / heightDivisor;
    scale = 1 / (w > h ? w : h);
  }
  std::vector<Vector3> vertices(4);
  std::vector<Vector2> uvs(4);
  for (int i = 0; i < 4; ++i) {
    const DataType::Vector2& p = *quad.GetPoint(i);
    // Texture coordinates take the corner as it is, before centring and scaling, so they keep
    // pointing at the same place in the photo.
    uvs[i] = {p.X(), p.Y()};
    float x = p.X() - 0.5f, y = p.Y() - 0.5f;
    if (scaleToUnitQuad) {
      x = (x - pivotX) * scale;
      y = (y - pivotY) * scale;
    }
    vertices[i] = {x * widthFactor, y / heightDivisor, 0};
  }
  auto distanceSqr = [&](int a, int b) {
    const Vector3 d = vertices[a] - vertices[b];
    return d.x * d.x + d.y * d.y + d.z * d.z;
  };
  auto mesh = std::make_shared<Platform::Render::Mesh>();
  mesh->SetVertices(vertices);
  mesh->SetUVs(0, uvs);
  // Both triangles share the chosen diagonal, 0-2 or 1-3, and both splits run round the corners in
  // the same direction, so the facing does not depend on the choice. Equal diagonals use 1-3.
  if (distanceSqr(0, 2) < distanceSqr(1, 3)) {
    mesh->SetTriangles({0, 2, 3, 2, 0, 1});
  } else {
    mesh->SetTriangles({1, 3, 0, 3, 1, 2});
  }
  return mesh;
}

}  // namespace TambleEngine::DataType::Native
