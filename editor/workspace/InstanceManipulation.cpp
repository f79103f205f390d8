/*
 * Turns the pointer into plain arithmetic in the x-y plane: world points, travel, directions and
 * angles. No state is kept here, so the caller remembers where a gesture started.
 */
#include "editor/workspace/InstanceManipulation.h"

#include <cmath>
#include <numbers>

#include "shell/input/InputHandler.h"

namespace TambleEngine::GraphicalInterface::Editor::Manipulation {

Platform::Engine::Vec3 PointerInWorld() {
  const auto screen = InputHandler::CurrentPosition();
  const auto world = InputHandler::ScreenToWorld({screen.x, screen.y});
  return {world.x, world.y, 0};
}

Platform::Engine::Vec3 Moved(Platform::Engine::Vec3 startPosition, Platform::Engine::Vec3 startWorld,
                             Platform::Engine::Vec3 nowWorld) {
  // Adding the travel keeps the grab offset: start x 5, grabbed at 7, pointer now at 10 gives 8.
  return {startPosition.x + nowWorld.x - startWorld.x, startPosition.y + nowWorld.y - startWorld.y, startPosition.z};
}

Platform::Engine::Vec3 Direction(Platform::Engine::Vec3 from, Platform::Engine::Vec3 to) {
  const float dx = to.x - from.x;
  const float dy = to.y - from.y;
  const float length = std::hypot(dx, dy);
  // Coinciding points would divide by zero.
  if (length <= 0) return {1, 0, 0};
  return {dx / length, dy / length, 0};
}

float SignedAngle(Platform::Engine::Vec3 from, Platform::Engine::Vec3 to) {
  // From (1, 0) to (0, 1) the cross is 1 and the dot 0, giving 90. Neither input needs unit
  // length.
  const float cross = from.x * to.y - from.y * to.x;
  const float dot = from.x * to.x + from.y * to.y;
  return std::atan2(cross, dot) * 180.0f / std::numbers::pi_v<float>;
}

}  // namespace TambleEngine::GraphicalInterface::Editor::Manipulation
