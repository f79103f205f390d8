// Frame cost of the renderer headless: quads sharing one material with a
// property block each, drawn by one camera into the off-screen screen.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/render/Graphics.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture2D.h"

namespace {

using namespace Platform::Render;

// Builds the whole scene before the timed loop, so an iteration covers only drawing and the
// read-back. Mesh, texture and material are shared by all quads; what differs per quad is its
// transform, sorting order and property block.
void BM_SharedMaterialQuads(benchmark::State& state) {
  auto context = GraphicsContext::CreateOffscreen(640, 360);
  auto quad = std::make_shared<Mesh>();
  quad->SetVertices({{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}});
  quad->SetUVs(0, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  quad->SetTriangles({0, 1, 2, 2, 3, 0});
  auto texture = std::make_shared<Texture2D>(64, 64);
  texture->Apply();
  auto material = std::make_shared<Material>(Shader::Find("TambleEngine/Play/Transparent"));

  RenderWorld world;
  Camera* camera = world.CreateCamera();
  camera->SetOrthographicSize(10);
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    Renderer* renderer = world.CreateRenderer();
    renderer->SetMesh(quad);
    renderer->SetSharedMaterial(material);
    // Fills rows of 30 from the lower left, one unit apart: i = 31 is column 1, row 1, placed at
    // (-14, -9).
    renderer->SetLocalToWorld(Matrix4x4::Translate({static_cast<float>(i % 30) - 15, static_cast<float>(i / 30) - 10, 0}));
    renderer->SetSortingOrder(i % 7);
    MaterialPropertyBlock block;
    block.SetTexture("_MainTex", texture);
    // The cast comes before the division, so green steps through 0, 0.1 up to 0.9 and is not cut
    // to 0 by integer division.
    block.SetColor("_Color", {1, static_cast<float>(i % 10) / 10, 0.5f, 1});
    renderer->SetPropertyBlock(block);
  }
  for (auto _ : state) {
    world.Render();
    benchmark::DoNotOptimize(Graphics::ReadPixels({0, 0, 1, 1}));  // waits for the frame
  }
  // Counts quads, not frames, so the reported item rate can be compared between the 100 and 1000
  // runs.
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SharedMaterialQuads)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
