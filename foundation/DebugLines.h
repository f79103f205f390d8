// The lines that Debug::DrawLine draws into the play view while the debug
// view is on: one run-long object, "Debug:Lines", whose mesh renderer holds
// every line still within its time, rebuilt once a frame after the updates.
// It draws wherever the world's renderers are drawn. With the debug view
// off nothing is kept and nothing is drawn. Main thread only.
#pragma once

#include <cstddef>
#include <memory>

#include "platform/render/Mesh.h"
#include "platform/render/Vector.h"

namespace TambleEngine {

class DebugLines {
public:
  static constexpr const char* objectName = "Debug:Lines";

  // Off by default; switching it off drops every line.
  static void SetDebugView(bool on);
  static bool IsDebugViewOn();

  // A line between two world points for `duration` seconds of game time,
  // at least the frame it was drawn in. Nothing while the debug view is off.
  static void Add(Platform::Render::Vector3 start, Platform::Render::Vector3 end, Platform::Render::Color colour,
                  double duration);
  static std::size_t LineCount();
  // What is drawn now: two vertices per line, in the order drawn; none
  // before the first line.
  static std::shared_ptr<const Platform::Render::Mesh> CurrentMesh();
};

}  // namespace TambleEngine
