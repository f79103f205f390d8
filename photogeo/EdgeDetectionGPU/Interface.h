// The Canny edge detector of the photo pipeline, run entirely as shader
// passes: the stages, one run of the chain and the adaptive entry point
// that measures the edge share in a first run and derives the hysteresis
// thresholds of the second. Main thread only, not re-entrant.
//
// The edge map it hands back is an 8-bit RGBA render texture of the input's
// size: edge pixels are opaque white (1, 1, 1, 1), all others opaque black
// (0, 0, 0, 1).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "photogeo/EdgeDetectionGPU/Utility.h"

namespace Platform::Render {
class Mesh;
}

namespace EdgeDetectionGPU {

class Interface {
public:
  static constexpr const char* kClassName = "EdgeDetectionGPU.Interface";

  // Flags: the colour channels whose gradients are combined.
  enum class ColorFilters : int { RED = 1, GREEN = 2, BLUE = 4, GRAY = 8, CIEDE = 16 };
  enum class BlendOp : int { ADD = 0, MAX_R = 1 };

  using TexturePtr = Utility::TexturePtr;
  using RenderTexturePtr = Utility::RenderTexturePtr;

  // Largest side the tracing passes follow chains on; larger images get
  // the single pass that joins neighbours of strong pixels only.
  static constexpr int kMaxTraceSize = 4096;
  // Thresholds of the measuring run.
  static constexpr float kMeasuringThreshold = 0.2f;

  // The entry point: a measuring run, then the result run with the
  // thresholds derived from it. cannyTex receives the edge map (a new
  // render texture, or a temporary one when cannyTexTemporary), owned by
  // the caller.
  static void AdaptiveCanny(const TexturePtr& tex, ColorFilters filterFlags, int blurIterations, int traceIterations,
                            int dilateIterations, int erodeIterations, bool dilateErodeSwap, RenderTexturePtr& cannyTex,
                            int medianIterations, float dirConvergeThreshold, bool sobelKernelSmall,
                            bool cannyTexTemporary, bool closeMap, bool anchor);

  // One run of the chain. With calculateThresholds, lTh and hTh are
  // overwritten from the share of edge pixels.
  static void Canny(const TexturePtr& tex, ColorFilters filterFlags, int blurIterations, int traceIterations,
                    float& lTh, float& hTh, int dilateIterations, int erodeIterations, bool dilateErodeSwap,
                    RenderTexturePtr& cannyTex, bool calculateThresholds, int medianIterations,
                    float dirConvergeThreshold, bool sobelKernelSmall, bool cannyTexTemporary, bool closeMap,
                    bool anchor);

  // The gradient image of a run (the chosen channels' gradients combined by
  // MAX_R) into output, the pair sized to tex and used as scratch. The
  // packed form takes red, green, blue and grey through each pass at once
  // and gives exactly what the per-channel form gives; a selection with
  // CIEDE goes channel by channel.
  static void GradientImage(const TexturePtr& tex, ColorFilters filterFlags, int blurIterations, int medianIterations,
                            bool sobelKernelSmall, Utility::SwapTexture& pair, const RenderTexturePtr& output);
  static void ChannelGradientImage(const TexturePtr& tex, ColorFilters filterFlags, int blurIterations,
                                   int medianIterations, bool sobelKernelSmall, Utility::SwapTexture& pair,
                                   const RenderTexturePtr& output);
  static void PackedGradientImage(const TexturePtr& tex, ColorFilters filterFlags, int blurIterations,
                                  int medianIterations, bool sobelKernelSmall, Utility::SwapTexture& pair,
                                  const RenderTexturePtr& output);

  // The thresholds a measuring run derives from its edge-pixel count.
  static void ThresholdsFromCount(std::uint64_t edgePixels, int width, int height, float& lTh, float& hTh);

  static void Initialize();
  static void UnInitialize();
  static bool IsInitialized();

