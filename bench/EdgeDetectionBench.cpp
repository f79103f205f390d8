// The photo pipeline's edge detection on a working-size photo (1280 x 960):
// the whole adaptive run (measuring run and result run), and the measuring
// run alone, headless on the off-screen context.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "photogeo/EdgeDetectionGPU/Interface.h"
#include "photogeo/EdgeDetectionGPU/SwapTexture.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"

namespace {

using EdgeDetectionGPU::Interface;
using EdgeDetectionGPU::Utility;
using Filters = Interface::ColorFilters;
using Platform::Render::Color;

constexpr int kWidth = 1280;
constexpr int kHeight = 960;
constexpr Filters kPipelineFilters = Filters::RED | Filters::GREEN | Filters::BLUE | Filters::GRAY;

// Off-white paper with a little noise and dark strokes: a grid of lines
// and a few filled boxes.
Utility::RenderTexturePtr Photo() {
  std::vector<Color> pixels(static_cast<std::size_t>(kWidth) * kHeight);
  unsigned noise = 12345;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      noise = noise * 1103515245u + 12345u;
      const float grain = static_cast<float>((noise >> 16) & 15u) / 255.0f;
      const bool stroke = (x % 160 < 6) || (y % 120 < 6) || (x > 300 && x < 420 && y > 200 && y < 330);
      const float v = stroke ? 0.15f + grain : 0.9f + grain;
      pixels[static_cast<std::size_t>(y) * kWidth + x] = {v, v * 0.98f, v * 0.95f, 1};
    }
  }
  auto texture = Utility::ToTexture(pixels, kWidth, kHeight);
  auto target = std::make_shared<Platform::Render::RenderTexture>(kWidth, kHeight, 0);
  Utility::Blit(texture, target);
  return target;
}

// One context for the program: the detector's materials and pooled
// textures live across benchmarks.
void EnsureContext() {
  static std::unique_ptr<Platform::Render::GraphicsContext> context =
      Platform::Render::GraphicsContext::CreateOffscreen(64, 64);
}

void BM_AdaptiveCanny(benchmark::State& state) {
  EnsureContext();
  const auto photo = Photo();
  for (auto _ : state) {
    Utility::RenderTexturePtr edges;
    Interface::AdaptiveCanny(photo, kPipelineFilters, 0, 10, 4, 2, false, edges, 10, 0.65f, false, false, false, false);
    // Waits for the GPU work of this run.
    benchmark::DoNotOptimize(Utility::GetPixels(edges, 0, 0, 1, 1));
    edges->Release();
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_AdaptiveCanny)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

void BM_MeasuringRun(benchmark::State& state) {
  EnsureContext();
  const auto photo = Photo();
  for (auto _ : state) {
    float lTh = Interface::kMeasuringThreshold;
    float hTh = Interface::kMeasuringThreshold;
    Utility::RenderTexturePtr edges;
    Interface::Canny(photo, kPipelineFilters, 0, 0, lTh, hTh, 0, 0, false, edges, true, 10, 0.65f, false, true, false,
                     false);
    Utility::ReleaseTemporary(edges);
    benchmark::DoNotOptimize(lTh);
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_MeasuringRun)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

// Single passes over the working size, to see where a run's time goes.
template <void (*Stage)(Utility::SwapTexture&)>
void BM_Stage(benchmark::State& state) {
  EnsureContext();
  const auto photo = Photo();
  Interface::Initialize();
  Utility::SwapTexture pair(photo, 2);
  for (auto _ : state) {
    Stage(pair);
    benchmark::DoNotOptimize(Utility::GetPixels(pair.Source(), 0, 0, 1, 1));
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
void Median(Utility::SwapTexture& pair) { Interface::Median(pair); }
void MedianPacked(Utility::SwapTexture& pair) { Interface::MedianPacked(pair); }
void Sobel5(Utility::SwapTexture& pair) { Interface::Sobel(pair, false); }
void Gray(Utility::SwapTexture& pair) { Interface::Gray(pair, Filters::GRAY); }
void Copy(Utility::SwapTexture& pair) {
  Utility::Blit(pair.Source(), pair.Target());
  pair.Swap();
}
void Thinning(Utility::SwapTexture& pair) { Interface::CannyThinning(pair); }
void Dilate(Utility::SwapTexture& pair) { Interface::DilateErode(pair, 1, 0, false); }
// The result run's morphology: four dilations, then two erosions.
void Morphology(Utility::SwapTexture& pair) { Interface::DilateErode(pair, 4, 2, false); }
void SobelMaxPacked(Utility::SwapTexture& pair) {
  const auto output = Utility::CreateRenderTexture(pair.Width(), pair.Height(), true);
  Interface::SobelMaxPacked(pair, false, output);
  Utility::Blit(output, pair.Source());
  Utility::ReleaseTemporary(output);
}
void Count(Utility::SwapTexture& pair) { benchmark::DoNotOptimize(Interface::CountTex(pair)); }
// The result run's tracing on the thinned gradient of the photo, with the
// run's ten iterations and with one (the start passes only). The second
// argument: 1 for the result run's high threshold, 0 for one above every
// seed (no chain ends early at a seed: the longest walks), 2 for that one
// traced the plain way (trace maps, full walks, five doublings a pass).
void BM_Tracing(benchmark::State& state) {
  EnsureContext();
  const auto photo = Photo();
  Interface::Initialize();
  Utility::SwapTexture pair(kWidth, kHeight, 2);
  const auto thinned = Utility::CreateRenderTexture(kWidth, kHeight, true);
  Interface::GradientImage(photo, kPipelineFilters, 0, 10, false, pair, thinned);
  Utility::Blit(thinned, pair.Source());
  Interface::CannyThinning(pair);
  Utility::Blit(pair.Source(), thinned);
  const int iterations = static_cast<int>(state.range(0));
  const float high = state.range(1) == 1 ? 0.09785528f : 1.5f;
  const bool plain = state.range(1) == 2;
  for (auto _ : state) {
    Interface::TraceChains(thinned, pair, iterations, 0.03727169f, high, nullptr, false,
                           plain ? 5 : Interface::kJumpsPerPass, !plain);
    benchmark::DoNotOptimize(Utility::GetPixels(pair.Source(), 0, 0, 1, 1));
  }
  Utility::ReleaseTemporary(thinned);
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_Tracing)
    ->Args({10, 1})
    ->Args({1, 1})
    ->Args({10, 0})
    ->Args({10, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK(BM_Stage<Median>)->Name("BM_Median")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Stage<MedianPacked>)->Name("BM_MedianPacked")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Stage<Sobel5>)->Name("BM_Sobel5")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Stage<SobelMaxPacked>)->Name("BM_SobelMaxPacked")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Stage<Gray>)->Name("BM_Gray")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Stage<Copy>)->Name("BM_Copy")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Stage<Thinning>)->Name("BM_Thinning")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Stage<Dilate>)->Name("BM_Dilate")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Stage<Morphology>)->Name("BM_Morphology")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Stage<Count>)->Name("BM_Count")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
