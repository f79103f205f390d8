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
  bool collected = false;  // batches made by ScreenIsCurrent, not drawn yet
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

  const auto scissor = Scissor(clip);
  Batch& batch = BatchFor(frame, texture, scissor, clip ? clip->Intersect(bounds).value_or(bounds) : bounds);
  const auto base = static_cast<std::uint32_t>(batch.positions.size());
  for (const UIVertex& vertex : frame.builder.Vertices()) {
    const Vector2 p = placement.world.Apply(vertex.position);
    batch.positions.push_back({p.x, p.y, 0});
    batch.colors.push_back({vertex.color.r * tint.r, vertex.color.g * tint.g, vertex.color.b * tint.b,
                            vertex.color.a * alpha});
    batch.uvs.push_back({vertex.uv.x, vertex.uv.y});
  }
  frame.vertices += static_cast<int>(frame.builder.Vertices().size());
  for (std::uint32_t index : frame.builder.Indices()) batch.indices.push_back(base + index);
  ++frame.stats.graphics;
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
  for (Canvas* canvas : Canvas::SortingCanvasesInDrawOrder()) {
    ++frame.stats.canvases;
    const float scale = canvas->ScaleFactor();
    internal::CanvasWalk::Run(*canvas, [&](const internal::GraphicVisit& visit) { Emit(frame, visit, scale, screen); });
  }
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
