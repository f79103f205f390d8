/*
 * Keeps one process-wide set of limits, built with the defaults on first use and replaced whole.
 */
#include "level/LevelLimits.h"

namespace TambleEngine::Play {
namespace {

LevelLimits& Settings() {
  static LevelLimits limits;
  return limits;
}

}  // namespace

const LevelLimits& LevelLimits::Current() { return Settings(); }

void LevelLimits::SetCurrent(const LevelLimits& limits) { Settings() = limits; }

}  // namespace TambleEngine::Play