  // Stages. Those taking the pair blit its source into its target and swap
  // unless said otherwise.
  static void Black(const RenderTexturePtr& output);
  static void Gray(Utility::SwapTexture& pair, ColorFilters filterFlag);
  static void GaussianBlur(Utility::SwapTexture& pair);
  static void MeanBlur(Utility::SwapTexture& pair);
  static void Median(Utility::SwapTexture& pair);
  static void Sobel(Utility::SwapTexture& pair, bool small);
  // The packed forms of Gray (tex into the pair: the chosen ones of red,
  // green, blue and grey in r, g, b, a), Median (each channel on its own)
  // and Sobel with MAX_R (the pair's source into output in one pass: the
  // gradient of the first channel of strictly largest stored magnitude).
  static void GrayPacked(const TexturePtr& tex, Utility::SwapTexture& pair, ColorFilters filterFlags);
  static void MedianPacked(Utility::SwapTexture& pair);
  static void SobelMaxPacked(Utility::SwapTexture& pair, bool small, const RenderTexturePtr& output);
  // Combines the pair's source with output into output (no swap); the
  // pair's target is used as scratch.
  static void BlendOperation(BlendOp blendOp, Utility::SwapTexture& pair, const RenderTexturePtr& output);
  static void DirConverge(Utility::SwapTexture& pair, float threshold);
  static void CannyThinning(Utility::SwapTexture& pair);
  // Hysteresis tracing of the thinned gradient in cannyTex; the pair ends
  // holding the edge image. sobelTex is not read.
  static void CannyTracing(const RenderTexturePtr& cannyTex, Utility::SwapTexture& pair, int interations, float lTh,
                           float hTh, const RenderTexturePtr& sobelTex, const RenderTexturePtr& anchorTex,
                           bool closeMap);
  // CannyTracing with up to jumpsPerPass doublings of the chains in one
  // pass: the same edges in fewer passes (1 is a pass per doubling).
  // Without shortcuts the steps come from trace maps and every walk goes to
  // its full length, also past a seed of the high threshold: the same edges,
  // the plain way. Five: more to a pass saves passes where chains end at
  // strong seeds, but makes a faint chain without one several times slower.
  static constexpr int kJumpsPerPass = 5;
  static void TraceChains(const RenderTexturePtr& cannyTex, Utility::SwapTexture& pair, int interations, float lTh,
                          float hTh, const RenderTexturePtr& anchorTex, bool closeMap, int jumpsPerPass,
                          bool shortcuts = true);
  static void TraceMap(const RenderTexturePtr& sobelTex, const RenderTexturePtr& traceTex, bool clockwise);
  static void CloseMap(const RenderTexturePtr& traceTex);
  static void EdgeMap(Utility::SwapTexture& pair);
  // The number of edge pixels of the edge map in the pair's source,
  // counted on the graphics card; the pair ends holding the count texture.
  static std::uint32_t CountTex(Utility::SwapTexture& pair);
  // The number of edge pixels a run without tracing passes or anchors, with
  // a low threshold not below the high one, finds in the gradient image
  // (the pixels whose thinned magnitude is at least threshold), counted
  // from the gradient without tracing; the pair, of the gradient's size,
  // ends holding the count texture.
  static std::uint32_t CountThinnedEdges(const RenderTexturePtr& gradient, Utility::SwapTexture& pair, float threshold);
  // The number of pixels of image (of the pair's size) whose red is at
  // least threshold; the pair ends holding the count texture.
  static std::uint32_t CountAtLeast(const RenderTexturePtr& image, Utility::SwapTexture& pair, float threshold);
  static void DilateErode(Utility::SwapTexture& pair, int dilateIterations, int erodeIteraions, bool swap);
  // DilateErode with the last pass drawn into output instead of the pair
  // (a plain copy when there is no pass); the pair is scratch then.
  static void DilateErodeInto(Utility::SwapTexture& pair, int dilateIterations, int erodeIteraions, bool swap,
                              const RenderTexturePtr& output);

  // Saves a copy of the texture as name + ".jpg" in the debug album.
  static void ToDisk(const TexturePtr& inputTex, const std::string& name, bool normalize);
  static constexpr const char* kDebugAlbum = "EdgeDetectionGPU";

  // The static state (null or empty before Initialize).
  static Utility::SwapTexture* GetSwapTexture();
  static const std::vector<ColorFilters>& AllFilterFlags();
  static const std::vector<BlendOp>& AllBlendOps();
  static const std::shared_ptr<Platform::Render::Mesh>& CountingMesh();
  static const char* KeywordName(ColorFilters filter);
  static const char* KeywordName(BlendOp blendOp);

private:
  // The count reduction; its first pass counts the edges of the pair's
  // source, or with image given those CountAtLeast counts.
  static std::uint32_t CountPasses(Utility::SwapTexture& pair, const RenderTexturePtr& image, float threshold);
};

constexpr Interface::ColorFilters operator|(Interface::ColorFilters a, Interface::ColorFilters b) {
  return static_cast<Interface::ColorFilters>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr Interface::ColorFilters operator&(Interface::ColorFilters a, Interface::ColorFilters b) {
  return static_cast<Interface::ColorFilters>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr bool Any(Interface::ColorFilters flags) { return static_cast<int>(flags) != 0; }

}  // namespace EdgeDetectionGPU
