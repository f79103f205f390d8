// What the controller system and checkpoints need of a character's control
// scheme; the play simulation provides the real one through the Creator.
#pragma once

namespace TambleEngine::DataType {

class ControlScheme {
public:
  static constexpr int STARTHEALTH = 3;

  virtual ~ControlScheme() = default;
  virtual void Update(float time) = 0;
  // Releases what the scheme holds, including its session subscriptions.
  virtual void Destroy() = 0;
  virtual int GetHealth() const = 0;
  // A saved state was loaded: back to the starting health.
  virtual void OnStateLoaded() = 0;
};

}  // namespace TambleEngine::DataType
