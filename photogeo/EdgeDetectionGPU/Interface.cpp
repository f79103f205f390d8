#include "photogeo/EdgeDetectionGPU/Interface.h"

#include "engine_objects/Native/Texture2DUtility.h"
#include "foundation/Debug.h"
#include "foundation/Profiler.h"
#include "photogeo/EdgeDetectionGPU/InterfaceState.h"
#include "photogeo/EdgeDetectionGPU/RenderTexturePool.h"
#include "photogeo/EdgeDetectionGPU/SwapTexture.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"

namespace EdgeDetectionGPU {

using TambleEngine::Debug;
using TambleEngine::Profiler;

InterfaceState& InterfaceState::Get() {
  static InterfaceState state;
  return state;
}

namespace {

struct ChainOptions {
  int traceIterations = 0;
  int dilateIterations = 0;
  int erodeIterations = 0;
  bool dilateErodeSwap = false;
  bool calculateThresholds = false;
  float dirConvergeThreshold = 0;
  bool cannyTexTemporary = false;
  bool closeMap = false;
  bool anchor = false;
};

// The thinned gradient, which tracing and the measuring count read.
Interface::RenderTexturePtr Thinned(const Interface::RenderTexturePtr& gradient) {
  const Interface::RenderTexturePtr thinned = Utility::CreateRenderTexture(gradient->Width(), gradient->Height(), true);
  Utility::Blit(gradient, thinned, Utility::LoadMaterial("CannyThinning"));
  return thinned;
}

// Everything of a run after its gradient image and its thinning: anchors,
// tracing, the edge count and the dilations and erosions. The pair is
// sized to the gradient; it ends holding scratch.
void RunChain(const Interface::RenderTexturePtr& gradient, const Interface::RenderTexturePtr& thinned,
              Utility::SwapTexture& pair, const ChainOptions& options, float& lTh, float& hTh,
              Interface::RenderTexturePtr& cannyTex) {
  const int width = gradient->Width();
  const int height = gradient->Height();
  Interface::RenderTexturePtr anchorTex;
  if (options.anchor) {
    anchorTex = Utility::CreateRenderTexture(width, height, true);
    Utility::Blit(gradient, pair.Source());
    Interface::DirConverge(pair, options.dirConvergeThreshold);
    Utility::Blit(pair.Source(), anchorTex);
  }

  // Tracing takes the thinned gradient as a texture of its own and keeps
  // only its state in the pair: the traced edges stay in the pair.
  Interface::CannyTracing(thinned, pair, options.traceIterations, lTh, hTh, nullptr, anchorTex, options.closeMap);
  cannyTex = Utility::CreateRenderTexture(width, height, options.cannyTexTemporary);

  const bool morphology = options.dilateIterations > 0 || options.erodeIterations > 0;
  if (options.calculateThresholds || !morphology) Utility::Blit(pair.Source(), cannyTex);
  if (options.calculateThresholds) {
    Utility::Blit(cannyTex, pair.Target(), Utility::LoadMaterial("EdgeMap"));
    pair.Swap();
    Interface::ThresholdsFromCount(Interface::CountTex(pair), width, height, lTh, hTh);
    if (morphology) Utility::Blit(cannyTex, pair.Source());
  }
  // The last step draws into the edge map itself.
  if (morphology) {
    Interface::DilateErodeInto(pair, options.dilateIterations, options.erodeIterations, options.dilateErodeSwap,
                               cannyTex);
  }
  if (anchorTex) Utility::ReleaseTemporary(anchorTex);
}

// The thresholds of the measuring run. Without anchors, and with its equal
// thresholds, a pixel is an edge exactly when its thinned magnitude reaches
// the low one: it is then a seed of its own. Those are counted in the
// thinned gradient; otherwise the run is made as it stands.
void MeasureThresholds(const Interface::RenderTexturePtr& gradient, const Interface::RenderTexturePtr& thinned,
                       Utility::SwapTexture& pair, const ChainOptions& options, float& lTh, float& hTh) {
  if (!options.anchor && lTh >= hTh && Utility::LoadMaterial("CannyThinning") &&
      Utility::LoadMaterial("CannyTracing") && Utility::LoadMaterial("EdgeMap")) {
    const std::uint32_t edges = Interface::CountAtLeast(thinned, pair, lTh);
    Interface::ThresholdsFromCount(edges, gradient->Width(), gradient->Height(), lTh, hTh);
    return;
  }
  Interface::RenderTexturePtr measured;
  RunChain(gradient, thinned, pair, options, lTh, hTh, measured);
  Utility::ReleaseTemporary(measured);
}

// The one ping-pong pair, made on first use and sized before the channel
// passes, so that a selection of no channel still runs on a pair of the
// right size (and finds no edges).
Utility::SwapTexture& SharedPair(int width, int height) {
  InterfaceState& state = InterfaceState::Get();
  if (!state.swapTexture) state.swapTexture = std::make_unique<Utility::SwapTexture>();
  state.swapTexture->Update(width, height, 2);
  return *state.swapTexture;
}

}  // namespace

void Interface::AdaptiveCanny(const TexturePtr& tex, ColorFilters filterFlags, int blurIterations, int traceIterations,
                              int dilateIterations, int erodeIterations, bool dilateErodeSwap,
                              RenderTexturePtr& cannyTex, int medianIterations, float dirConvergeThreshold,
                              bool sobelKernelSmall, bool cannyTexTemporary, bool closeMap, bool anchor) {
  Profiler::BeginSample("AdaptiveCanny");
  float lTh = kMeasuringThreshold;
  float hTh = kMeasuringThreshold;
  if (!tex) {
    // Both runs report the missing photo, as two calls of Canny do.
    RenderTexturePtr measured;
    Canny(tex, filterFlags, blurIterations, 0, lTh, hTh, 0, 0, false, measured, true, medianIterations,
          dirConvergeThreshold, sobelKernelSmall, true, closeMap, anchor);
    Canny(tex, filterFlags, blurIterations, traceIterations, lTh, hTh, dilateIterations, erodeIterations,
          dilateErodeSwap, cannyTex, false, medianIterations, dirConvergeThreshold, sobelKernelSmall, cannyTexTemporary,
          closeMap, anchor);
    Profiler::EndSample();
    return;
  }
  Initialize();
  Utility::SwapTexture& pair = SharedPair(tex->Width(), tex->Height());
  // The two runs differ only after the gradient image, which depends on
  // nothing the measuring run changes: it is made once for both.
  const RenderTexturePtr gradient = Utility::CreateRenderTexture(tex->Width(), tex->Height(), true);
  GradientImage(tex, filterFlags, blurIterations, medianIterations, sobelKernelSmall, pair, gradient);
  const RenderTexturePtr thinned = Thinned(gradient);

  MeasureThresholds(gradient, thinned, pair,
                    {.calculateThresholds = true,
                     .dirConvergeThreshold = dirConvergeThreshold,
                     .cannyTexTemporary = true,
                     .closeMap = closeMap,
                     .anchor = anchor},
                    lTh, hTh);
  RunChain(gradient, thinned, pair,
           {traceIterations, dilateIterations, erodeIterations, dilateErodeSwap, false, dirConvergeThreshold,
            cannyTexTemporary, closeMap, anchor},
           lTh, hTh, cannyTex);

  Utility::ReleaseTemporary(thinned);
  Utility::ReleaseTemporary(gradient);
  pair.Clear();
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
  Utility::SwapTexture& pair = SharedPair(width, height);

  const RenderTexturePtr output = Utility::CreateRenderTexture(width, height, true);
  GradientImage(tex, filterFlags, blurIterations, medianIterations, sobelKernelSmall, pair, output);
  const RenderTexturePtr thinned = Thinned(output);
  RunChain(output, thinned, pair,
           {traceIterations, dilateIterations, erodeIterations, dilateErodeSwap, calculateThresholds,
            dirConvergeThreshold, cannyTexTemporary, closeMap, anchor},
           lTh, hTh, cannyTex);
  Utility::ReleaseTemporary(thinned);
  Utility::ReleaseTemporary(output);
  pair.Clear();
}

void Interface::GradientImage(const TexturePtr& tex, ColorFilters filterFlags, int blurIterations, int medianIterations,
                              bool sobelKernelSmall, Utility::SwapTexture& pair, const RenderTexturePtr& output) {
  if (Any(filterFlags & ColorFilters::CIEDE)) {
    ChannelGradientImage(tex, filterFlags, blurIterations, medianIterations, sobelKernelSmall, pair, output);
  } else {
    PackedGradientImage(tex, filterFlags, blurIterations, medianIterations, sobelKernelSmall, pair, output);
  }
}

void Interface::ChannelGradientImage(const TexturePtr& tex, ColorFilters filterFlags, int blurIterations,
                                     int medianIterations, bool sobelKernelSmall, Utility::SwapTexture& pair,
                                     const RenderTexturePtr& output) {
  Initialize();
  Black(output);
  for (const ColorFilters filter : AllFilterFlags()) {
    if (!Any(filter & filterFlags)) continue;
    pair.Update(tex, 2);
    Gray(pair, filter);
    for (int i = 0; i < blurIterations; ++i) GaussianBlur(pair);
    for (int i = 0; i < medianIterations; ++i) Median(pair);
    Sobel(pair, sobelKernelSmall);
    BlendOperation(BlendOp::MAX_R, pair, output);
  }
}

void Interface::PackedGradientImage(const TexturePtr& tex, ColorFilters filterFlags, int blurIterations,
                                    int medianIterations, bool sobelKernelSmall, Utility::SwapTexture& pair,
                                    const RenderTexturePtr& output) {
  if (!tex) return;
  pair.Update(tex->Width(), tex->Height(), 2);
  GrayPacked(tex, pair, filterFlags);
  // The blur already works on all four channels alike.
  for (int i = 0; i < blurIterations; ++i) GaussianBlur(pair);
  for (int i = 0; i < medianIterations; ++i) MedianPacked(pair);
  SobelMaxPacked(pair, sobelKernelSmall, output);
}

void Interface::ThresholdsFromCount(std::uint64_t edgePixels, int width, int height, float& lTh, float& hTh) {
  const std::uint64_t area = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
  // Whole-number division: the measure is 1 only for an image that is all
  // edges and 0 otherwise, which keeps the low threshold below the high one
  // for every real photo.
  const float ratio = area > 0 ? static_cast<float>(edgePixels / area) : 0.0f;
  lTh = 0.03727169f + ratio * 10.122664f;
  hTh = 0.09785528f + ratio * 2.3841345f;
}

void Interface::Initialize() {
  InterfaceState& state = InterfaceState::Get();
  if (state.initialized) return;
  state.vertices = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
  state.mesh = std::make_shared<Platform::Render::Mesh>();
  state.mesh->SetName("EdgeDetectionGPU.CountingQuad");
  state.mesh->SetVertices(state.vertices);
  state.mesh->SetTriangles({0, 1, 2, 2, 3, 0});
  state.allFilterFlags = {ColorFilters::RED, ColorFilters::GREEN, ColorFilters::BLUE, ColorFilters::GRAY,
                          ColorFilters::CIEDE};
  state.allBlendOps = {BlendOp::ADD, BlendOp::MAX_R};
  state.initialized = true;
}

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

Utility::SwapTexture* Interface::GetSwapTexture() { return InterfaceState::Get().swapTexture.get(); }

const std::vector<Interface::ColorFilters>& Interface::AllFilterFlags() { return InterfaceState::Get().allFilterFlags; }

const std::vector<Interface::BlendOp>& Interface::AllBlendOps() { return InterfaceState::Get().allBlendOps; }

const std::shared_ptr<Platform::Render::Mesh>& Interface::CountingMesh() { return InterfaceState::Get().mesh; }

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
