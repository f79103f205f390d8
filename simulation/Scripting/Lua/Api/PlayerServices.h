// What the script API asks of the player's control scheme beyond what the
// level model knows of it. The play simulation's control scheme implements
// it; without one those calls have no effect and the getters give their
// resting values.
#pragma once

#include <string>

namespace TambleEngine::Play::Systems::Api {

class PlayerControls {
public:
  virtual ~PlayerControls() = default;
  virtual void SetHealth(int health) = 0;
  virtual void Damage(int damage) = 0;
  // Knows "InvertedControls" and "ResetJump"; other texts are ignored.
  virtual void Signal(const std::string& signal) = 0;
  // Read by script workers while the main thread updates the scheme: the
  // values must not tear.
  virtual bool FacesRight() const = 0;
  // 1 moving right, -1 left, 0 not sideways.
  virtual float XMoveDirection() const = 0;
  virtual float YVelocity() const = 0;
  virtual bool IsImmortal() const = 0;
};

}  // namespace TambleEngine::Play::Systems::Api
