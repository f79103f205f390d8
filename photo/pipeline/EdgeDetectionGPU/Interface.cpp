/*
 * Finds the edges of a picture with a chain of graphics-card passes and writes them into a render
 * target. Canny is the core: each pass works on a shared pair of textures and leaves its result in
 * the pair's source, from where it is copied on. AdaptiveCanny runs Canny twice, first to measure
 * the two thresholds and then to draw with them. The pair, the counting mesh and the lists of
 * filters live in one InterfaceState, which Canny sets up on demand and UnInitialize empties.
 * Since the runs share that pair, they must not overlap.
 */
#include "photo/pipeline/EdgeDetectionGPU/Interface.h"

#include "engine_objects/Native/Texture2DUtility.h"
#include "foundation/Debug.h"
#include "foundation/Profiler.h"
#include "photo/pipeline/EdgeDetectionGPU/InterfaceState.h"
#include "photo/pipeline/EdgeDetectionGPU/RenderTexturePool.h"
#include "photo/pipeline/EdgeDetectionGPU/SwapTexture.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"

namespace EdgeDetectionGPU {

using TambleEngine::Debug;
using TambleEngine::Profiler;

// The one state behind the static methods, built on the first call and kept until the program
// ends.
InterfaceState& InterfaceState::Get() {
  static InterfaceState state;
  return state;
}

void Interface::AdaptiveCanny(const TexturePtr& tex, ColorFilters filterFlags, int blurIterations, int traceIterations,
                              int dilateIterations, int erodeIterations, bool dilateErodeSwap,
                              RenderTexturePtr& cannyTex, int medianIterations, float dirConvergeThreshold,
                              bool sobelKernelSmall, bool cannyTexTemporary, bool closeMap, bool anchor) {
  Profiler::BeginSample("AdaptiveCanny");
  float lTh = kMeasuringThreshold;
  float hTh = kMeasuringThreshold;
  RenderTexturePtr measured;
  // Measuring run: no tracing, dilating or eroding, and calculateThresholds set, so that lTh and
  // hTh, passed by reference, come back as measured values. Its picture is not needed and is
  // released at once.
  Canny(tex, filterFlags, blurIterations, 0, lTh, hTh, 0, 0, false, measured, true, medianIterations,
        dirConvergeThreshold, sobelKernelSmall, true, closeMap, anchor);
  Utility::ReleaseTemporary(measured);
  // Drawing run with the measured thresholds; calculateThresholds is false, so they stay as they
  // are.
  Canny(tex, filterFlags, blurIterations, traceIterations, lTh, hTh, dilateIterations, erodeIterations,
        dilateErodeSwap, cannyTex, false, medianIterations, dirConvergeThreshold, sobelKernelSmall, cannyTexTemporary,
        closeMap, anchor);
  // Photos come seldom: the working targets (several of the photo's size)
  // are not kept alive until the next one.
  RenderTexturePool::Shared().Trim();
  Profiler::EndSample();
}

void Interface::Canny(const TexturePtr& tex, ColorFilters filterFlags, int blurIterations, int traceIterations,
                      float& lTh, float& hTh, int dilateIterations, int erodeIterations, bool dilateErodeSwap,
                      RenderTexturePtr& cannyTex, bool calculateThresholds, int medianIterations,
                      float dirConvergeThreshold, bool sobelKernelSmall, bool cannyTexTemporary, bool closeMap,
                      bool anchor) {
  Initialize();
  if (!tex) {
    Debug::LogError(std::string(kClassName) + ".Canny: Texture is null.");
    cannyTex = nullptr;
    return;
  }
  const int width = tex->Width();
  const int height = tex->Height();
  InterfaceState& state = InterfaceState::Get();
  // Created once and reused by later calls; its textures are given up by the Clear at the end of
  // each run.
  if (!state.swapTexture) state.swapTexture = std::make_unique<Utility::SwapTexture>();
  Utility::SwapTexture& pair = *state.swapTexture;
  // Sized before the channel passes, so that a selection of no channel
  // still runs on a pair of the right size (and finds no edges).
  pair.Update(width, height, 2);

  const RenderTexturePtr output = Utility::CreateRenderTexture(width, height, true);
  // The channels are blended into output one after another, so it has to start black or old
  // contents would show up as edges.
  Black(output);
  for (const ColorFilters filter : state.allFilterFlags) {
    if (!Any(filter & filterFlags)) continue;
    // Loaded from tex again for each channel, because the passes of the previous channel overwrote
    // the pair. With RED and BLUE selected the loop body runs twice and output gathers both
    // results.
    pair.Update(tex, 2);
    Gray(pair, filter);
    for (int i = 0; i < blurIterations; ++i) GaussianBlur(pair);
    for (int i = 0; i < medianIterations; ++i) Median(pair);
    Sobel(pair, sobelKernelSmall);
    BlendOperation(BlendOp::MAX_R, pair, output);
  }

  RenderTexturePtr anchorTex;
  if (anchor) {
    anchorTex = Utility::CreateRenderTexture(width, height, true);
    // The anchors are taken from the blended edges before thinning. This overwrites the pair,
    // which is why output is copied into it again afterwards.
    Utility::Blit(output, pair.Source());
    DirConverge(pair, dirConvergeThreshold);
    Utility::Blit(pair.Source(), anchorTex);
  }

  Utility::Blit(output, pair.Source());
  CannyThinning(pair);
  // Whatever target cannyTex held on entry is replaced, not reused or released here; the caller
  // owns the new one.
  cannyTex = Utility::CreateRenderTexture(width, height, cannyTexTemporary);
  Utility::Blit(pair.Source(), cannyTex);
  // Tracing reads the thinned edges from cannyTex while it works in the pair, so the result has to
  // be copied back afterwards. Without anchor, anchorTex is null.
  CannyTracing(cannyTex, pair, traceIterations, lTh, hTh, nullptr, anchorTex, closeMap);
  Utility::Blit(pair.Source(), cannyTex);

  if (calculateThresholds) {
    // Counting works on a copy, so cannyTex keeps its edges. It comes before dilating and eroding,
    // which would change the number of edge pixels.
    Utility::Blit(cannyTex, pair.Source());
    EdgeMap(pair);
    ThresholdsFromCount(CountTex(pair), width, height, lTh, hTh);
  }
  if (dilateIterations > 0 || erodeIterations > 0) {
    Utility::Blit(cannyTex, pair.Source());
    DilateErode(pair, dilateIterations, erodeIterations, dilateErodeSwap);
    Utility::Blit(pair.Source(), cannyTex);
  }

  Utility::ReleaseTemporary(output);
  if (anchorTex) Utility::ReleaseTemporary(anchorTex);
  pair.Clear();
}

void Interface::ThresholdsFromCount(std::uint64_t edgePixels, int width, int height, float& lTh, float& hTh) {
  // Widened before multiplying: 65536 x 65536 pixels would overflow a 32-bit product.
  const std::uint64_t area = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
  // Whole-number division: the measure is 1 only for an image that is all
  // edges and 0 otherwise, which keeps the low threshold below the high one
  // for every real photo.
  const float ratio = area > 0 ? static_cast<float>(edgePixels / area) : 0.0f;
  // 40000 edge pixels in 1000 x 500 give 40000 / 500000 = 0, so the thresholds are about 0.037 and
  // 0.098. The true fraction 0.08 would give about 0.847 and 0.289, low above high. An image of
  // edges only has ratio 1 and gets about 10.16 and 2.48.
  lTh = 0.03727169f + ratio * 10.122664f;
  hTh = 0.09785528f + ratio * 2.3841345f;
}

void Interface::Initialize() {
  InterfaceState& state = InterfaceState::Get();
  if (state.initialized) return;
  // The corners of a square from -1 to 1. The two triangles below share the diagonal from corner 0
  // to corner 2 and cover it fully.
  state.vertices = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
  state.mesh = std::make_shared<Platform::Render::Mesh>();
  state.mesh->SetName("EdgeDetectionGPU.CountingQuad");
  state.mesh->SetVertices(state.vertices);
  state.mesh->SetTriangles({0, 1, 2, 2, 3, 0});
  // Canny walks this list in order and skips the filters that were not selected, so a filter
  // missing here would never run.
  state.allFilterFlags = {ColorFilters::RED, ColorFilters::GREEN, ColorFilters::BLUE, ColorFilters::GRAY,
                          ColorFilters::CIEDE};
  state.allBlendOps = {BlendOp::ADD, BlendOp::MAX_R};
  state.initialized = true;
}

// Does nothing when not initialized. The vertices may stay, since Initialize assigns them anew,
// and the next Canny call sets everything up again.
void Interface::UnInitialize() {
  InterfaceState& state = InterfaceState::Get();
  if (!state.initialized) return;
  Utility::Clear();
  if (state.mesh) state.mesh->Destroy();
  state.mesh.reset();
  state.allFilterFlags.clear();
  state.allBlendOps.clear();
  state.initialized = false;
}

bool Interface::IsInitialized() { return InterfaceState::Get().initialized; }

// The state keeps ownership; the pointer is null while no pair exists.
Utility::SwapTexture* Interface::GetSwapTexture() { return InterfaceState::Get().swapTexture.get(); }

// Refers to the shared list itself, which is empty before Initialize and after UnInitialize.
const std::vector<Interface::ColorFilters>& Interface::AllFilterFlags() { return InterfaceState::Get().allFilterFlags; }

const std::vector<Interface::BlendOp>& Interface::AllBlendOps() { return InterfaceState::Get().allBlendOps; }

const std::shared_ptr<Platform::Render::Mesh>& Interface::CountingMesh() { return InterfaceState::Get().mesh; }

// Matches one filter at a time; a combination that equals no single enumerator gives an empty
// string.
const char* Interface::KeywordName(ColorFilters filter) {
  switch (filter) {
    case ColorFilters::RED: return "RED";
    case ColorFilters::GREEN: return "GREEN";
    case ColorFilters::BLUE: return "BLUE";
    case ColorFilters::GRAY: return "GRAY";
    case ColorFilters::CIEDE: return "CIEDE";
  }
  return "";
}

const char* Interface::KeywordName(BlendOp blendOp) {
  switch (blendOp) {
    case BlendOp::ADD: return "ADD";
    case BlendOp::MAX_R: return "MAX_R";
  }
  return "";
}

// Works on a copy because the formatting steps change the texture they are given, and destroys
// that copy after saving. A null input, or a texture that is neither a Texture2D nor a
// RenderTexture, is skipped without a message.
void Interface::ToDisk(const TexturePtr& inputTex, const std::string& name, bool normalize) {
  if (!inputTex) return;
  using NativeUtility = TambleEngine::DataType::Native::Texture2D::Utility;
  Utility::Texture2DPtr copy;
  if (auto texture = std::dynamic_pointer_cast<Platform::Render::Texture2D>(inputTex)) {
    copy = NativeUtility::CopyTexture(texture, {}, {}, false, true, Platform::Render::TextureFormat::RGBA32,
                                      Platform::Render::FilterMode::Bilinear);
  } else if (auto target = std::dynamic_pointer_cast<Platform::Render::RenderTexture>(inputTex)) {
    copy = NativeUtility::ToTexture2D(target, false, true, Platform::Render::TextureFormat::ARGB32);
  }
  if (!copy) return;
  Utility::FormatTexture(*copy);
  Utility::Format(*copy, normalize);
  NativeUtility::SaveToDisk(copy, name, kDebugAlbum);
  copy->Destroy();
}

}  // namespace EdgeDetectionGPU
