/*
 * Counts what scripts start, both within a step and over this object's life, and refuses more once
 * either limit is reached. Take checks and counts under one lock, so workers calling at once
 * cannot both get the last place.
 */
#include "simulation/Scripting/Lua/Api/SpawnLimit.h"

#include "foundation/Debug.h"

namespace TambleEngine::Play::Systems::Api {

SpawnLimit::SpawnLimit(std::string initialOperation, std::string initialWhat, std::uint32_t initialPerStep,
                       std::uint32_t initialPerLevel)
    : operation(std::move(initialOperation)),
      what(std::move(initialWhat)),
      perStep(initialPerStep),
      perLevel(initialPerLevel) {}

bool SpawnLimit::Take(std::uint64_t step) {
  const std::lock_guard guard(lock);
  // A new step number resets only the step count; total runs on.
  if (step != currentStep) {
    currentStep = step;
    thisStep = 0;
  }
  if (total >= perLevel) {
    if (!levelLogged) {
      Debug::LogWarning(operation + ": Scripts started " + std::to_string(perLevel) + " " + what +
                        " in this level; further ones are not started.");
      levelLogged = true;
    }
    return false;
  }
  // With perStep 16, counts 0 to 15 pass and the 17th call is refused; refusals are not counted.
  if (thisStep >= perStep) {
    if (!stepLogged) {
      Debug::LogWarning(operation + ": Scripts started " + std::to_string(perStep) + " " + what +
                        " in one script step; further ones of a step are not started.");
      stepLogged = true;
    }
    return false;
  }
  ++thisStep;
  ++total;
  return true;
}

}  // namespace TambleEngine::Play::Systems::Api
