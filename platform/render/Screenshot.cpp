/*
 * Makes the wanted target active, reads its whole area back as pixels and then restores the target
 * that was active before. A null target means the screen, which is how CaptureScreen and
 * SaveScreenPng use it.
 */
#include "platform/render/Screenshot.h"

#include "platform/render/Graphics.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/RenderTexture.h"

namespace Platform::Render {

Image Screenshot::Capture(const std::shared_ptr<RenderTexture>& target) {
  // Keeps the earlier target alive until it is active again.
  const auto previous = RenderTexture::Active();
  RenderTexture::SetActive(target);
  Image image;
  const RectInt whole = [&] {
    if (target) return RectInt{0, 0, target->Width(), target->Height()};
    const GraphicsContext* context = GraphicsContext::Current();
    return RectInt{0, 0, context->ScreenWidth(), context->ScreenHeight()};
  }();
  image.width = whole.width;
  image.height = whole.height;
  image.pixels = Graphics::ReadPixels(whole);
  RenderTexture::SetActive(previous);
  return image;
}

Image Screenshot::CaptureScreen() { return Capture(nullptr); }

bool Screenshot::SaveScreenPng(const std::filesystem::path& path) { return ImageCodec::SavePng(path, CaptureScreen()); }

}  // namespace Platform::Render
