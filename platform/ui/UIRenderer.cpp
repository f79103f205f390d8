#include "platform/ui/UIRenderer.h"

#include "platform/engine/Log.h"
#include "platform/render/Graphics.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Screen.h"
#include "platform/ui/internal/CanvasWalk.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Platform::UI {
namespace {

// One draw call. Each has a mesh of its own: a software rasteriser handles
// the whole vertex buffer of every call, so one shared buffer costs more.
struct Batch {
  std::shared_ptr<Render::Texture> texture;
  std::optional<Render::RectInt> scissor;
  std::vector<Render::Vector3> positions;
  std::vector<Render::Color> colors;
  std::vector<Render::Vector2> uvs;
  std::vector<std::uint32_t> indices;
  std::vector<Rect> areas;  // screen boxes of its graphics
};

// One graphic's geometry, in screen space, before it joins a batch.
struct Piece {
  std::shared_ptr<Render::Texture> texture;
  std::optional<Render::RectInt> scissor;
  Rect area;                  // what batching checks overlaps with
  Rect extent;                // the box of its vertices: all it can touch
  std::optional<Rect> hides;  // drawn opaque over all of this box
  std::size_t firstVertex = 0;
  std::size_t firstIndex = 0;
  std::size_t indexCount = 0;
};

// How far back a graphic looks for a batch to join.
constexpr int kBatchLookBack = 64;

// What one drawn batch sampled, to tell whether drawing it again would
// change the picture.
struct DrawnBatch {
  std::shared_ptr<Render::Texture> texture;
  std::uint64_t revision = 0;
  std::optional<Render::RectInt> scissor;
};

struct Frame {
  std::uint64_t generation = 0;
  std::string shaderName = UIRenderer::kDefaultShaderName;
  std::shared_ptr<Render::Material> material;
  // Batch i's geometry as last drawn: not uploaded again while unchanged.
  std::vector<std::shared_ptr<Render::Mesh>> meshes;
  std::vector<Batch> batches;
  std::vector<Piece> pieces;
  std::vector<Render::Vector3> positions;  // the pieces' vertices, side by side
  std::vector<Render::Color> colors;
  std::vector<Render::Vector2> uvs;
  std::vector<std::uint32_t> indices;  // each piece's from its own first vertex
  bool collected = false;              // batches made by ScreenIsCurrent, not drawn yet
  int vertices = 0;
  MeshBuilder builder;
  UIRenderStats stats;
  bool reportedShader = false;
  // The last frame drawn on the screen, and the screen's revision after it.
  std::vector<DrawnBatch> drawn;
  std::optional<std::uint64_t> screenRevision;
  float drawnWidth = 0;
  float drawnHeight = 0;
};

Frame& State() {
  static Frame frame;
  return frame;
}

void Prepare(Frame& frame, const Render::GraphicsContext& context) {
  if (frame.material && frame.generation == context.Generation()) return;
  frame.generation = context.Generation();
  frame.material = std::make_shared<Render::Material>(Render::Shader::Find(frame.shaderName));
  frame.material->SetName(frame.shaderName);
  frame.meshes.clear();
  frame.drawn.clear();
  frame.screenRevision.reset();
}

bool SameGeometry(const Render::Mesh& mesh, const Batch& batch) {
  return mesh.Vertices() == batch.positions && mesh.Colors() == batch.colors && mesh.UVs(0) == batch.uvs &&
         mesh.Indices(0) == batch.indices;
}

// Textures made in code (sprites) are uploaded to the context that draws them.
void Upload(Render::Texture& texture) {
  auto* pixels = dynamic_cast<Render::Texture2D*>(&texture);
  if (pixels && pixels->IsReadable() && !pixels->OwnsLiveHandle()) pixels->Apply(false, false);
}

std::optional<Render::RectInt> Scissor(const std::optional<Rect>& clip) {
  if (!clip) return std::nullopt;
  const int x0 = static_cast<int>(std::floor(clip->x));
  const int y0 = static_cast<int>(std::floor(clip->y));
  const int x1 = static_cast<int>(std::ceil(clip->x + clip->width));
  const int y1 = static_cast<int>(std::ceil(clip->y + clip->height));
  return Render::RectInt{x0, y0, x1 - x0, y1 - y0};
}

// The batch a graphic joins: the latest with its texture and clip, as long
// as nothing drawn after that batch overlaps the graphic (it would draw on
// top of the graphic instead of under it); otherwise a new one.
Batch& BatchFor(Frame& frame, const std::shared_ptr<Render::Texture>& texture,
                const std::optional<Render::RectInt>& scissor, const Rect& area) {
  const int last = static_cast<int>(frame.batches.size()) - 1;
  for (int i = last; i >= 0 && last - i < kBatchLookBack; --i) {
    Batch& candidate = frame.batches[static_cast<std::size_t>(i)];
    if (candidate.texture == texture && candidate.scissor == scissor) {
      candidate.areas.push_back(area);
      return candidate;
    }
    const bool covered = std::any_of(candidate.areas.begin(), candidate.areas.end(),
                                     [&](const Rect& other) { return other.Overlaps(area); });
    if (covered) break;
  }
  frame.batches.push_back({texture, scissor, {}, {}, {}, {}, {area}});
  return frame.batches.back();
}

// A texture whose every pixel is opaque: the plain ones, small pixel
// textures made in code.
bool Opaque(const Render::Texture& texture) {
  // The renderer's own plain textures keep no pixels but are opaque white and black.
  if (&texture == Render::Texture2D::White().get() || &texture == Render::Texture2D::Black().get()) return true;
  const auto* pixels = dynamic_cast<const Render::Texture2D*>(&texture);
  if (!pixels || !pixels->IsReadable() || pixels->Width() * pixels->Height() > 16) return false;
  const auto all = pixels->GetPixels32();
  return std::all_of(all.begin(), all.end(), [](const Render::Color32& c) { return c.a == 255; });
}

// The screen box a piece paints over completely, with nothing of what was
// under it left: one opaque, unclipped, axis-aligned quad whose two
// triangles meet on its diagonal, with edges on pixel borders (so that no
// pixel centre lies on them). Drawn with alpha blending, such a quad's
// pixels are its own whatever was there.
std::optional<Rect> Hides(const Frame& frame, const Piece& piece) {
  if (piece.scissor || piece.indexCount != 6) return std::nullopt;
  if (frame.positions.size() - piece.firstVertex != 4) return std::nullopt;
  const Render::Vector3* corner = &frame.positions[piece.firstVertex];
  const Render::Color* color = &frame.colors[piece.firstVertex];
  const Rect& box = piece.extent;
  for (int i = 0; i < 4; ++i) {
    if (color[i].a != 1.0f) return std::nullopt;
    if ((corner[i].x != box.x && corner[i].x != box.x + box.width) ||
        (corner[i].y != box.y && corner[i].y != box.y + box.height))
      return std::nullopt;
  }
  if (box.width <= 0 || box.height <= 0) return std::nullopt;
  for (const float edge : {box.x, box.y, box.x + box.width, box.y + box.height}) {
    if (edge != std::floor(edge)) return std::nullopt;
  }
  const std::uint32_t* index = &frame.indices[piece.firstIndex];
  int corners = 0, shared = 0;
  for (int i = 0; i < 4; ++i) {
    const auto in = [&](int from) { return std::count(index + from, index + from + 3, static_cast<std::uint32_t>(i)); };
    if (in(0) > 1 || in(3) > 1) return std::nullopt;  // a degenerate triangle
    if (in(0) + in(3) > 0) ++corners;
    if (in(0) + in(3) == 2) ++shared;
  }
  if (corners != 4 || shared != 2) return std::nullopt;
  // The two shared corners must be opposite ones: a diagonal, not a side.
  int a = -1, b = -1;
  for (int i = 0; i < 4; ++i) {
    const bool both = std::count(index, index + 3, static_cast<std::uint32_t>(i)) &&
                      std::count(index + 3, index + 6, static_cast<std::uint32_t>(i));
    if (both) (a < 0 ? a : b) = i;
  }
  if (corner[a].x == corner[b].x || corner[a].y == corner[b].y) return std::nullopt;
  if (!Opaque(*piece.texture)) return std::nullopt;
  return box;
}

bool Inside(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

void Emit(Frame& frame, const internal::GraphicVisit& visit, float scale, const Rect& screen) {
  const Graphic& graphic = *visit.graphic;
  const Color tint = graphic.Tint();
  const float alpha = visit.alpha * tint.a;
  if (alpha <= 0.0f || graphic.GetColor().a <= 0.0f) return;
  const RectPlacement& placement = *visit.placement;
  const Rect local = placement.LocalRect();
  const Rect bounds = placement.world.Bounds(local);
  const std::optional<Rect>& clip = *visit.clip;
  if (!bounds.Overlaps(screen) || (clip && !bounds.Overlaps(*clip))) return;

  frame.builder.Clear();
  graphic.PopulateMesh(frame.builder, {local, placement.world, scale});
  if (frame.builder.IsEmpty()) return;
  std::shared_ptr<Render::Texture> texture = graphic.MainTexture();
  if (!texture || texture->IsDestroyed()) texture = Render::Texture2D::White();
  Upload(*texture);

  Piece piece{texture,
              Scissor(clip),
              clip ? clip->Intersect(bounds).value_or(bounds) : bounds,
              {},
              {},
              frame.positions.size(),
              frame.indices.size(),
              frame.builder.Indices().size()};
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool first = true;
  for (const UIVertex& vertex : frame.builder.Vertices()) {
    const Vector2 p = placement.world.Apply(vertex.position);
    frame.positions.push_back({p.x, p.y, 0});
    frame.colors.push_back(
        {vertex.color.r * tint.r, vertex.color.g * tint.g, vertex.color.b * tint.b, vertex.color.a * alpha});
    frame.uvs.push_back({vertex.uv.x, vertex.uv.y});
    x0 = first ? p.x : std::min(x0, p.x), x1 = first ? p.x : std::max(x1, p.x);
    y0 = first ? p.y : std::min(y0, p.y), y1 = first ? p.y : std::max(y1, p.y);
    first = false;
  }
  frame.indices.insert(frame.indices.end(), frame.builder.Indices().begin(), frame.builder.Indices().end());
  piece.extent = {x0, y0, x1 - x0, y1 - y0};
  piece.hides = Hides(frame, piece);
  frame.pieces.push_back(std::move(piece));
}

// How many of the latest opaque boxes a piece is checked against.
constexpr std::size_t kHidingBoxes = 8;

// Batches the pieces in order, leaving out those a later opaque quad paints
// over completely: the picture is the same without them.
void BatchPieces(Frame& frame, bool mayHide) {
  std::vector<bool> hidden(frame.pieces.size(), false);
  if (mayHide) {
    std::vector<Rect> boxes;
    for (std::size_t i = frame.pieces.size(); i-- > 0;) {
      const Piece& piece = frame.pieces[i];
      hidden[i] = std::any_of(boxes.begin(), boxes.end(), [&](const Rect& box) { return Inside(piece.extent, box); });
      if (!hidden[i] && piece.hides && boxes.size() < kHidingBoxes) boxes.push_back(*piece.hides);
    }
  }
  for (std::size_t i = 0; i < frame.pieces.size(); ++i) {
    if (hidden[i]) continue;
    const Piece& piece = frame.pieces[i];
    Batch& batch = BatchFor(frame, piece.texture, piece.scissor, piece.area);
    const auto base = static_cast<std::uint32_t>(batch.positions.size());
    const std::size_t end = i + 1 < frame.pieces.size() ? frame.pieces[i + 1].firstVertex : frame.positions.size();
    batch.positions.insert(batch.positions.end(), frame.positions.begin() + piece.firstVertex,
                           frame.positions.begin() + end);
    batch.colors.insert(batch.colors.end(), frame.colors.begin() + piece.firstVertex, frame.colors.begin() + end);
    batch.uvs.insert(batch.uvs.end(), frame.uvs.begin() + piece.firstVertex, frame.uvs.begin() + end);
    for (std::size_t k = 0; k < piece.indexCount; ++k)
      batch.indices.push_back(base + frame.indices[piece.firstIndex + k]);
    frame.vertices += static_cast<int>(end - piece.firstVertex);
    ++frame.stats.graphics;
  }
}

void Draw(Frame& frame, float width, float height) {
  while (frame.meshes.size() < frame.batches.size()) frame.meshes.push_back(std::make_shared<Render::Mesh>());
  for (std::size_t i = 0; i < frame.batches.size(); ++i) {
    Render::Mesh& mesh = *frame.meshes[i];
    Batch& batch = frame.batches[i];
    if (SameGeometry(mesh, batch)) continue;
    mesh.Clear();
    mesh.SetVertices(std::move(batch.positions));
    mesh.SetColors(std::move(batch.colors));
    mesh.SetUVs(0, std::move(batch.uvs));
    mesh.SetIndices(std::move(batch.indices), Render::MeshTopology::Triangles, 0);
  }
  const Render::Matrix4x4 previousViewProjection = Render::Graphics::ViewProjection();
  const std::optional<Render::RectInt> previousScissor = Render::Graphics::Scissor();
  Render::Graphics::SetViewProjection(Render::Matrix4x4::Ortho(0, width, 0, height, -1, 1));
  Render::MaterialPropertyBlock block;
  for (std::size_t i = 0; i < frame.batches.size(); ++i) {
    Render::Graphics::SetScissor(frame.batches[i].scissor);
    block.SetTexture("_MainTex", frame.batches[i].texture);
    Render::Graphics::DrawMeshNow(*frame.meshes[i], Render::Matrix4x4::Identity(), *frame.material, 0, &block, 0);
  }
  Render::Graphics::SetScissor(previousScissor);
  Render::Graphics::SetViewProjection(previousViewProjection);
  frame.stats.batches = static_cast<int>(frame.batches.size());
}

// Makes this frame's batches; false without a context or a working shader.
bool Collect(Frame& frame) {
  frame.stats = {};
  frame.collected = false;
  frame.batches.clear();
  const Render::GraphicsContext* context = Render::GraphicsContext::Current();
  if (!context) return false;
  Prepare(frame, *context);
  const auto& shader = frame.material->GetShader();
  if (!shader || !shader->IsSupported()) {
    if (!frame.reportedShader) {
      Engine::Log::Write(Engine::Log::Type::Error,
                         "Platform.UI.UIRenderer.Render: The UI shader UI/Default is missing or does not compile; "
                         "no UI is drawn." + (shader ? " " + shader->ErrorLog() : std::string()));
      frame.reportedShader = true;
    }
    return false;
  }
  const float width = static_cast<float>(Screen::Width());
  const float height = static_cast<float>(Screen::Height());
  const Rect screen{0, 0, width, height};
  frame.vertices = 0;
  frame.pieces.clear();
  frame.positions.clear();
  frame.colors.clear();
  frame.uvs.clear();
  frame.indices.clear();
  for (Canvas* canvas : Canvas::SortingCanvasesInDrawOrder()) {
    ++frame.stats.canvases;
    const float scale = canvas->ScaleFactor();
    internal::CanvasWalk::Run(*canvas, [&](const internal::GraphicVisit& visit) { Emit(frame, visit, scale, screen); });
  }
  // Hiding relies on the default shader's alpha blending.
  BatchPieces(frame, frame.shaderName == UIRenderer::kDefaultShaderName);
  frame.stats.vertices = frame.vertices;
  frame.collected = true;
  return true;
}

// The collected batches draw what the last frame drew: the same geometry
// with the same textures, unchanged since, under the same clips.
bool SameAsDrawn(const Frame& frame) {
  if (frame.batches.size() != frame.drawn.size()) return false;
  if (frame.drawnWidth != static_cast<float>(Screen::Width()) ||
      frame.drawnHeight != static_cast<float>(Screen::Height()))
    return false;
  for (std::size_t i = 0; i < frame.batches.size(); ++i) {
    const Batch& batch = frame.batches[i];
    const DrawnBatch& drawn = frame.drawn[i];
    if (batch.texture != drawn.texture || batch.texture->Revision() != drawn.revision ||
        batch.scissor != drawn.scissor || !SameGeometry(*frame.meshes[i], batch))
      return false;
  }
  return true;
}

}  // namespace

bool UIRenderer::ScreenIsCurrent() {
  Frame& frame = State();
  if (!Collect(frame)) return false;
  const Render::GraphicsContext* context = Render::GraphicsContext::Current();
  if (Render::RenderTexture::Active() || !frame.screenRevision || *frame.screenRevision != context->ScreenRevision())
    return false;
  if (!SameAsDrawn(frame)) return false;
  frame.stats.batches = static_cast<int>(frame.batches.size());
  return true;
}

void UIRenderer::Render() {
  Frame& frame = State();
  if (!frame.collected && !Collect(frame)) return;
  frame.collected = false;
  const float width = static_cast<float>(Screen::Width());
  const float height = static_cast<float>(Screen::Height());
  if (!frame.batches.empty()) Draw(frame, width, height);
  const Render::GraphicsContext* context = Render::GraphicsContext::Current();
  frame.drawn.clear();
  frame.screenRevision.reset();
  if (Render::RenderTexture::Active()) return;  // drawn into a texture, not the screen
  for (const Batch& batch : frame.batches)
    frame.drawn.push_back({batch.texture, batch.texture->Revision(), batch.scissor});
  frame.drawnWidth = width;
  frame.drawnHeight = height;
  frame.screenRevision = context->ScreenRevision();
}

UIRenderStats UIRenderer::LastStats() { return State().stats; }

void UIRenderer::SetDefaultShader(std::string name) {
  Frame& frame = State();
  if (name.empty()) name = kDefaultShaderName;
  if (name == frame.shaderName) return;
  frame.shaderName = std::move(name);
  frame.material.reset();  // made again with the new shader when next drawn
}

const std::string& UIRenderer::DefaultShader() { return State().shaderName; }

}  // namespace Platform::UI
