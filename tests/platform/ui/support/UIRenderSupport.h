// Headless drawing for the UI tests: the program's off-screen context at a
// chosen size, a cleared screen, read-back, and comparison with the
// reference frames under tests/platform/ui/reference.
#pragma once

#include <string>

#include "platform/render/Graphics.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Screenshot.h"
#include "platform/render/support/RenderTestSupport.h"
#include "platform/ui/Palette.h"
#include "platform/ui/UIRenderer.h"

namespace UITest {

// The context of the program, sized width x height.
inline Platform::Render::GraphicsContext& RenderContext(int width, int height) {
  auto& context = RenderTest::ContextHolder();
  if (!context) context = Platform::Render::GraphicsContext::CreateOffscreen(width, height);
  if (context->ScreenWidth() != width || context->ScreenHeight() != height) context->SetScreenSize(width, height);
  return *context;
}

// Clears the screen to the desk colour, draws the UI and reads it back.
inline Platform::Render::Image RenderUI(Platform::UI::Color background = Platform::UI::Palette::Desk) {
  Platform::Render::RenderTexture::SetActive(nullptr);
  Platform::Render::Graphics::Clear(false, true, {background.r, background.g, background.b, background.a});
  Platform::UI::UIRenderer::Render();
  return Platform::Render::Screenshot::CaptureScreen();
}

inline void ExpectMatchesReference(const Platform::Render::Image& image, const std::string& name) {
  RenderTest::ExpectMatchesReference(image, name, RenderTest::SourceDir() / "tests/platform/ui/reference");
}

}  // namespace UITest
