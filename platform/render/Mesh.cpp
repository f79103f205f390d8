/*
 * Keeps mesh data on the CPU and draws it from GL buffers built out of it. Setters change the CPU
 * copy and set dirty_; Upload packs it into one vertex and one index buffer, either from
 * UploadMeshData or on the next DrawSubMesh. generation_ ties the GL names to the context that
 * made them, so that a readable mesh can be rebuilt in a new one. Vertices must be set before the
 * indices that refer to them.
 */
#include "platform/render/Mesh.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/render/GraphicsContext.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/internal/ContextState.h"

namespace Platform::Render {
namespace {

// Interleaved vertex: position 3, colour 4, uv0 2, uv1 2 floats.
constexpr int kFloatsPerVertex = 11;

const std::vector<std::uint32_t> kNoIndices;

}  // namespace

Mesh::~Mesh() { DeleteBuffers(); }

// Names from a context that is gone may belong to other objects in a new one, so they are only
// forgotten, not deleted. Zeroing them also lets the destructor run after Destroy without deleting
// twice.
void Mesh::DeleteBuffers() {
  if (GraphicsContext::IsLive(generation_)) {
    if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
    if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
    if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
  }
  vertexArray_ = vertexBuffer_ = indexBuffer_ = 0;
}

void Mesh::RequireReadable(const char* operation) const {
  if (!readable_) {
    throw std::logic_error(std::string("Platform.Render.Mesh.") + operation + ": mesh '" + name_ +
                           "' is not readable.");
  }
}

void Mesh::SetVertices(std::vector<Vector3> vertices) {
  RequireReadable("SetVertices");
  vertices_ = std::move(vertices);
  RecalculateBounds();
  dirty_ = true;
}

void Mesh::SetColors(std::vector<Color> colors) {
  RequireReadable("SetColors");
  colors_ = std::move(colors);
  dirty_ = true;
}

void Mesh::SetUVs(int channel, std::vector<Vector2> uvs) {
  RequireReadable("SetUVs");
  if (channel < 0 || channel > 1) throw std::out_of_range("Platform.Render.Mesh.SetUVs: channel must be 0 or 1.");
  uvs_[channel] = std::move(uvs);
  dirty_ = true;
}

const std::vector<Vector2>& Mesh::UVs(int channel) const {
  if (channel < 0 || channel > 1) throw std::out_of_range("Platform.Render.Mesh.UVs: channel must be 0 or 1.");
  return uvs_[channel];
}

void Mesh::SetIndices(std::vector<std::uint32_t> indices, MeshTopology topology, int subMesh) {
  RequireReadable("SetIndices");
  if (subMesh < 0) throw std::invalid_argument("Platform.Render.Mesh.SetIndices: negative sub-mesh.");
  const std::size_t group = topology == MeshTopology::Triangles ? 3 : 2;
  if (indices.size() % group != 0) {
    throw std::invalid_argument("Platform.Render.Mesh.SetIndices: index count " + std::to_string(indices.size()) +
                                " is not a multiple of " + std::to_string(group) + ".");
  }
  // Checked against the current vertices: four of them allow indices 0 to 3. The checks come
  // before any change, so a failed one leaves the mesh as it was.
  for (const std::uint32_t index : indices) {
    if (index >= vertices_.size()) {
      throw std::invalid_argument("Platform.Render.Mesh.SetIndices: index " + std::to_string(index) +
                                  " is out of bounds (" + std::to_string(vertices_.size()) + " vertices).");
    }
  }
  // Skipped numbers are created too: setting sub-mesh 2 on an empty mesh also makes 0 and 1.
  if (static_cast<std::size_t>(subMesh) >= subMeshes_.size()) subMeshes_.resize(subMesh + 1);
  SubMesh& target = subMeshes_[subMesh];
  target.indices = std::move(indices);
  target.topology = topology;
  target.count = target.indices.size();
  dirty_ = true;
}

const std::vector<std::uint32_t>& Mesh::Indices(int subMesh) const {
  if (subMesh < 0 || subMesh >= SubMeshCount()) return kNoIndices;
  return subMeshes_[subMesh].indices;
}

MeshTopology Mesh::Topology(int subMesh) const {
  if (subMesh < 0 || subMesh >= SubMeshCount()) return MeshTopology::Triangles;
  return subMeshes_[subMesh].topology;
}

// Makes the mesh readable again, so one given up by UploadMeshData can be refilled. The GL buffers
// stay for the next Upload to reuse; Destroy deletes them first.
void Mesh::Clear() {
  readable_ = true;
  vertices_.clear();
  colors_.clear();
  uvs_[0].clear();
  uvs_[1].clear();
  subMeshes_.clear();
  bounds_ = {};
  dirty_ = true;
}

void Mesh::Destroy() {
  DeleteBuffers();
  Clear();
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = {};
    return;
  }
  Vector3 low = vertices_.front();
  Vector3 high = low;
  for (const Vector3& v : vertices_) {
    low = {std::min(low.x, v.x), std::min(low.y, v.y), std::min(low.z, v.z)};
    high = {std::max(high.x, v.x), std::max(high.y, v.y), std::max(high.z, v.z)};
  }
  // Centre and full size: corners (0, 0, 0) and (4, 2, 0) give (2, 1, 0) and (4, 2, 0).
  bounds_ = {(low + high) * 0.5f, high - low};
}

