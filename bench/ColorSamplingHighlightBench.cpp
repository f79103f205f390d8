// The colour-sampling page's highlight refresh on a 1280 x 960 photo, as a
// player waits for it after each added or removed sample: the cards'
// samples written into the page's layers, the layer texture generated and
// handed to the display material. In the same run, the pipeline's
// GenerateLayerDeltaETexture alone on the same layers, and the ratios of the
// two at the end (what the page adds to the pipeline's work).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "PhotoBenchGraphics.h"
#include "PhotoBenchReporter.h"
#include "PhotoDrawing.h"
#include "editing/Behavior.h"
#include "editing/Blueprint.h"
#include "editing/Project.h"
#include "editing/Tamble.h"
#include "engine_objects/Creator.h"
#include "engine_objects/Geometry.h"
#include "engine_objects/Mesh.h"
#include "engine_objects/Native/RenderTexture.h"
#include "engine_objects/Native/Texture2D.h"
#include "engine_objects/support/Fakes.h"
#include "foundation/BinaryCollectionArray.h"
#include "level/media/MediaFactory.h"
#include "photo/pages/ColorSamplingNew.h"
#include "photogeo/EdgeDetectionGPU/Utility.h"
#include "photogeo/PhotoGeo/Interface.h"
#include "platform/engine/Application.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/Texture2D.h"

namespace {

using namespace TambleEngine;
using Pipeline = Edit::Modules::PhotoGeo::Interface;
using Page = GraphicalInterface::Editor::ColorSamplingNew;
using PhotoBench::Drawing;
using Points = std::vector<std::vector<std::pair<float, float>>>;

// Paper and ink, one sample each; or the drawing's five layers with 8 or 32.
Points SamplesOf(int count) {
  // The outer vector holds one entry per layer, the inner one that layer's sample points. A count
  // of 2 gives two layers of one point each; other counts are left to Drawing::Samples.
  if (count == 2) return {{{0.10f, 0.85f}}, {{0.20f, 0.4375f}}};
  return Drawing::Samples(count);
}

// One sampled blueprint per sample count, with a page set for it.
struct Case {
  // Points at objects made by For and owns none of them. The page is made last and doubles as the
  // mark that the case is complete.
  Edit::Tamble* tamble = nullptr;
  Edit::Blueprint* blueprint = nullptr;
  Page* page = nullptr;
};

// Everything the two benchmarks share. The factories are declared before the project, so they are
// built before it and destroyed after it.
struct Scene {
  TestSupport::FakeFactories factories;
  Edit::Project project{false};
  std::map<int, Case> cases;

  // Graphics must be up before the pipeline's Init, and both before For builds the first case.
  Scene() {
    PhotoBench::StartGraphics();
    Pipeline::Init();
  }

  static std::unique_ptr<DataType::Native::Texture2D> Photo() {
    return std::make_unique<DataType::Native::Texture2D>(PhotoBench::DrawingTexture(Drawing::Make()), false,
                                                         DataType::Texture2D::Encode::NONE,
                                                         DataType::Texture2D::FilterMode::BILINEAR);
  }

  // The pages go before the project whose resources they point at.
  ~Scene() {
    for (auto& [samples, made] : cases) Platform::Engine::World::DestroyImmediate(&made.page->GetSceneObject());
    project.Destroy();
  }

