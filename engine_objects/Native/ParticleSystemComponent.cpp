/*
 * Advances a run by the frame time multiplied by the simulation speed, so a duration of 2 at speed
 * 2 ends after one second; a looping run's time keeps growing.
 */
#include "engine_objects/Native/ParticleSystemComponent.h"

#include "platform/engine/Clock.h"

namespace TambleEngine::DataType::Native {

void ParticleSystemComponent::Play() {
  time = 0;
  playing = true;
}

void ParticleSystemComponent::Update() {
  if (!playing) return;
  time += static_cast<float>(Platform::Engine::Clock::DeltaTime()) * simulationSpeed;
  if (!loop && time >= duration) playing = false;
}

}  // namespace TambleEngine::DataType::Native
