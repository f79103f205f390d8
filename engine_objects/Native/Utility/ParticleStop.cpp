/*
 * Keeps one process-wide handler, replaced by each Install, and passes stop requests to it.
 */
#include "engine_objects/Native/Utility/ParticleStop.h"

namespace TambleEngine::DataType::Native::Utility {
namespace {

ParticleStop::Handler& Installed() {
  static ParticleStop::Handler handler;
  return handler;
}

}  // namespace

void ParticleStop::Install(Handler handler) { Installed() = std::move(handler); }

// The test comes first because calling an empty std::function throws.
bool ParticleStop::Stop(Play::Project& project, DataType::GameObject& effectObject) {
  return Installed() ? Installed()(project, effectObject) : false;
}

}  // namespace TambleEngine::DataType::Native::Utility
