// The whole road a player waits for after photographing a drawing: a
// sheet's SetImage on a 1280 x 960 photo (colour path with 8 and with 32
// samples, and the edge path), each stage of it on its own, and the
// highlight refresh of the colour-sampling page. With OpenCV present, the
// same work by OpenCV runs in the same program on the same images and the
// ratios are printed at the end (see bench/opencv/).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "PhotoBenchGraphics.h"
#include "PhotoBenchReporter.h"
#include "PhotoDrawing.h"
#include "editing/Project.h"
#include "editing/Tamble.h"
#include "engine_objects/Creator.h"
#include "engine_objects/Geometry.h"
#include "engine_objects/Mesh.h"
#include "engine_objects/Native/Mesh.h"
#include "engine_objects/Native/RenderTexture.h"
#include "engine_objects/Native/Texture2D.h"
#include "engine_objects/Quad.h"
#include "engine_objects/support/Fakes.h"
#include "level/media/MediaFactory.h"
#include "photogeo/EdgeDetectionGPU/Interface.h"
#include "photogeo/PhotoGeo/Interface.h"
#include "photogeo/PhotoGeo/QuantizationGPU.h"
#include "photogeo/PhotoGeo/Tracing.h"
#include "photogeo/PhotoGeo/Utl.h"
#include "photogeo/PhotoGeo/VertexReduction.h"
#include "platform/engine/Application.h"
#include "platform/render/Graphics.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"

#ifdef TAMBLE_BENCH_OPENCV
#include "opencv/PhotoReferences.h"
#endif

namespace {

using namespace TambleEngine;
using Pipeline = Edit::Modules::PhotoGeo::Interface;
using Edit::Modules::PhotoGeo::Core::QuantizationGPU;
using Edit::Modules::PhotoGeo::Core::Tracing;
using Edit::Modules::PhotoGeo::Core::Utl;
using Edit::Modules::PhotoGeo::Core::VertexReduction;
using PhotoBench::Drawing;
using Platform::Render::Color32;

constexpr float kColourReduction = 5.0f;  // a sheet after colour sampling
constexpr float kEdgeReduction = 1.0f;    // the classic editor's edge-traced map
// Positions in the list that Drawing::Samples returns. Position 0, the paper, is left out because
// it makes no geometry. The OpenCV contour run takes the same values, so both sides trace the same
// layers.
constexpr int kGeometryLayers[] = {1, 2, 3, 4};

// Runs once untimed (so the shaders are compiled), then timed.
template <class Run>
void Warmed(benchmark::State& state, Run run) {
  run();
  for (auto _ : state) run();
}

// Waits for the graphics work on the target.
void Sync(const Pipeline::EngineTarget& target) {
  // Draw calls may return before their work is done, so without this read a benchmark could time
  // little more than the issuing of commands. One texel keeps the cost of the copy itself small.
  benchmark::DoNotOptimize(EdgeDetectionGPU::Utility::GetPixels(target, 0, 0, 1, 1));
}

// The inputs that the benchmarks share: the drawn bytes, the same picture as a texture, its engine
// wrapper, and a render target holding it at the working size. Benchmarks treat these as
// read-only, since a change would carry over into the ones that run later.
struct Scene {
  Drawing drawing = Drawing::Make();
  std::shared_ptr<Platform::Render::Texture2D> photo;
  std::unique_ptr<DataType::Native::Texture2D> wrapped;
  Pipeline::EngineTarget working;
  std::unique_ptr<DataType::Quad> quad;

  Scene() {
    // Has to run before the first texture is made, because it creates the graphics context. The
    // drawing is already made by then, which is fine as it is plain processor work.
    PhotoBench::StartGraphics();
    photo = PhotoBench::DrawingTexture(drawing);
    wrapped = Wrap(photo);
    working = std::make_shared<Platform::Render::RenderTexture>(Drawing::kWidth, Drawing::kHeight);
    Platform::Render::Graphics::Blit(photo, working);
    // The corners run from the bottom left up, across and down again in normalised coordinates, so
    // the quad spans the whole photo.
    quad = std::make_unique<DataType::Quad>(DataType::Creator::Vector2(0, 0), DataType::Creator::Vector2(0, 1),
                                            DataType::Creator::Vector2(1, 1), DataType::Creator::Vector2(1, 0));
    Pipeline::Init();
  }

