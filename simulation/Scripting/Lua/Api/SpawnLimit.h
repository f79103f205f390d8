// A cap on how many things scripts may start in one script step and in the
// whole level (spawned instances, particle effects). Taking a unit is
// refused once either cap is reached; the first refusal of each cap is
// logged. Safe to call from every worker at once.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

namespace TambleEngine::Play::Systems::Api {

class SpawnLimit {
public:
  static constexpr std::uint32_t unlimited = 0xFFFFFFFFu;

  // operation names the refused calls in the message ("...Game.Instantiate").
  SpawnLimit(std::string operation, std::string what, std::uint32_t perStep, std::uint32_t perLevel);

  // One more in the step with that number, or false.
  bool Take(std::uint64_t step);
  std::uint32_t PerStep() const { return perStep; }
  std::uint32_t PerLevel() const { return perLevel; }

private:
  std::mutex lock;
  const std::string operation;
  const std::string what;
  const std::uint32_t perStep;
  const std::uint32_t perLevel;
  std::uint64_t currentStep = 0;
  std::uint32_t thisStep = 0;
  std::uint32_t total = 0;
  bool stepLogged = false;
  bool levelLogged = false;
};

}  // namespace TambleEngine::Play::Systems::Api
