#include "platform/ui/UIRenderer.h"

#include "platform/engine/Log.h"
#include "platform/render/Graphics.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Mesh.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Screen.h"
#include "platform/ui/internal/CanvasWalk.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Platform::UI {
namespace {

struct Batch {
  std::shared_ptr<Render::Texture> texture;
  std::optional<Render::RectInt> scissor;
  std::vector<std::uint32_t> indices;
};

struct Frame {
  std::uint64_t generation = 0;
  std::shared_ptr<Render::Material> material;
  std::shared_ptr<Render::Mesh> mesh;
  std::vector<Render::Vector3> positions;
  std::vector<Render::Color> colors;
  std::vector<Render::Vector2> uvs;
  std::vector<Batch> batches;
  MeshBuilder builder;
  UIRenderStats stats;
  bool reportedShader = false;
};

Frame& State() {
  static Frame frame;
  return frame;
}

void Prepare(Frame& frame, const Render::GraphicsContext& context) {
  if (frame.material && frame.generation == context.Generation()) return;
  frame.generation = context.Generation();
  frame.material = std::make_shared<Render::Material>(Render::Shader::Find("UI/Default"));
  frame.material->SetName("UI/Default");
  frame.mesh = std::make_shared<Render::Mesh>();
  frame.mesh->SetName("UI");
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
  if (frame.batches.empty() || frame.batches.back().texture != texture || frame.batches.back().scissor != scissor) {
    frame.batches.push_back({texture, scissor, {}});
  }
  Batch& batch = frame.batches.back();
  const auto base = static_cast<std::uint32_t>(frame.positions.size());
  for (const UIVertex& vertex : frame.builder.Vertices()) {
    const Vector2 p = placement.world.Apply(vertex.position);
    frame.positions.push_back({p.x, p.y, 0});
    frame.colors.push_back({vertex.color.r * tint.r, vertex.color.g * tint.g, vertex.color.b * tint.b,
                            vertex.color.a * alpha});
    frame.uvs.push_back({vertex.uv.x, vertex.uv.y});
  }
  for (std::uint32_t index : frame.builder.Indices()) batch.indices.push_back(base + index);
  ++frame.stats.graphics;
}

void Draw(Frame& frame, float width, float height) {
  Render::Mesh& mesh = *frame.mesh;
  mesh.Clear();
  mesh.SetVertices(std::move(frame.positions));
  mesh.SetColors(std::move(frame.colors));
  mesh.SetUVs(0, std::move(frame.uvs));
  for (std::size_t i = 0; i < frame.batches.size(); ++i) {
    mesh.SetIndices(std::move(frame.batches[i].indices), Render::MeshTopology::Triangles, static_cast<int>(i));
  }
  const Render::Matrix4x4 previousViewProjection = Render::Graphics::ViewProjection();
  const std::optional<Render::RectInt> previousScissor = Render::Graphics::Scissor();
  Render::Graphics::SetViewProjection(Render::Matrix4x4::Ortho(0, width, 0, height, -1, 1));
  Render::MaterialPropertyBlock block;
  for (std::size_t i = 0; i < frame.batches.size(); ++i) {
    Render::Graphics::SetScissor(frame.batches[i].scissor);
    block.SetTexture("_MainTex", frame.batches[i].texture);
    Render::Graphics::DrawMeshNow(mesh, Render::Matrix4x4::Identity(), *frame.material, 0, &block,
                                  static_cast<int>(i));
  }
  Render::Graphics::SetScissor(previousScissor);
  Render::Graphics::SetViewProjection(previousViewProjection);
  frame.stats.batches = static_cast<int>(frame.batches.size());
}

}  // namespace

void UIRenderer::Render() {
  Frame& frame = State();
  frame.stats = {};
  const Render::GraphicsContext* context = Render::GraphicsContext::Current();
  if (!context) return;
  Prepare(frame, *context);
  const auto& shader = frame.material->GetShader();
  if (!shader || !shader->IsSupported()) {
    if (!frame.reportedShader) {
      Engine::Log::Write(Engine::Log::Type::Error,
                         "Platform.UI.UIRenderer.Render: The UI shader UI/Default is missing or does not compile; "
                         "no UI is drawn." + (shader ? " " + shader->ErrorLog() : std::string()));
      frame.reportedShader = true;
    }
    return;
  }
  const float width = static_cast<float>(Screen::Width());
  const float height = static_cast<float>(Screen::Height());
  const Rect screen{0, 0, width, height};
  frame.positions.clear();
  frame.colors.clear();
  frame.uvs.clear();
  frame.batches.clear();
  for (Canvas* canvas : Canvas::SortingCanvasesInDrawOrder()) {
    ++frame.stats.canvases;
    const float scale = canvas->ScaleFactor();
    internal::CanvasWalk::Run(*canvas, [&](const internal::GraphicVisit& visit) { Emit(frame, visit, scale, screen); });
  }
  frame.stats.vertices = static_cast<int>(frame.positions.size());
  if (!frame.batches.empty()) Draw(frame, width, height);
}

UIRenderStats UIRenderer::LastStats() { return State().stats; }

}  // namespace Platform::UI