// The upload must come before the CPU data is dropped. Counts, offsets, topology and bounds stay,
// so the mesh can still be drawn, but only while its context lives, as nothing is left to upload
// from.
void Mesh::UploadMeshData(bool markNoLongerReadable) {
  if (readable_ && (dirty_ || !GraphicsContext::IsLive(generation_))) Upload();
  if (markNoLongerReadable) {
    readable_ = false;
    vertices_ = {};
    colors_ = {};
    uvs_[0] = {};
    uvs_[1] = {};
    for (SubMesh& sub : subMeshes_) sub.indices = {};
  }
}

void Mesh::Upload() {
  if (!GraphicsContext::IsLive(generation_)) {
    vertexArray_ = vertexBuffer_ = indexBuffer_ = 0;
    generation_ = GraphicsContext::Current() ? GraphicsContext::Current()->Generation() : 0;
  }
  if (!vertexArray_) {
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
  }
  const std::size_t n = vertices_.size();
  // A stream is used only with exactly one entry per vertex: with 4 vertices and 3 colours, all
  // four become white. Unused uvs become (0, 0).
  const bool hasColors = colors_.size() == n;
  const bool hasUv0 = uvs_[0].size() == n;
  const bool hasUv1 = uvs_[1].size() == n;
  std::vector<float> data(n * kFloatsPerVertex);
  for (std::size_t i = 0; i < n; ++i) {
    float* v = &data[i * kFloatsPerVertex];
    v[0] = vertices_[i].x, v[1] = vertices_[i].y, v[2] = vertices_[i].z;
    const Color c = hasColors ? colors_[i] : Color::White();
    v[3] = c.r, v[4] = c.g, v[5] = c.b, v[6] = c.a;
    const Vector2 a = hasUv0 ? uvs_[0][i] : Vector2{};
    const Vector2 b = hasUv1 ? uvs_[1][i] : Vector2{};
    v[7] = a.x, v[8] = a.y, v[9] = b.x, v[10] = b.y;
  }
  // Vertices replaced by fewer after the indices were set: such a sub-mesh
  // is not drawn rather than read past the vertex buffer.
  std::vector<std::uint32_t> indices;
  // Sub-meshes lie one after another in the index buffer: 6 and 3 indices get offsets 0 and 6. One
  // that is left out keeps its CPU indices, so it returns once an upload has enough vertices.
  for (SubMesh& sub : subMeshes_) {
    sub.offset = indices.size();
    const bool inRange = std::all_of(sub.indices.begin(), sub.indices.end(), [n](std::uint32_t i) { return i < n; });
    sub.count = inRange ? sub.indices.size() : 0;
    if (inRange) indices.insert(indices.end(), sub.indices.begin(), sub.indices.end());
  }

  // Bound first because the vertex array records the index buffer and the attribute layout set
  // below.
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_DYNAMIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
               indices.data(), GL_DYNAMIC_DRAW);
  // 11 floats make a stride of 44 bytes, with the attributes at bytes 0, 12, 28 and 36.
  const GLsizei stride = kFloatsPerVertex * sizeof(float);
  const int sizes[] = {3, 4, 2, 2};
  std::size_t offset = 0;
  for (GLuint location = 0; location < 4; ++location) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, sizes[location], GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset * sizeof(float)));
    offset += sizes[location];
  }
  // Unbound so that a later index buffer binding elsewhere does not end up in this vertex array.
  glBindVertexArray(0);
  dirty_ = false;
}

void Mesh::DrawSubMesh(int subMesh) {
  // A readable mesh is uploaded again into a context that replaced the one
  // it was uploaded to.
  if (readable_ && (dirty_ || !GraphicsContext::IsLive(generation_))) Upload();
  // Tested after the upload, which may just have created the vertex array. A mesh that is no
  // longer readable and whose context is gone stops here.
  if (subMesh < 0 || subMesh >= SubMeshCount() || !vertexArray_ || !GraphicsContext::IsLive(generation_)) return;
  const SubMesh& sub = subMeshes_[subMesh];
  if (sub.count == 0) return;
  NoteTargetChanged(CurrentState());
  glBindVertexArray(vertexArray_);
  // sub.offset counts indices but GL wants bytes: 6 becomes 24.
  glDrawElements(sub.topology == MeshTopology::Triangles ? GL_TRIANGLES : GL_LINES, static_cast<GLsizei>(sub.count),
                 GL_UNSIGNED_INT, reinterpret_cast<const void*>(sub.offset * sizeof(std::uint32_t)));
  glBindVertexArray(0);
}

}  // namespace Platform::Render
