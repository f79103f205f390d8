// The engine's particle system on an effect object: how long one run of the
// effect lasts, whether it loops, how fast it plays, and whether it is
// playing now. A run that does not loop ends by itself once its duration of
// scaled play time has passed.
#pragma once

#include "platform/engine/Component.h"

namespace TambleEngine::DataType::Native {

class ParticleSystemComponent final : public Platform::Engine::Component {
public:
  ParticleSystemComponent(float initialDuration, bool initialLoop) : duration(initialDuration), loop(initialLoop) {}

  float Duration() const { return duration; }
  bool Loop() const { return loop; }
  float SimulationSpeed() const { return simulationSpeed; }
  void SetSimulationSpeed(float speed) { simulationSpeed = speed; }
  // From the start of a run.
  void Play();
  void Stop() { playing = false; }
  bool IsPlaying() const { return playing; }
  // Play time of the current run, in the effect's own seconds.
  float Time() const { return time; }

protected:
  void Update() override;

private:
  float duration;
  bool loop;
  float simulationSpeed = 1;
  float time = 0;
  bool playing = false;
};

}  // namespace TambleEngine::DataType::Native
