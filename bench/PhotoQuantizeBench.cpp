// The colour classification pass of the photo pipeline over a layer texture
// at the working size (1280 x 960), with 8 and 64 labels, and the label
// colours measured on the processor, on the software rasteriser of the test
// machine. Each iteration waits for the pass by reading one texel back.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "photogeo/PhotoGeo/QuantizationGPU.h"
#include "platform/engine/Application.h"
#include "platform/render/Graphics.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"

namespace {

using namespace Platform::Render;
using TambleEngine::Edit::Modules::PhotoGeo::Core::QuantizationGPU;

// The width and height are whole multiples of 16, so the colour blocks fill the picture exactly,
// 80 across and 60 down.
constexpr int kWidth = 1280;
constexpr int kHeight = 960;

// The context comes first among the members because the textures need it. Members are destroyed in
// reverse order, so it also outlasts the references held below it.
struct Scene {
  std::unique_ptr<GraphicsContext> context = GraphicsContext::CreateOffscreen(64, 64);
  std::shared_ptr<Texture2D> photo;
  std::shared_ptr<RenderTexture> layer;
  std::shared_ptr<RenderTexture> labels;
  // Four floats per label: a number from 0 to 7, two random coordinates from 0 to 1, and a zero.
  std::vector<float> rows;

  explicit Scene(int labelCount) {
    Platform::Engine::Application::MarkMainThread();
    QuantizationGPU::Init();
    // The fixed seed gives repeated runs the same blocks and label positions, so their times can
    // be compared.
    std::mt19937 random(11);
    std::uniform_int_distribution<int> channel(0, 255);
    std::vector<Color32> pixels(static_cast<std::size_t>(kWidth) * kHeight);
    // Blocks of 16 x 16 of one random colour: a photo with regions.
    std::vector<Color32> palette(4096);
    for (auto& c : palette) c = {static_cast<std::uint8_t>(channel(random)), static_cast<std::uint8_t>(channel(random)),
                                 static_cast<std::uint8_t>(channel(random)), 255};
    for (int y = 0; y < kHeight; ++y) {
      // The 80 is kWidth / 16 and has to change with it. Block numbers reach 59 * 80 + 79 = 4799,
      // so the remainder keeps them inside the 4096 palette entries and the last 704 blocks reuse
      // the first colours.
      for (int x = 0; x < kWidth; ++x) pixels[static_cast<std::size_t>(y) * kWidth + x] = palette[(y / 16 * 80 + x / 16) % 4096];
    }
    photo = std::make_shared<Texture2D>(kWidth, kHeight);
    photo->SetPixels32(pixels);
    photo->SetFilterMode(FilterMode::Point);
    photo->Apply(false, false);
    layer = std::make_shared<RenderTexture>(kWidth, kHeight, 0);
    layer->SetFilterMode(FilterMode::Point);
    labels = std::make_shared<RenderTexture>(QuantizationGPU::kLabelTextureWidth, 1, 0);
    labels->SetFilterMode(FilterMode::Point);
    std::uniform_real_distribution<float> position(0, 1);
    for (int i = 0; i < labelCount; ++i) rows.insert(rows.end(), {static_cast<float>(i % 8), position(random), position(random), 0});
    // Fills the label texture before any timing starts, so BM_Ciede2000 leaves this cost out;
    // BM_LabelColoursOnTheProcessor repeats the same call to measure it.
    QuantizationGPU::GetLabelsLayerLabCPU(photo, nullptr, rows, labels, 3);
  }

  // Each pass starts from the same white layer. The clear falls inside the timed loop.
  void ResetLayer() {
    RenderTexture::SetActive(layer);
    Graphics::Clear(false, true, Color::White());
    RenderTexture::SetActive(nullptr);
  }

  // Reads from the layer because that is the target the pass drew to.
  void Wait() {
    RenderTexture::SetActive(layer);
    benchmark::DoNotOptimize(Graphics::ReadPixels({0, 0, 1, 1}));
    RenderTexture::SetActive(nullptr);
  }
};

void BM_Ciede2000(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    scene.ResetLayer();
    QuantizationGPU::Ciede2000(scene.photo, scene.layer, static_cast<int>(state.range(0)), scene.labels);
    scene.Wait();
  }
  // One pass covers 1.2288 million pixels, and the rate flag divides the total by the elapsed
  // time: at 10 ms per pass the counter shows about 123.
  state.counters["Mpixel/s"] =
      benchmark::Counter(static_cast<double>(kWidth) * kHeight * state.iterations() / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Ciede2000)->Arg(8)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LabelColoursOnTheProcessor(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) QuantizationGPU::GetLabelsLayerLabCPU(scene.photo, nullptr, scene.rows, scene.labels, 3);
}
BENCHMARK(BM_LabelColoursOnTheProcessor)->Arg(8)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
