// The GL ES 3 context the renderer draws with: either one made here with no
// display (EGL surfaceless, or a pbuffer), drawing the "screen" into an
// off-screen framebuffer, or the context a window already made current
// (the engine's SDL window), drawing the screen into its default framebuffer.
// At most one lives at a time; every renderer object belongs to it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Platform::Render {

struct ContextState;

class GraphicsContext {
public:
  // Throws std::runtime_error when no GL ES 3 context can be made.
  static std::unique_ptr<GraphicsContext> CreateOffscreen(int width, int height);
  // Uses the GL ES 3 context current on this thread; the caller keeps it
  // current and presents the frames. Throws when none is current.
  static std::unique_ptr<GraphicsContext> AdoptCurrent(int width, int height);

  ~GraphicsContext();
  GraphicsContext(const GraphicsContext&) = delete;
  GraphicsContext& operator=(const GraphicsContext&) = delete;

  // The live context, or null.
  static GraphicsContext* Current();

  bool IsOffscreen() const { return offscreen_; }
  int ScreenWidth() const { return width_; }
  int ScreenHeight() const { return height_; }
  // The window was resized (or the off-screen back buffer should be).
  void SetScreenSize(int width, int height);
  // GL renderer and version, for device information.
  std::string Description() const;

  // Objects remember the generation they were made in; one released after
  // its context ended only forgets its GL names.
  std::uint64_t Generation() const { return generation_; }
  static bool IsLive(std::uint64_t generation);

  // Counts the draws and clears that reached the screen, and the screen's
  // resizes: unchanged, the screen still shows what was last drawn on it.
  std::uint64_t ScreenRevision() const;

  // Renderer-internal state (shaders, active target, shared quads).
  ContextState& State() { return *state_; }

private:
  struct Egl;
  GraphicsContext(bool offscreen, int width, int height, std::unique_ptr<Egl> egl);
  void CreateScreenBuffer();
  void DeleteScreenBuffer();

  bool offscreen_;
  int width_;
  int height_;
  std::uint64_t generation_;
  std::unique_ptr<Egl> egl_;
  std::unique_ptr<ContextState> state_;
  unsigned screenFramebuffer_ = 0;
  unsigned screenColor_ = 0;
  unsigned screenDepth_ = 0;
};

}  // namespace Platform::Render
