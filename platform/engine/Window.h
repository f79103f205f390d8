// The program's window: SDL2 with an OpenGL ES 3.0 context. Only opened when
// a display is present; the frame loop is the same without it.
#pragma once

#include <memory>
#include <string>

namespace Platform::Engine {

class Window {
public:
  // None (with the reason in `error`) when no display or no GL ES 3 context.
  static std::unique_ptr<Window> Open(const std::string& title, int width, int height, std::string* error = nullptr);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Handles the pending events: closing the window asks the application to
  // quit; focus changes and minimising become the frame driver's focus and
  // pause notifications.
  void PollEvents();
  // Whether Return, Space or a mouse click came since the last call.
  bool TakeConfirm();
  // Whether the window's picture may have been lost (it was shown, exposed,
  // resized or restored) since the last call; true at first.
  bool TakeRedraw();

  void Clear(float red, float green, float blue);
  void Present();
  int Width() const;
  int Height() const;
  // The video driver SDL chose ("x11", "wayland", "offscreen", ...).
  std::string DriverName() const;

private:
  struct Impl;
  explicit Window(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace Platform::Engine
