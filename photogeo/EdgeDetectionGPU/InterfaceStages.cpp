// The stages of the edge detector: each sets the keywords and parameters
// of its shader and draws through the ping-pong pair.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/Debug.h"
#include "photogeo/EdgeDetectionGPU/Interface.h"
#include "photogeo/EdgeDetectionGPU/InterfaceState.h"
#include "photogeo/EdgeDetectionGPU/SwapTexture.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTexture.h"

namespace EdgeDetectionGPU {

namespace {

void PlainStage(Utility::SwapTexture& pair, const char* shader) { Utility::Blit(pair, Utility::LoadMaterial(shader)); }

int HalfUp(int value) { return (value + 1) / 2; }

// The cached material must not keep a run's textures alive after it.
void ForgetTracingTextures(Platform::Render::Material& material) {
  for (const char* name : {"_CannyTex", "_TraceTex", "_AnchorTex"}) material.SetTexture(name, nullptr);
}

// The most doublings of the chains one tracing pass takes.
constexpr int kMaxJumps = 10;

}  // namespace

void Interface::Black(const RenderTexturePtr& output) {
  Utility::Blit(nullptr, output, Utility::LoadMaterial("Black"));
}

void Interface::Gray(Utility::SwapTexture& pair, ColorFilters filterFlag) {
  Initialize();  // the keyword list, when the stage runs on its own
  const auto material = Utility::LoadMaterial("Gray");
  for (const ColorFilters value : AllFilterFlags()) {
    Utility::EnableKeyword(KeywordName(value), Any(filterFlag & value), material);
  }
  Utility::EnableKeyword("PACKED", false, material);
  Utility::Blit(pair, material);
}

void Interface::GrayPacked(const TexturePtr& tex, Utility::SwapTexture& pair, ColorFilters filterFlags) {
  Initialize();  // the keyword list, when the stage runs on its own
  const auto material = Utility::LoadMaterial("Gray");
  if (!material || pair.Count() < 2) return;
  for (const ColorFilters value : AllFilterFlags()) {
    Utility::EnableKeyword(KeywordName(value), Any(filterFlags & value), material);
  }
  Utility::EnableKeyword("PACKED", true, material);
  // Straight from the photo: the pass reads texels by index, whatever the
  // photo's filtering.
  Utility::Blit(tex, pair.Target(), material);
  pair.Swap();
  Utility::EnableKeyword("PACKED", false, material);
}

void Interface::GaussianBlur(Utility::SwapTexture& pair) { PlainStage(pair, "GaussianBlur"); }

void Interface::MeanBlur(Utility::SwapTexture& pair) { PlainStage(pair, "MeanBlur"); }

void Interface::Median(Utility::SwapTexture& pair) {
  const auto material = Utility::LoadMaterial("Median");
  Utility::EnableKeyword("PACKED", false, material);
  Utility::Blit(pair, material);
}

void Interface::MedianPacked(Utility::SwapTexture& pair) {
  const auto material = Utility::LoadMaterial("Median");
  Utility::EnableKeyword("PACKED", true, material);
  Utility::Blit(pair, material);
  Utility::EnableKeyword("PACKED", false, material);
}

void Interface::CannyThinning(Utility::SwapTexture& pair) { PlainStage(pair, "CannyThinning"); }

void Interface::EdgeMap(Utility::SwapTexture& pair) { PlainStage(pair, "EdgeMap"); }

void Interface::Sobel(Utility::SwapTexture& pair, bool small) {
  const auto material = Utility::LoadMaterial("Sobel");
  Utility::EnableKeyword("KSIZE3", small, material);
  Utility::EnableKeyword("KSIZE5", !small, material);
  Utility::EnableKeyword("SELECT", false, material);
  Utility::Blit(pair, material);
}

void Interface::SobelMaxPacked(Utility::SwapTexture& pair, bool small, const RenderTexturePtr& output) {
  const auto material = Utility::LoadMaterial("Sobel");
  if (!material || !output || pair.Count() < 2) return;
  Utility::EnableKeyword("KSIZE3", small, material);
  Utility::EnableKeyword("KSIZE5", !small, material);
  Utility::EnableKeyword("SELECT", true, material);
  Utility::Blit(pair.Source(), output, material);
  Utility::EnableKeyword("SELECT", false, material);
}

void Interface::BlendOperation(BlendOp blendOp, Utility::SwapTexture& pair, const RenderTexturePtr& output) {
  Initialize();  // the keyword list, when the stage runs on its own
  const auto material = Utility::LoadMaterial("BlendOp");
  for (const BlendOp value : AllBlendOps()) Utility::EnableKeyword(KeywordName(value), value == blendOp, material);
  if (!material || !output || pair.Count() < 2) return;
  Utility::Blit(output, pair.Target());
  material->SetTexture("_OtherTex", pair.Target());
  Utility::Blit(pair.Source(), output, material);
  material->SetTexture("_OtherTex", nullptr);
}

void Interface::DirConverge(Utility::SwapTexture& pair, float threshold) {
  const auto material = Utility::LoadMaterial("DirConverge");
  if (material) material->SetFloat("_Threshold", threshold);
  Utility::Blit(pair, material);
}

void Interface::CannyTracing(const RenderTexturePtr& cannyTex, Utility::SwapTexture& pair, int interations, float lTh,
                             float hTh, const RenderTexturePtr& /*sobelTex*/, const RenderTexturePtr& anchorTex,
                             bool closeMap) {
  TraceChains(cannyTex, pair, interations, lTh, hTh, anchorTex, closeMap, kJumpsPerPass);
}

void Interface::TraceChains(const RenderTexturePtr& cannyTex, Utility::SwapTexture& pair, int interations, float lTh,
                            float hTh, const RenderTexturePtr& anchorTex, bool closeMap, int jumpsPerPass,
                            bool shortcuts) {
  const auto material = Utility::LoadMaterial("CannyTracing");
  if (!material || !cannyTex) return;
  material->SetVector("_Thresholds", {lTh, hTh, 0, 0});
  material->SetTexture("_CannyTex", cannyTex);
  // Seeds are stored in 8 bits: above 1, no state is final.
  material->SetFloat("_FinalSeed", shortcuts ? hTh : 2.0f);
  Utility::EnableKeyword("ANCHOR", anchorTex != nullptr, material);
  if (anchorTex) material->SetTexture("_AnchorTex", anchorTex);

  // The tracing state holds 12-bit pixel positions.
  if (interations >= 1 && (cannyTex->Width() > kMaxTraceSize || cannyTex->Height() > kMaxTraceSize)) {
    TambleEngine::Debug::LogWarning(std::string(kClassName) + ".CannyTracing: Image too large to trace (" +
                                    std::to_string(cannyTex->Width()) + " x " + std::to_string(cannyTex->Height()) +
                                    "), edges only next to strong pixels.");
    interations = 0;
  }
  if (interations < 1) {
    Utility::EnableKeyword("INIT_UV_MAG", true, material);
    Utility::EnableKeyword("INIT_UV", false, material);
    Utility::EnableKeyword("TRACE", false, material);
    Utility::EnableKeyword("FINAL", true, material);
    Utility::Blit(pair, material);
    ForgetTracingTextures(*material);
    return;
  }

  // The steps along the chains come straight from the thinned gradient;
  // only closed gaps need trace maps of their own.
  const bool closing = closeMap && anchorTex && Utility::LoadMaterial("CloseMap");
  const bool traceMaps = closing || !shortcuts;
  Utility::EnableKeyword("TRACE_MAP", traceMaps, material);
  RenderTexturePtr traceTex;
  if (traceMaps) {
    traceTex = Utility::CreateRenderTexture(cannyTex->Width(), cannyTex->Height(), true);
    material->SetTexture("_TraceTex", traceTex);
  }
  // Each half: the pass that starts the chains along its steps, then the
  // half's other doublings, several to a pass.
  for (int half = 0; half < 2; ++half) {
    if (traceMaps) {
      TraceMap(cannyTex, traceTex, half == 0);
      if (closing) CloseMap(traceTex);
    }
    int doublingsLeft = interations - 1;
    const bool lastHalf = half == 1;
    // A half with walks starts from single steps and walks one doubling
    // more: the start pass, which finds the steps, does half the work, and
    // a lookup of the walks costs less than a step.
    const bool single = shortcuts && doublingsLeft > 0;
    if (single) ++doublingsLeft;
    Utility::EnableKeyword("SINGLE", single, material);
    Utility::EnableKeyword("INIT_UV_MAG", half == 0, material);
    Utility::EnableKeyword("INIT_UV", half == 1, material);
    Utility::EnableKeyword("TRACE", true, material);
    Utility::EnableKeyword("FINAL", lastHalf && doublingsLeft == 0, material);
    material->SetInt("_Jumps", 1);
    Utility::Blit(pair, material);
    Utility::EnableKeyword("INIT_UV_MAG", false, material);
    Utility::EnableKeyword("INIT_UV", false, material);
    while (doublingsLeft > 0) {
      const int jumps = std::min({doublingsLeft, std::max(jumpsPerPass, 1), kMaxJumps});
      doublingsLeft -= jumps;
      Utility::EnableKeyword("FINAL", lastHalf && doublingsLeft == 0, material);
      material->SetInt("_Jumps", jumps);
      Utility::Blit(pair, material);
    }
  }
  material->SetInt("_Jumps", 1);
  Utility::EnableKeyword("TRACE_MAP", false, material);
  Utility::EnableKeyword("SINGLE", false, material);
  ForgetTracingTextures(*material);
  if (traceTex) Utility::ReleaseTemporary(traceTex);
}

void Interface::TraceMap(const RenderTexturePtr& sobelTex, const RenderTexturePtr& traceTex, bool clockwise) {
  const auto material = Utility::LoadMaterial("TraceMap");
  Utility::EnableKeyword("CLOCKWISE", clockwise, material);
  Utility::Blit(sobelTex, traceTex, material);
}

void Interface::CloseMap(const RenderTexturePtr& traceTex) {
  if (!traceTex) return;
  const auto material = Utility::LoadMaterial("CloseMap");
  if (!material) return;
  const RenderTexturePtr closed = Utility::CreateRenderTexture(traceTex->Width(), traceTex->Height(), true);
  Utility::Blit(traceTex, closed, material);
  Utility::Blit(closed, traceTex);
  Utility::ReleaseTemporary(closed);
}

std::uint32_t Interface::CountTex(Utility::SwapTexture& pair) { return CountPasses(pair, nullptr, 0); }

std::uint32_t Interface::CountThinnedEdges(const RenderTexturePtr& gradient, Utility::SwapTexture& pair,
                                           float threshold) {
  if (!gradient) return 0;
  const RenderTexturePtr thinned = Utility::CreateRenderTexture(gradient->Width(), gradient->Height(), true);
  Utility::Blit(gradient, thinned, Utility::LoadMaterial("CannyThinning"));
  const std::uint32_t count = CountAtLeast(thinned, pair, threshold);
  Utility::ReleaseTemporary(thinned);
  return count;
}

std::uint32_t Interface::CountAtLeast(const RenderTexturePtr& image, Utility::SwapTexture& pair, float threshold) {
  if (!image) return 0;
  return CountPasses(pair, image, threshold);
}

std::uint32_t Interface::CountPasses(Utility::SwapTexture& pair, const RenderTexturePtr& image, float threshold) {
  using Platform::Render::Graphics;
  Initialize();
  const auto material = Utility::LoadMaterial("PixelCount");
  if (!material || pair.Count() < 2) return 0;
  InterfaceState& state = InterfaceState::Get();
  const int width = pair.Width();
  const int height = pair.Height();
  int readWidth = width;
  int readHeight = height;
  int c = HalfUp(width);
  int d = HalfUp(height);
  const Platform::Render::Matrix4x4 previous = Graphics::ViewProjection();
  Graphics::SetViewProjection(Platform::Render::Matrix4x4::Identity());
  // Edge pixels of an edge map are those of red at least one half.
  material->SetFloat("_Threshold", image ? threshold : 0.5f);
  for (bool first = true;; first = false) {
    const float right = 2.0f * static_cast<float>(c) / static_cast<float>(width) - 1.0f;
    const float bottom = 1.0f - 2.0f * static_cast<float>(d) / static_cast<float>(height);
    state.vertices[0] = {-1, bottom, 0};
    state.vertices[1] = {-1, 1, 0};
    state.vertices[2] = {right, 1, 0};
    state.vertices[3] = {right, bottom, 0};
    state.mesh->SetVertices(state.vertices);
    state.mesh->UploadMeshData(false);

    Utility::EnableKeyword("INIT", first, material);
    material->SetInt("_ReadWidth", readWidth);
    material->SetInt("_ReadHeight", readHeight);
    material->SetTexture("_MainTex", first && image ? image : pair.Source());
    Platform::Render::RenderTexture::SetActive(pair.Target());
    Graphics::DrawMeshNow(*state.mesh, Platform::Render::Matrix4x4::Identity(), *material, 0);
    pair.Swap();

    if (c == 1 && d == 1) break;
    readWidth = c;
    readHeight = d;
    c = HalfUp(c);
    d = HalfUp(d);
  }
  Graphics::SetViewProjection(previous);
  // The material must not keep the pair's texture alive past the run.
  material->SetTexture("_MainTex", nullptr);
  return Utility::CountPixels(pair.Source());
}

void Interface::DilateErode(Utility::SwapTexture& pair, int dilateIterations, int erodeIteraions, bool swap) {
  DilateErodeInto(pair, dilateIterations, erodeIteraions, swap, nullptr);
}

void Interface::DilateErodeInto(Utility::SwapTexture& pair, int dilateIterations, int erodeIteraions, bool swap,
                                const RenderTexturePtr& output) {
  const auto material = Utility::LoadMaterial("DilateErode");
  if (!material) {
    if (output) Utility::Blit(pair.Source(), output);
    return;
  }
  const int first = std::max(dilateIterations, 0);
  const int second = std::max(erodeIteraions, 0);
  // Each run of steps of one kind as passes along rows and along columns of
  // radii 4, 2 and 1 adding up to its length: the first run rows first, the
  // second columns first (the two orders give the same), so that the first
  // run's last column pass and the second run's first one can share a draw.
  struct Pass {
    bool vertical;
    bool dilate;
    int radius;
    int thenRadius;  // the second run's pass drawn with this one, or 0
  };
  std::vector<Pass> passes;
  const auto along = [&passes](bool vertical, bool dilate, int radius) {
    while (radius > 0) {
      const int step = radius >= 4 ? 4 : radius >= 2 ? 2 : 1;
      radius -= step;
      passes.push_back({vertical, dilate, step, 0});
    }
  };
  along(false, !swap, first);
  along(true, !swap, first);
  const std::size_t firstRun = passes.size();
  along(true, swap, second);
  along(false, swap, second);
  if (firstRun > 0 && firstRun < passes.size()) {
    Pass& last = passes[firstRun - 1];
    const Pass& next = passes[firstRun];
    if (last.radius + next.radius <= pair.Height()) {
      last.thenRadius = next.radius;
      passes.erase(passes.begin() + static_cast<std::ptrdiff_t>(firstRun));
    }
  }

  for (std::size_t i = 0; i < passes.size(); ++i) {
    const Pass& pass = passes[i];
    Utility::EnableKeyword("DILATE", pass.dilate, material);
    Utility::EnableKeyword("ERODE", !pass.dilate, material);
    Utility::EnableKeyword("HORIZONTAL", !pass.vertical, material);
    Utility::EnableKeyword("VERTICAL", pass.vertical, material);
    Utility::EnableKeyword("RADIUS4", pass.radius == 4, material);
    Utility::EnableKeyword("RADIUS2", pass.radius == 2, material);
    Utility::EnableKeyword("THEN", pass.thenRadius > 0, material);
    Utility::EnableKeyword("THEN_RADIUS4", pass.thenRadius == 4, material);
    Utility::EnableKeyword("THEN_RADIUS2", pass.thenRadius == 2, material);
    // The last pass may go straight into output.
    if (i + 1 == passes.size() && output) {
      Utility::Blit(pair.Source(), output, material);
    } else {
      Utility::Blit(pair, material);
    }
  }
  for (const char* keyword : {"HORIZONTAL", "VERTICAL", "THEN", "THEN_RADIUS4", "THEN_RADIUS2"}) {
    Utility::EnableKeyword(keyword, false, material);
  }
  if (passes.empty() && output) Utility::Blit(pair.Source(), output);
}

}  // namespace EdgeDetectionGPU