  // Builds a case on first request and returns the same one afterwards, so both benchmarks work on
  // the same layers for a sample count. The library may also call a benchmark function several
  // times while it settles the iteration count. References stay valid as cases are added, since a
  // map does not move its entries.
  Case& For(int samples) {
    Case& made = cases[samples];
    if (made.page) return made;
    const Points points = SamplesOf(samples);
    // The same layers are described twice, as the tamble's sample layers and as the behavior's
    // stored JSON. Both are filled in one loop so that their indexes agree: i = 1 gives the second
    // sample layer and the entry with key "1", layerIndex 1 and name "Layer1".
    Play::Tamble::LayerList layers;
    Json stored = Json::parse(R"({"layers": []})");
    for (std::size_t i = 0; i < points.size(); ++i) {
      std::vector<std::shared_ptr<DataType::Vector2>> vectors;
      for (const auto& [x, y] : points[i]) vectors.emplace_back(DataType::Creator::Vector2(x, y));
      layers.push_back(std::make_unique<Play::Tamble::SampleLayer>(
          i > 0, i > 0, false, Play::Tamble::LayerMode::Polygon, std::move(vectors), nullptr, nullptr));
      stored["layers"].push_back(
          Json{{"key", std::to_string(i)}, {"layerData", {{"layerIndex", i}, {"name", "Layer" + std::to_string(i)}}}});
    }
    made.tamble = &project.Create<Edit::Tamble>();
    made.tamble->SetImage(Photo(), std::move(layers), nullptr, 5.0f);
    // The corners go round the unit square, the range the sample points are given in. The pipeline
    // benchmark passes this same quad on.
    made.tamble->SetCropQuad(
        std::make_unique<DataType::Quad>(DataType::Creator::Vector2(0, 0), DataType::Creator::Vector2(0, 1),
                                         DataType::Creator::Vector2(1, 1), DataType::Creator::Vector2(1, 0)));
    auto& behavior = project.Create<Edit::Behavior>();
    BinaryCollectionArray none;
    behavior.Deserialize(stored, none, SerializeAttribute::Flag::Edit);
    made.blueprint = &Edit::Blueprint::CreateBlueprint(project, false, {});
    // Both resources are registered under their Play types, although the objects are Edit ones.
    made.blueprint->SetResource(made.tamble, typeid(Play::Tamble));
    made.blueprint->SetResource(&behavior, typeid(Play::Behavior));
    made.tamble->OnChange();
    made.page = &Platform::Engine::SceneObject::Create("ColorSampling" + std::to_string(samples))->AddComponent<Page>();
    // The page gets its blueprint only once the image, crop quad, behavior and both resources are
    // in place.
    made.page->Set(*made.blueprint);
    return made;
  }
};

// A slot rather than a plain static Scene, so that main can destroy the scene itself at a chosen
// moment.
std::unique_ptr<Scene>& SceneSlot() {
  static std::unique_ptr<Scene> scene;
  return scene;
}

// Made on first use, so a run whose filter matches no benchmark never starts the graphics.
Scene& TheScene() {
  if (!SceneSlot()) SceneSlot() = std::make_unique<Scene>();
  return *SceneSlot();
}

// Waits for the graphics work on the layer texture.
void Sync(const DataType::RenderTexture* texture) {
  const auto& target = dynamic_cast<const DataType::Native::RenderTexture&>(*texture).GetRenderTexture();
  benchmark::DoNotOptimize(EdgeDetectionGPU::Utility::GetPixels(target, 0, 0, 1, 1));
}

// Does one untimed run first, which keeps first-run costs out of the measured ones.
template <class Run>
void Warmed(benchmark::State& state, Run run) {
  run();
  for (auto _ : state) run();
}

// The page keeps its layer texture, so nothing is destroyed here, unlike in the pipeline benchmark
// below.
void BM_PageHighlightRefresh(benchmark::State& state) {
  Case& test = TheScene().For(static_cast<int>(state.range(0)));
  Warmed(state, [&] {
    test.page->SetHighlight(1, Page::highlightTime);
    Sync(test.page->LayerDeltaETexture());
  });
}
// 2, 8 and 32 samples, in milliseconds of real time (the work is the graphics processor's).
void SampleCounts(benchmark::internal::Benchmark* bench) {
  // The argument name and UseRealTime become part of each benchmark's name, as in
  // "/samples:8/real_time". main looks results up by that text, so change the two together.
  bench->ArgName("samples")->Arg(2)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond)->UseRealTime();
}
BENCHMARK(BM_PageHighlightRefresh)->Apply(SampleCounts);

void BM_GenerateLayerDeltaETexture(benchmark::State& state) {
  Case& test = TheScene().For(static_cast<int>(state.range(0)));
  const auto& photo = dynamic_cast<const DataType::Texture2D&>(*test.tamble->GetColorTexture());
  Warmed(state, [&] {
    // Starts empty on each run, so creating and destroying the texture is part of the measured
    // time. Sync comes before Destroy because it reads from the texture.
    std::unique_ptr<DataType::RenderTexture> layers;
    Pipeline::GenerateLayerDeltaETexture(photo, test.tamble->GetLayerList(), *test.tamble->GetCropQuad(), layers, false,
                                         nullptr);
    Sync(layers.get());
    layers->Destroy();
  });
}
BENCHMARK(BM_GenerateLayerDeltaETexture)->Apply(SampleCounts);

}  // namespace

// Written out instead of BENCHMARK_MAIN because the ratios need the recorded times after the run.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  PhotoBench::RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Tears the scene down while main is still running, not during static destruction at exit. With
  // no scene made it does nothing.
  SceneSlot().reset();
  std::printf("\n%-40s %12s %12s %9s\n", "ratio", "page", "pipeline", "page/pipe");
  for (const int samples : {2, 8, 32}) {
    const std::string suffix = "/samples:" + std::to_string(samples) + "/real_time";
    const double page = reporter.Find("BM_PageHighlightRefresh" + suffix);
    const double pipeline = reporter.Find("BM_GenerateLayerDeltaETexture" + suffix);
    // Leaves out a row when either time is missing, as after a filtered run, and keeps the
    // division below from a zero. With 12 ms for the page and 10 ms for the pipeline the row ends
    // in 1.20x.
    if (page < 0 || pipeline <= 0) continue;
    std::printf("%-40s %9.2f ms %9.2f ms %8.2fx\n",
                ("highlight refresh, " + std::to_string(samples) + " samples").c_str(), page, pipeline,
                page / pipeline);
  }
  benchmark::Shutdown();
  return 0;
}
