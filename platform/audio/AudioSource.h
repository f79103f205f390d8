// A sound emitter on a scene object. One-shot sounds play on top of each
// other and of what the source plays; each ends when its clip has played
// through at normal speed. There is no mixer behind this layer yet: the
// source keeps what is sounding so that callers and tests can see it.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Component.h"

namespace Platform::Audio {

class AudioClip;

class AudioSource final : public Engine::Component {
public:
  struct OneShot {
    std::shared_ptr<AudioClip> clip;
    double startedAt = 0;  // game time
  };

  // Refused (false) while the component is disabled or its object inactive.
  bool PlayOneShot(std::shared_ptr<AudioClip> clip);
  // The one-shots still sounding at the current game time.
  const std::vector<OneShot>& Sounding();

private:
  std::vector<OneShot> sounding_;
};

// Where the world is heard from; only an enabled listener hears.
class AudioListener final : public Engine::Component {};

}  // namespace Platform::Audio
