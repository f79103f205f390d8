// The edit-time sound resource; it stores nothing more.
#pragma once

#include "level/Sound.h"

namespace TambleEngine::Edit {

class Sound : public Play::Sound {
public:
  using Play::Sound::Sound;
  std::string_view FullClassName() const override { return "TambleEngine.Edit.Sound"; }
};

}  // namespace TambleEngine::Edit
