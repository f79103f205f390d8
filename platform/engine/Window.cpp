/*
 * Opens an SDL window with an OpenGL ES context and translates SDL's event queue for the rest of
 * the engine. Quit, focus and pause events go straight to the application or the frame driver,
 * while input and repaint events only set flags in Impl. The two Take calls read and reset those
 * flags, so they report what earlier PollEvents calls gathered. A frame is drawn with Clear, which
 * also fits the viewport, and shown with Present.
 */
#include "platform/engine/Window.h"

#include <SDL.h>
#include <utility>

#include "platform/engine/Application.h"
#include "platform/engine/FrameDriver.h"

namespace Platform::Engine {
namespace {

// Loaded from the context itself, so they match it whether SDL created it
// through EGL or GLX.
using ClearColorFn = void (*)(float, float, float, float);
using ClearFn = void (*)(unsigned int);
using ViewportFn = void (*)(int, int, int, int);
using FlushFn = void (*)();
constexpr unsigned int colorBufferBit = 0x00004000;

}  // namespace

struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  ClearColorFn clearColor = nullptr;
  ClearFn clear = nullptr;
  ViewportFn viewport = nullptr;
  FlushFn flush = nullptr;
  bool confirm = false;
  bool minimized = false;
  bool redraw = true;

  // The context goes before the window it was made for, and both may be null when Open gave up
  // half way. SDL counts subsystem starts, so the last call balances the one in Open.
  ~Impl() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

std::unique_ptr<Window> Window::Open(const std::string& title, int width, int height, std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  // Made only after SDL_InitSubSystem succeeded, because its destructor undoes that start; from
  // here each return cleans up through it.
  auto impl = std::make_unique<Impl>();
  // SDL uses these attributes when it creates the window and the context, so they must be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  impl->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (impl->window) impl->context = SDL_GL_CreateContext(impl->window);
  if (impl->context) {
    impl->clearColor = reinterpret_cast<ClearColorFn>(SDL_GL_GetProcAddress("glClearColor"));
    impl->clear = reinterpret_cast<ClearFn>(SDL_GL_GetProcAddress("glClear"));
    impl->viewport = reinterpret_cast<ViewportFn>(SDL_GL_GetProcAddress("glViewport"));
    impl->flush = reinterpret_cast<FlushFn>(SDL_GL_GetProcAddress("glFlush"));
  }
  // A failed window leaves the context null too, so this test covers each step above. The message
  // is copied before impl is destroyed on return, as that makes further SDL calls.
  if (!impl->context || !impl->clearColor || !impl->clear || !impl->viewport || !impl->flush) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  SDL_GL_SetSwapInterval(0);  // the frame loop paces itself
  // The constructor is private, so make_unique could not call it.
  return std::unique_ptr<Window>(new Window(std::move(impl)));
}

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Window::~Window() = default;

void Window::PollEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT: Application::Quit(); break;
      case SDL_KEYDOWN:
        if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_SPACE) impl_->confirm = true;
        break;
      case SDL_MOUSEBUTTONDOWN: impl_->confirm = true; break;
      case SDL_APP_WILLENTERBACKGROUND: FrameDriver::NotifyApplicationPause(true); break;
      case SDL_APP_DIDENTERFOREGROUND: FrameDriver::NotifyApplicationPause(false); break;
      case SDL_WINDOWEVENT:
        switch (event.window.event) {
          case SDL_WINDOWEVENT_FOCUS_GAINED: FrameDriver::NotifyApplicationFocus(true); break;
          case SDL_WINDOWEVENT_FOCUS_LOST: FrameDriver::NotifyApplicationFocus(false); break;
          case SDL_WINDOWEVENT_MINIMIZED:
            impl_->minimized = true;
            FrameDriver::NotifyApplicationPause(true);
            break;
          case SDL_WINDOWEVENT_RESTORED:
            // SDL also reports a restore when a maximised window returns to normal size; only one
            // that follows a minimise may end the pause.
            if (impl_->minimized) FrameDriver::NotifyApplicationPause(false);
            impl_->minimized = false;
            impl_->redraw = true;
            break;
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_MAXIMIZED: impl_->redraw = true; break;
          default: break;
        }
        break;
      default: break;
    }
  }
}

// Reads and resets in one step: several presses between two calls count as one.
bool Window::TakeConfirm() { return std::exchange(impl_->confirm, false); }

bool Window::TakeRedraw() { return std::exchange(impl_->redraw, false); }

void Window::Clear(float red, float green, float blue) {
  // Set at each clear, so a resize takes effect in the next frame.
  impl_->viewport(0, 0, Width(), Height());
  impl_->clearColor(red, green, blue, 1.0f);
  impl_->clear(colorBufferBit);
}

// Swapping an offscreen (pbuffer) surface does nothing, not even submit the
// frame: a software rasteriser then keeps every frame's queued draws and the
// buffers they read, and a headless run grows by megabytes a frame. The
// flush submits the frame whatever the surface; on a window the swap would
// have done the same.
void Window::Present() {
  impl_->flush();
  SDL_GL_SwapWindow(impl_->window);
}

int Window::Width() const {
  int w = 0, h = 0;
  // The size is in pixels, not window units: on a high-DPI display with scale 2, a window 800
  // units wide gives 1600.
  SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  return w;
}

int Window::Height() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  return h;
}

std::string Window::DriverName() const {
  const char* name = SDL_GetCurrentVideoDriver();
  // SDL returns null when no video driver is initialised, and a std::string must not be built from
  // null.
  return name ? name : "";
}

}  // namespace Platform::Engine