  // Takes a share in the texture and gives the caller sole ownership of the wrapper, which the
  // caller then has to destroy or hand on.
  static std::unique_ptr<DataType::Native::Texture2D> Wrap(std::shared_ptr<Platform::Render::Texture2D> texture) {
    return std::make_unique<DataType::Native::Texture2D>(std::move(texture), false, DataType::Texture2D::Encode::NONE,
                                                         DataType::Texture2D::FilterMode::BILINEAR);
  }

  // Paper (background), then ink, red, green and blue, which make geometry;
  // the pond is a trigger.
  static Pipeline::LayerList Layers(int samples) {
    // Builds a new list on each call, as the layers are held by unique pointers and the list
    // cannot be copied. Where a timed loop calls this, as in BM_SetImage and BM_HighlightRefresh,
    // the building is part of the measured time.
    const auto points = Drawing::Samples(samples);
    Pipeline::LayerList layers;
    for (std::size_t i = 0; i < points.size(); ++i) {
      Pipeline::Samples made;
      for (const auto& [x, y] : points[i]) made.push_back(DataType::Creator::Vector2(x, y));
      const bool background = i == 0;
      // The flags come out as false, false, false for the paper, true, true, false for ink, red
      // and green, and true, true, true for the pond at position 4.
      layers.push_back(std::make_unique<Play::Tamble::SampleLayer>(
          !background, !background, i == 4, Play::Tamble::LayerMode::Polygon, std::move(made), nullptr, nullptr));
    }
    return layers;
  }

  ~Scene() {
    wrapped->Destroy();
    working->Release();
  }

  // The classified, cropped layer texture of the colour path, released with
  // its holder.
  struct LayerTarget {
    // The wrapper is the owner; target is a second handle to the same render texture and must not
    // be used once the wrapper is destroyed. The destructor rules out moving and the unique
    // pointer rules out copying, so LayerTexture returns this struct on the heap.
    std::unique_ptr<DataType::RenderTexture> wrapper;
    Pipeline::EngineTarget target;
    ~LayerTarget() {
      // The wrapper stays null until GenerateLayerDeltaETexture has filled it in.
      if (wrapper) wrapper->Destroy();
    }
  };
  std::unique_ptr<LayerTarget> LayerTexture(int samples) const {
    auto made = std::make_unique<LayerTarget>();
    // Runs classification and crop together on the wrapped photo, so callers get a finished layer
    // texture and should call this outside their timed loop.
    Pipeline::GenerateLayerDeltaETexture(*wrapped, Layers(samples), *quad, made->wrapper, false, nullptr);
    made->target = dynamic_cast<DataType::Native::RenderTexture&>(*made->wrapper).GetRenderTexture();
    return made;
  }

