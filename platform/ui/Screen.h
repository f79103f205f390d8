// The size of the screen the UI is laid out on, in pixels: the live
// graphics context's screen, or a size set for tests and tools.
#pragma once

#include <optional>

namespace Platform::UI {

class Screen {
public:
  static int Width();
  static int Height();
  // A fixed size instead of the context's (none: follow the context). With
  // neither, the screen reads as 1280 x 720.
  static void SetSizeOverride(std::optional<int> width, std::optional<int> height);
  static void ClearSizeOverride() { SetSizeOverride(std::nullopt, std::nullopt); }
};

}  // namespace Platform::UI
