// The edit-time sound emitter; it stores nothing more.
#pragma once

#include "level/AudioSource.h"

namespace TambleEngine::Edit {

class AudioSource : public Play::AudioSource {
public:
  using Play::AudioSource::AudioSource;
  std::string_view FullClassName() const override { return "TambleEngine.Edit.AudioSource"; }
};

}  // namespace TambleEngine::Edit
