// The graphics context: one at a time, adopting a window's context, screen
// size changes, and objects that outlive their context.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/render/Graphics.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Screenshot.h"
#include "platform/render/Shader.h"
#include "support/Meshes.h"
#include "support/RenderTestSupport.h"

namespace {

using namespace Platform::Render;

TEST(GraphicsContextTest, OnlyOneContextAtATime) {
  RenderTest::Context();
  EXPECT_THROW(GraphicsContext::CreateOffscreen(8, 8), std::runtime_error);
  EXPECT_THROW(GraphicsContext::AdoptCurrent(8, 8), std::runtime_error);
  EXPECT_NE(GraphicsContext::Current()->Description().find("OpenGL ES"), std::string::npos);
}

TEST(GraphicsContextTest, ScreenSizeChangesTheBackBuffer) {
  GraphicsContext& context = RenderTest::Context();
  context.SetScreenSize(20, 10);
  Graphics::Clear(false, true, {1, 0, 0, 1});
  const Image shot = Screenshot::CaptureScreen();
  EXPECT_EQ(shot.width, 20);
  EXPECT_EQ(shot.height, 10);
  EXPECT_EQ(shot.At(19, 9), (Color32{255, 0, 0, 255}));
  context.SetScreenSize(RenderTest::kScreenWidth, RenderTest::kScreenHeight);
}

// Objects kept past the end of their context neither crash nor reach into
// the next one: they draw again after being rebuilt there.
TEST(GraphicsContextTest, ObjectsOutliveTheirContext) {
  RenderTest::Context();
  auto material = std::make_shared<Material>(Shader::Find("Unlit/Texture"));
  auto texture = RenderTest::Uploaded(1, 1, {{0, 255, 0, 255}});
  material->SetMainTexture(texture);
  auto mesh = RenderTest::Quad(2, 2);
  Graphics::DrawMeshNow(*mesh, Matrix4x4::Identity(), *material);
  auto target = std::make_shared<RenderTexture>(4, 4);
  target->Create();

  RenderTest::ReleaseContext();
  EXPECT_EQ(texture->NativeHandle(), 0u);
  EXPECT_FALSE(target->IsCreated());

  RenderTest::Context();
  Graphics::Clear(false, true, Color::Black());
  Graphics::DrawMeshNow(*mesh, Matrix4x4::Identity(), *material);
  EXPECT_EQ(Graphics::ReadPixels({32, 32, 1, 1})[0], (Color32{255, 255, 255, 255}));  // texture not uploaded here
  texture->Apply();
  Graphics::DrawMeshNow(*mesh, Matrix4x4::Identity(), *material);
  EXPECT_EQ(Graphics::ReadPixels({32, 32, 1, 1})[0], (Color32{0, 255, 0, 255}));
  RenderTexture::SetActive(target);
  EXPECT_TRUE(target->IsCreated());
  RenderTexture::SetActive(nullptr);
}

// A context may end while a render target is still active, and that
// target may be held only by the context.
TEST(GraphicsContextTest, EndsWhileARenderTargetIsActive) {
  RenderTest::Context();
  RenderTexture::SetActive(std::make_shared<RenderTexture>(4, 4));
  RenderTest::ReleaseContext();
  auto kept = std::make_shared<RenderTexture>(4, 4);
  RenderTest::Context();
  RenderTexture::SetActive(kept);
  RenderTest::ReleaseContext();
  EXPECT_FALSE(kept->IsCreated());
  RenderTest::Context();
  EXPECT_EQ(RenderTexture::Active(), nullptr);
}

// The seam to the engine's window: a GL ES 3 context made current by SDL
// (the off-screen video driver here) is adopted, and drawing to the screen
// goes to the window's framebuffer.
TEST(GraphicsContextTest, AdoptsTheCurrentWindowContext) {
  RenderTest::ReleaseContext();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_Window* window = SDL_CreateWindow("test", 0, 0, 32, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    GTEST_SKIP() << SDL_GetError();
  }
  SDL_GLContext gl = SDL_GL_CreateContext(window);
  ASSERT_NE(gl, nullptr) << SDL_GetError();
  {
    auto context = GraphicsContext::AdoptCurrent(32, 16);
    EXPECT_FALSE(context->IsOffscreen());
    Material white(Shader::Find("Unlit/Color"));
    Graphics::Clear(false, true, {0, 0, 1, 1});
    Graphics::DrawMeshNow(*RenderTest::Quad(1, 2), Matrix4x4::Translate({0.5f, 0, 0}), white);
    const Image shot = Screenshot::CaptureScreen();
    EXPECT_EQ(shot.width, 32);
    EXPECT_EQ(shot.At(4, 8), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(shot.At(28, 8), (Color32{255, 255, 255, 255}));
  }
  SDL_GL_DeleteContext(gl);
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(GraphicsContextTest, AdoptingWithoutACurrentContextFails) {
  RenderTest::ReleaseContext();
  EXPECT_THROW(GraphicsContext::AdoptCurrent(8, 8), std::runtime_error);
}

}  // namespace
