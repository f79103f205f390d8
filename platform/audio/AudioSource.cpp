#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Clock.h"

namespace Platform::Audio {

bool AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip) {
  if (!clip || !IsActiveAndEnabled()) return false;
  Sounding();
  sounding_.push_back({std::move(clip), Engine::Clock::Time()});
  return true;
}

const std::vector<AudioSource::OneShot>& AudioSource::Sounding() {
  const double now = Engine::Clock::Time();
  std::erase_if(sounding_, [now](const OneShot& shot) { return now >= shot.startedAt + shot.clip->Length(); });
  return sounding_;
}

}  // namespace Platform::Audio
