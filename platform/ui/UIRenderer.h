// Draws every active canvas onto the active render target (normally the
// screen) in draw order, over what is already there: call it last in the
// frame's drawing. Graphics that share a texture and a clip are drawn in one
// call, a graphic joining an earlier call when nothing drawn since overlaps
// it, so the picture is the same as drawing one by one. Graphics that are
// fully transparent, off screen or outside their masks are skipped.
// Nothing is drawn without a live graphics context.
#pragma once

#include <string>

namespace Platform::UI {

struct UIRenderStats {
  int canvases = 0;
  int graphics = 0;  // graphics that produced geometry
  int batches = 0;   // draw calls
  int vertices = 0;
};

class UIRenderer {
public:
  static constexpr const char* kDefaultShaderName = "UI/Default";

  static void Render();
  // Makes this frame's batches (Render then draws them) and tells whether
  // the screen still shows exactly them: the last frame drawn on it drew
  // the same geometry with the same, unchanged textures, and nothing was
  // drawn on the screen since. Such a frame need not be drawn again.
  static bool ScreenIsCurrent();
  static UIRenderStats LastStats();
  // The shader of the default canvas material, looked up by name; an empty
  // name restores the built-in one. Takes effect from the next frame drawn.
  static void SetDefaultShader(std::string name);
  static const std::string& DefaultShader();
};

}  // namespace Platform::UI
