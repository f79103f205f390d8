// Shows a text bubble over a game object for a time when a level script
// asks for it. The base shows nothing; the engine-backed system of the play
// simulation draws the bubbles. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "level/Systems/SuperSystem.h"

namespace TambleEngine::Play::Systems {

class SpeechSystem : public SuperSystem {
public:
  using SuperSystem::SuperSystem;
  // The text over the object with that identifier for duration seconds.
  virtual void Say(std::uint32_t /*identifier*/, const std::string& /*text*/, float /*duration*/) {}
  // Once per frame while the session runs.
  virtual void Update() {}
};

}  // namespace TambleEngine::Play::Systems
