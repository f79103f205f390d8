// The edit-time sound resource; it stores nothing more.
#pragma once

#include <string>

#include "level/Sound.h"

namespace TambleEngine::Edit {

class Sound : public Play::Sound {
public:
  using Play::Sound::Sound;
  std::string_view FullClassName() const override { return "TambleEngine.Edit.Sound"; }
  // The clip loads the shipped sound of that catalogue name. Listeners are
  // not told.
  void LoadDefault(const std::string& path);
};

}  // namespace TambleEngine::Edit
