// A texture the GPU draws into: colour (8-bit RGBA) plus an optional depth
// buffer. One render target is active at a time (none means the screen);
// drawing and ReadPixels go to it.
#pragma once

#include <memory>

#include "platform/render/Texture.h"

namespace Platform::Render {

// ARGB32 is the 8-bit colour target; its pixels read back as RGBA bytes.
enum class RenderTextureFormat { ARGB32 = 0 };

class RenderTexture : public Texture {
public:
  // Sizes outside 1..16384 throw std::invalid_argument; depthBits 0, 16 or
  // 24 (anything above 0 gets a depth buffer). Wraps by clamping unless set.
  RenderTexture(int width, int height, int depthBits = 0, RenderTextureFormat format = RenderTextureFormat::ARGB32);
  ~RenderTexture() override;

  int Depth() const { return depthBits_; }
  RenderTextureFormat Format() const { return format_; }
  bool IsCreated() const { return framebuffer_ != 0 && OwnsLiveHandle(); }
  // Makes the GPU side; done on first use. Cleared to transparent black.
  void Create();
  // Frees the GPU side; the next use creates it again (empty).
  void Release();
  void Destroy() override { Release(); }

  static void SetActive(std::shared_ptr<RenderTexture> target);
  static std::shared_ptr<RenderTexture> Active();

  unsigned FramebufferHandle() const { return framebuffer_; }

private:
  int depthBits_;
  RenderTextureFormat format_;
  unsigned framebuffer_ = 0;
  unsigned depth_ = 0;
};

}  // namespace Platform::Render
