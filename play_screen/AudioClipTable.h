// The shipped clip lists: every list the game asks for by name, with the
// clips synthesised for it (assets/audio/, made by scripts/make_sounds.py),
// its volume and its order.
#pragma once

#include "play_screen/AudioManager.h"

namespace TambleEngine::GraphicalInterface::AudioClipTable {

// The table with its clips loaded from the streaming assets; a list whose
// file is missing is left empty (and so reported when asked for).
AudioManager::ClipDict Load();

// The list names and file names (without folder and ".wav"), for checks.
struct Entry {
  const char* name;
  std::vector<const char*> files;
  float volume = 1.0f;
  bool randomOrder = true;
};
const std::vector<Entry>& Entries();

}  // namespace TambleEngine::GraphicalInterface::AudioClipTable