  Pipeline::LayerMap LayerMap(int samples) const {
    // The temporary holder lives until the end of this full statement, which keeps its target
    // valid during the read-back. Copying the target into a variable and letting the holder go
    // first would leave a released texture to read.
    const auto readBack =
        Utl::ToTexture2D(LayerTexture(samples)->target, true, Platform::Render::TextureFormat::RGBA32);
    Pipeline::LayerMap map;
    Pipeline::GenerateLayerMap(readBack, map);
    // The map is processor memory of its own, so the texture can go as soon as the map is filled.
    readBack->Destroy();
    return map;
  }
};

Scene& TheScene() {
  // Built on first use and shared from then on. The graphics context is a static that is completed
  // inside this constructor, so at exit the scene is destroyed first and its textures are released
  // while the context still exists.
  static Scene scene;
  return scene;
}

// --- The whole road ---

void BM_SetImage(benchmark::State& state) {
  Scene& scene = TheScene();
  const int samples = static_cast<int>(state.range(0));
  const bool edges = state.range(1) != 0;
  // The project's objects as the tests make them; the sheet needs no more.
  const TestSupport::FakeFactories factories;
  // Made after the factories object, so it is also destroyed before it.
  Edit::Project project(false);
  auto& sheet = project.Create<Edit::Tamble>();
  const float reduction = edges ? kEdgeReduction : kColourReduction;
  // The sheet takes its own copy of the photo, once.
  sheet.SetImage(Scene::Wrap(PhotoBench::DrawingTexture(scene.drawing)), Scene::Layers(samples), nullptr, reduction,
                 edges);
  std::size_t outlines = 0;
  for (auto _ : state) {
    // Keep() stands in for a new photo, so the timed calls rerun the pipeline on the copy taken
    // above. That first call was untimed and has already paid for first-use work such as shader
    // compilation.
    const bool done =
        sheet.SetImage(Edit::Tamble::TextureChoice::Keep(), Scene::Layers(samples), nullptr, reduction, edges);
    // The reporter skips runs marked with an error, so a failed SetImage has no recorded time and
    // no ratio is printed from it.
    if (!done) state.SkipWithError("SetImage failed");
  }
  // Counts the outlines left by the last timed call. Geometry that is null or of another type
  // leaves the count at 0, and layers of another type are passed over.
  if (const auto* geometry = dynamic_cast<const DataType::Geometry*>(sheet.GetGeometry())) {
    for (const auto& layer : geometry->GetLayerDataList()) {
      if (const auto* data = dynamic_cast<const DataType::Native::OutlineLayerData*>(layer.get())) {
        outlines += data->GetOutlines().size();
      }
    }
  }
  state.counters["outlines"] = static_cast<double>(outlines);
  project.Destroy();
}
// The argument names become part of the run's name, such as BM_SetImage/samples:8/edges:0/, and
// main looks the results up by those prefixes. Renaming an argument here makes the matching ratio
// lines disappear.
BENCHMARK(BM_SetImage)
    ->ArgNames({"samples", "edges"})
    ->Args({8, 0})
    ->Args({32, 0})
    ->Args({8, 1})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// --- The stages of the colour path, in the order SetImage runs them ---

void BM_WorkingSizeBlit(benchmark::State& state) {
  Scene& scene = TheScene();
  auto target = std::make_shared<Platform::Render::RenderTexture>(Drawing::kWidth, Drawing::kHeight);
  Platform::Render::Graphics::Blit(scene.photo, target);  // shaders compiled before timing
  for (auto _ : state) {
    Platform::Render::Graphics::Blit(scene.photo, target);
    Sync(target);
  }
  target->Release();
}
BENCHMARK(BM_WorkingSizeBlit)->Unit(benchmark::kMillisecond)->UseRealTime();

// The working photo read back for the label colours (the processor's Lab).
void BM_WorkingPhotoReadBack(benchmark::State& state) {
  Scene& scene = TheScene();
  for (auto _ : state) {
    // Needs no Sync, since the pixels cannot reach the processor until the graphics work on the
    // source is finished.
    const auto readable = Utl::ToTexture2D(scene.working, true, Platform::Render::TextureFormat::RGBA32);
    readable->Destroy();
  }
}
BENCHMARK(BM_WorkingPhotoReadBack)->Unit(benchmark::kMillisecond)->UseRealTime();

// Both classification passes with their label colours, from the white start.
void BM_Classification(benchmark::State& state) {
  Scene& scene = TheScene();
  const auto layers = Scene::Layers(static_cast<int>(state.range(0)));
  int labelCount = 0;
  int layerCount = 0;
  Pipeline::LabelsUVs labelsUVs;
  // Turns the sample layers into label and layer counts and label coordinates once, outside the
  // timing, so the loop measures the passes and not this conversion.
  Pipeline::ConvertLayerList(layers, labelCount, layerCount, labelsUVs);
  const auto classify = [&] {
    Pipeline::EngineTarget layerTexture;
    // A new white target for each run, because classification works on what the target already
    // holds. Making and releasing it is therefore part of the measured time.
    Pipeline::GenerateDefaultLayerDeltaETexture(Drawing::kWidth, Drawing::kHeight, layerTexture);
    Pipeline::ProcessLayerDeltaETexture(false, labelCount, layerCount, layers, labelsUVs, scene.working, layerTexture);
    Sync(layerTexture);
    layerTexture->Release();
  };
  Warmed(state, classify);
}
BENCHMARK(BM_Classification)
    ->ArgName("samples")
    ->Arg(8)
    ->Arg(32)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One CIEDE2000 pass over all pixels against the given number of labels.
void BM_Ciede2000Pass(benchmark::State& state) {
  Scene& scene = TheScene();
  const int labels = static_cast<int>(state.range(0));
  Pipeline::EngineTarget layerTexture;
  Pipeline::GenerateDefaultLayerDeltaETexture(Drawing::kWidth, Drawing::kHeight, layerTexture);
  // An untimed pass to get the shader compiled. The target is not reset between passes, so the
  // timed loop holds the pass and the wait alone.
  QuantizationGPU::Ciede2000(scene.working, layerTexture, labels, Pipeline::RenderTextureLabelsLayerLab());
  for (auto _ : state) {
    QuantizationGPU::Ciede2000(scene.working, layerTexture, labels, Pipeline::RenderTextureLabelsLayerLab());
    Sync(layerTexture);
  }
  layerTexture->Release();
}
BENCHMARK(BM_Ciede2000Pass)->ArgName("labels")->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CropAndMask(benchmark::State& state) {
  Scene& scene = TheScene();
  const auto layers = scene.LayerTexture(8);
  for (auto _ : state) {
    // The layer texture arrives already cropped and is cropped again in place on each iteration,
    // so the time holds no classification.
    Pipeline::CropLayerDeltaETexture(*scene.quad, scene.photo, layers->target);
    Sync(layers->target);
  }
}
BENCHMARK(BM_CropAndMask)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LayerTextureReadBack(benchmark::State& state) {
  Scene& scene = TheScene();
  const auto layers = scene.LayerTexture(8);
  for (auto _ : state) {
    const auto readBack = Utl::ToTexture2D(layers->target, true, Platform::Render::TextureFormat::RGBA32);
    readBack->Destroy();
  }
}
BENCHMARK(BM_LayerTextureReadBack)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LayerMap(benchmark::State& state) {
  Scene& scene = TheScene();
  const auto layers = scene.LayerTexture(8);
  // Read back once before the loop, so that only the conversion from texture to map is timed.
  const auto readBack = Utl::ToTexture2D(layers->target, true, Platform::Render::TextureFormat::RGBA32);
  for (auto _ : state) {
    // Declared inside the loop so that each iteration pays for the map's allocation, as a single
    // SetImage would.
    Pipeline::LayerMap map;
    Pipeline::GenerateLayerMap(readBack, map);
    benchmark::DoNotOptimize(map.data());
  }
  readBack->Destroy();
}
BENCHMARK(BM_LayerMap)->Unit(benchmark::kMillisecond)->UseRealTime();

// One entry in layers for each value in kGeometryLayers, in that order; outlines is the sum over
// all of them, so layers with 10, 2, 3 and 1 outlines give 16.
struct TracedLayers {
  std::vector<Pipeline::Outlines> layers;
  std::size_t outlines = 0;
};

TracedLayers TraceAll(const Pipeline::LayerMap& map) {
  TracedLayers traced;
  for (const int value : kGeometryLayers) {
    // Each layer value gets its own tracing call over the whole map, so the tracing time covers
    // four calls.
    traced.layers.push_back(
        Tracing::MarchingSquares(map, static_cast<std::uint32_t>(value), Drawing::kWidth, Drawing::kHeight));
    traced.outlines += traced.layers.back().size();
  }
  return traced;
}

const Pipeline::LayerMap& ColourLayerMap() {
  // Made once from the 8-sample layers and then kept, so tracing, simplification and the OpenCV
  // contours all work on the same map. Callers fetch it before their loops, which keeps the cost
  // of the first call out of the timing.
  static const Pipeline::LayerMap map = TheScene().LayerMap(8);
  return map;
}

void BM_Tracing(benchmark::State& state) {
  const auto& map = ColourLayerMap();
  std::size_t outlines = 0;
  // Assigned rather than added up, so the counter shows the outlines of one pass however many
  // iterations run.
  for (auto _ : state) outlines = TraceAll(map).outlines;
  state.counters["outlines"] = static_cast<double>(outlines);
}
BENCHMARK(BM_Tracing)->Unit(benchmark::kMillisecond)->UseRealTime();

// The pipeline's fan-out: one job per outline on the system thread pool.
void BM_Simplification(benchmark::State& state) {
  const TracedLayers traced = TraceAll(ColourLayerMap());
  for (auto _ : state) {
    state.PauseTiming();
    // Simplification changes the outlines in place, so each iteration needs the untouched traced
    // ones. Without the copy, the second iteration would be timed on outlines that are already
    // reduced. The pause keeps the copying out of the result.
    auto layers = traced.layers;
    state.ResumeTiming();
    for (auto& outlines : layers) VertexReduction::ReduceGeometry(outlines, kColourReduction);
    benchmark::DoNotOptimize(layers.data());
  }
  // Counted before simplification, so it includes outlines that are later dropped for being too
  // short.
  state.counters["jobs"] = static_cast<double>(traced.outlines);
}
// Real time matters here because the work runs on pool threads, which the calling thread's
// processor time would not include.
BENCHMARK(BM_Simplification)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same work on the calling thread alone: simplify, keep the kept points
// in an array of their own, drop the short outlines.
void BM_SimplificationSerially(benchmark::State& state) {
  const TracedLayers traced = TraceAll(ColourLayerMap());
  // ZhaoSaalfeld compares squared distances, so the tolerance of 5 goes in as 25, while
  // ReduceGeometry above is given the plain 5.
  const float thresholdSqr = kColourReduction * kColourReduction;
  for (auto _ : state) {
    state.PauseTiming();
    auto layers = traced.layers;
    state.ResumeTiming();
    for (auto& outlines : layers) {
      for (auto& outline : outlines) {
        // The kept points end up at the front of the outline and the return value is their number;
        // whatever lies behind them is left over.
        const int kept = VertexReduction::ZhaoSaalfeld(outline, thresholdSqr);
        // Copies the kept points into a vector of their own instead of shrinking the old one, so
        // the large traced buffer is freed. An outline of 500 points with 12 kept ends as a vector
        // of 12.
        outline = std::vector<VertexReduction::Point>(outline.begin(), outline.begin() + kept);
      }
      // The limit itself is dropped too: an outline survives with at least one point more than
      // kMinDroppedPoints.
      std::erase_if(outlines, [](const auto& outline) { return outline.size() <= VertexReduction::kMinDroppedPoints; });
    }
    benchmark::DoNotOptimize(layers.data());
  }
  state.counters["jobs"] = static_cast<double>(traced.outlines);
}
BENCHMARK(BM_SimplificationSerially)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Mesh(benchmark::State& state) {
  Scene& scene = TheScene();
  // The cast makes this 1.333; dividing the two integers would give 1 and a square mesh.
  const float aspect = static_cast<float>(Drawing::kWidth) / Drawing::kHeight;
  for (auto _ : state) benchmark::DoNotOptimize(DataType::Native::Mesh::GenerateMesh(*scene.quad, aspect, true));
}
BENCHMARK(BM_Mesh)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The photo with the background cut out, which SetImage makes when the
// background layer was sampled.
void BM_DisplayTexture(benchmark::State& state) {
  Scene& scene = TheScene();
  const auto layers = scene.LayerTexture(8);
  const auto readBack = Scene::Wrap(Utl::ToTexture2D(layers->target, true, Platform::Render::TextureFormat::RGBA32));
  // One value per layer in the order of Drawing::Samples: 0 cuts the paper out, and the 1s keep
  // ink, red, green and blue.
  const std::vector<float> opaque{0, 1, 1, 1, 1};
  // Made and destroyed once before the loop so that first-use costs stay out of the three timed
  // iterations.
  Pipeline::GenerateDisplayTexture(opaque, *scene.wrapped, readBack.get())->Destroy();
  for (auto _ : state) {
    auto display = Pipeline::GenerateDisplayTexture(opaque, *scene.wrapped, readBack.get());
    display->Destroy();
  }
  readBack->Destroy();
}
BENCHMARK(BM_DisplayTexture)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// --- The edge path's detector ---

void BM_AdaptiveCanny(benchmark::State& state) {
  Scene& scene = TheScene();
  const auto detect = [&scene] {
    // Starts empty and is filled by the detector, then released at the end of each run. The
    // measured time therefore includes making the target, and repeated runs do not pile up
    // textures.
    Pipeline::EngineTarget edges;
    EdgeDetectionGPU::Interface::AdaptiveCanny(scene.working, EdgeDetectionGPU::Interface::ColorFilters(15), 0, 10, 4,
                                               2, false, edges, 10, 0.65f, false, false, false, false);
    Sync(edges);
    edges->Release();
  };
  Warmed(state, detect);
}
BENCHMARK(BM_AdaptiveCanny)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// --- The colour-sampling page: a sample added, the highlight redrawn ---

void BM_HighlightRefresh(benchmark::State& state) {
  Scene& scene = TheScene();
  const int samples = static_cast<int>(state.range(0));
  const std::vector<float> highlight{0, 1, 1, 1, 1};
  const auto refresh = [&] {
    std::unique_ptr<DataType::RenderTexture> layers;
    // The page's refresh classifies and crops again from the start, so this benchmark covers those
    // stages as well as the highlight drawn from their result.
    Pipeline::GenerateLayerDeltaETexture(*scene.wrapped, Scene::Layers(samples), *scene.quad, layers, false, nullptr);
    const auto target = dynamic_cast<DataType::Native::RenderTexture&>(*layers).GetRenderTexture();
    const auto marked = Pipeline::GenerateHighlightTexture(highlight, target);
    // The highlight is drawn last and reads the layer texture, so waiting for it waits for the
    // earlier passes too.
    Sync(marked);
    marked->Release();
    // Comes last because target refers to the texture that this wrapper owns.
    layers->Destroy();
  };
  Warmed(state, refresh);
}
BENCHMARK(BM_HighlightRefresh)
    ->ArgName("samples")
    ->Arg(8)
    ->Arg(32)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// --- OpenCV on the same images ---

#ifdef TAMBLE_BENCH_OPENCV
void BM_OpenCVCanny(benchmark::State& state) {
  // Built outside the loop from the same bytes that filled the photo texture, so preparing the
  // OpenCV input is not timed.
  const PhotoBench::CannyReference reference(TheScene().drawing.rgba, Drawing::kWidth, Drawing::kHeight);
  for (auto _ : state) benchmark::DoNotOptimize(reference.Run());
  // One more run after the loop, outside the timing, to get the count.
  state.counters["edges"] = static_cast<double>(reference.Run());
}
BENCHMARK(BM_OpenCVCanny)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenCVContours(benchmark::State& state) {
  const PhotoBench::ContourReference reference(ColourLayerMap(), Drawing::kWidth, Drawing::kHeight,
                                               {std::begin(kGeometryLayers), std::end(kGeometryLayers)});
  std::size_t outlines = 0;
  // Uses the same tolerance as BM_Simplification, since this time is set against tracing and
  // simplification together.
  for (auto _ : state) outlines = reference.Run(kColourReduction);
  state.counters["outlines"] = static_cast<double>(outlines);
}
BENCHMARK(BM_OpenCVContours)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenCVLabCiede2000(benchmark::State& state) {
  const auto samples = Drawing::Samples(static_cast<int>(state.range(0)));
  const PhotoBench::Ciede2000Reference reference(TheScene().drawing.rgba, Drawing::kWidth, Drawing::kHeight, samples);
  for (auto _ : state) benchmark::DoNotOptimize(reference.Run());
}
BENCHMARK(BM_OpenCVLabCiede2000)->ArgName("samples")->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

void PrintRatio(const PhotoBench::RecordingReporter& reporter, const char* what, const std::string& ours,
                const std::string& reference) {
  const double a = reporter.Find(ours);
  const double b = reporter.Find(reference);
  // Find returns -1 for a benchmark that did not run, for example when a filter left it out, and
  // its line is then skipped. The test on b also prevents a division by zero. With 30 ms against
  // 20 ms the line ends in 1.50x, so values above 1 mean the reference is faster.
  if (a < 0 || b <= 0) return;
  std::printf("%-44s %10.2f ms %10.2f ms %8.2fx\n", what, a, b, a / b);
}

}  // namespace

