/*
 * Answers the layout size by trying an override, then the current graphics context, then fixed
 * fallback numbers. Width and height are resolved separately, so overriding one leaves the other
 * following the context.
 */
#include "platform/ui/Screen.h"

#include "platform/render/GraphicsContext.h"

namespace Platform::UI {
namespace {

constexpr int kFallbackWidth = 1280;
constexpr int kFallbackHeight = 720;

struct Override {
  std::optional<int> width;
  std::optional<int> height;
};

// The function-local static is built on first use, whatever the initialisation order of other
// files.
Override& SizeOverride() {
  static Override size;
  return size;
}

}  // namespace

int Screen::Width() {
  if (SizeOverride().width) return *SizeOverride().width;
  if (const auto* context = Render::GraphicsContext::Current()) return context->ScreenWidth();
  return kFallbackWidth;
}

int Screen::Height() {
  if (SizeOverride().height) return *SizeOverride().height;
  if (const auto* context = Render::GraphicsContext::Current()) return context->ScreenHeight();
  return kFallbackHeight;
}

void Screen::SetSizeOverride(std::optional<int> width, std::optional<int> height) {
  SizeOverride() = {width, height};
}

}  // namespace Platform::UI
