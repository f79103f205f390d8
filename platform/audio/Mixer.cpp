/*
 * Owns the process's single mixer: Current is null until Install, which destroys the one it
 * replaces.
 */
#include "platform/audio/Mixer.h"

namespace Platform::Audio {
namespace {

std::unique_ptr<Mixer>& Installed() {
  static std::unique_ptr<Mixer> mixer;
  return mixer;
}

}  // namespace

Mixer* Mixer::Current() { return Installed().get(); }

void Mixer::Install(std::unique_ptr<Mixer> mixer) { Installed() = std::move(mixer); }

}  // namespace Platform::Audio