// Written out in place of BENCHMARK_MAIN because the ratios need a reporter that keeps the times
// after the runs have ended.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Initialize has removed the flags it knows from argv, so anything left over is a mistyped or
  // unknown argument and stops the program before any benchmark starts.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  PhotoBench::RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // The widths match the rows below: 13 is ten digits plus " ms", and 9 is eight digits plus "x".
  std::printf("\n%-44s %13s %13s %9s\n", "ratio", "ours", "reference", "ours/ref");
  // Find matches by prefix, so the closing slash is needed: without it, BM_Simplification would
  // also match BM_SimplificationSerially. The slash is present in the names because options such
  // as real time add a part after it.
  PrintRatio(reporter, "simplification fanned out / serially", "BM_Simplification/", "BM_SimplificationSerially/");
#ifdef TAMBLE_BENCH_OPENCV
  PrintRatio(reporter, "adaptive Canny / OpenCV Canny", "BM_AdaptiveCanny/", "BM_OpenCVCanny/");
  {
    const double tracing = reporter.Find("BM_Tracing/");
    const double simplification = reporter.Find("BM_Simplification/");
    const double contours = reporter.Find("BM_OpenCVContours/");
    // The OpenCV contour run covers both stages, so the two times are added before comparing. Each
    // is checked first, as a -1 for a stage that did not run would otherwise distort the sum. With
    // 30 ms and 20 ms against 40 ms the line shows 1.25x.
    if (tracing > 0 && simplification > 0 && contours > 0) {
      std::printf("%-44s %10.2f ms %10.2f ms %8.2fx\n", "tracing + simplification / OpenCV contours",
                  tracing + simplification, contours, (tracing + simplification) / contours);
    }
  }
  PrintRatio(reporter, "classification, 8 samples / OpenCV Lab+CIEDE2000", "BM_Classification/samples:8/",
             "BM_OpenCVLabCiede2000/samples:8/");
  PrintRatio(reporter, "classification, 32 samples / OpenCV Lab+CIEDE2000", "BM_Classification/samples:32/",
             "BM_OpenCVLabCiede2000/samples:32/");
  // The whole road beside what OpenCV takes for the stages it has: the
  // colour path's classification and the edge path's edges, then outlines.
  {
    // Divides the whole SetImage time by one OpenCV stage plus its contours: 300 ms against 80 +
    // 20 ms gives 3.00x. SetImage also does work the reference lacks, such as the mesh and the
    // texture transfers, so this is not a like-for-like comparison.
    const auto road = [&](const char* what, const std::string& ours, const std::string& stage) {
      const double whole = reporter.Find(ours);
      const double first = reporter.Find(stage);
      const double contours = reporter.Find("BM_OpenCVContours/");
      if (whole < 0 || first <= 0 || contours <= 0) return;
      std::printf("%-44s %10.2f ms %10.2f ms %8.2fx\n", what, whole, first + contours, whole / (first + contours));
    };
    road("SetImage, 8 samples / OpenCV stages", "BM_SetImage/samples:8/edges:0/", "BM_OpenCVLabCiede2000/samples:8/");
    road("SetImage, 32 samples / OpenCV stages", "BM_SetImage/samples:32/edges:0/",
         "BM_OpenCVLabCiede2000/samples:32/");
    // The contour time added here was measured on the colour layer map, not on the detected edges,
    // so it stands in for the outline stage of the edge path.
    road("SetImage, edges / OpenCV stages", "BM_SetImage/samples:8/edges:1/", "BM_OpenCVCanny/");
  }
#else
  std::printf("OpenCV references left out: this build found no OpenCV (scripts/setup-bench-opencv.sh installs it).\n");
#endif
  benchmark::Shutdown();
  return 0;
}
