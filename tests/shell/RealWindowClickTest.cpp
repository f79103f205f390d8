// A click in a real window: the pointer is warped over a button and SDL gets
// a press and a release, which reach the button's listener exactly once
// through the window's event handling, the input handler and the canvas
// dispatch (and once through the UI event system's press). Needs an X
// display: ctest runs it under xvfb-run (tests_shell.RealWindowClick), where
// TAMBLE_REQUIRE_WINDOW turns a missing window into a failure; elsewhere it
// is skipped.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/engine/Window.h"
#include "platform/render/GraphicsContext.h"
#include "platform/ui/SdlInput.h"
#include "shell/support/DispatchFixture.h"

namespace {

using namespace DispatchTest;

bool WindowRequired() { return std::getenv("TAMBLE_REQUIRE_WINDOW") != nullptr; }

class RealWindowClickTest : public DispatchFixture {
protected:
  void SetUp() override {
    DispatchFixture::SetUp();
    Platform::UI::Screen::ClearSizeOverride();
    const char* videoDriver = std::getenv("SDL_VIDEODRIVER");
    if (!WindowRequired() && (videoDriver == nullptr || std::string(videoDriver) != "x11")) {
      GTEST_SKIP() << "needs an X display (run under xvfb-run with SDL_VIDEODRIVER=x11)";
    }
    std::string reason;
    window = Platform::Engine::Window::Open("RealWindowClickTest", kWidth, kHeight, &reason);
    ASSERT_NE(window, nullptr) << reason;
    ASSERT_EQ(window->DriverName(), "x11");
    graphics = Platform::Render::GraphicsContext::AdoptCurrent(window->Width(), window->Height());
    Platform::UI::SdlInput::Install();
  }

  void TearDown() override {
    if (Platform::UI::SdlInput::IsInstalled()) Platform::UI::SdlInput::Uninstall();
    DispatchFixture::TearDown();
    graphics.reset();
    window.reset();
  }

  // One frame as the program runs it: the window's events, then the frame.
  void WindowFrame() {
    window->PollEvents();
    Frame();
  }

  static void PushButton(Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    event.button.which = 0;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }

  std::unique_ptr<Platform::Engine::Window> window;
  std::unique_ptr<Platform::Render::GraphicsContext> graphics;
};

TEST_F(RealWindowClickTest, ASyntheticClickReachesTheButtonsListenerOnce) {
  Caller& page = MakeCanvas("Page");
  const int width = Platform::UI::Screen::Width();
  const int height = Platform::UI::Screen::Height();
  Listener& button = MakeButton(page, "Button", {width / 2.0f - 50, height / 2.0f - 25}, {100, 50});
  int clicks = 0;
  int presses = 0;
  button.SetPointerUp([&clicks] { ++clicks; });
  button.SetPointerDown([&presses] { ++presses; });
  StartDispatch();
  for (int i = 0; i < 3; ++i) WindowFrame();

  // Window coordinates run from the top left.
  const int x = width / 2;
  const int y = height / 2;
  SDL_WarpMouseInWindow(SDL_GL_GetCurrentWindow(), x, y);
  PushButton(SDL_MOUSEBUTTONDOWN, x, y);
  for (int i = 0; i < 3; ++i) WindowFrame();
  EXPECT_EQ(clicks, 0);
  PushButton(SDL_MOUSEBUTTONUP, x, y);
  for (int i = 0; i < 5; ++i) WindowFrame();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(presses, 1);
}

}  // namespace
