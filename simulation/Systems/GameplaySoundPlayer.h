// What the effect system needs of the audio manager: a gameplay sound by
// its clip list's name with a volume multiplier, without unpausing
// (AudioManager::Play with Gameplay). The play screen's audio manager
// installs itself; until then levels are silent. Main thread only.
#pragma once

#include <memory>
#include <string>

namespace TambleEngine::Play::Systems {

class GameplaySoundPlayer {
public:
  virtual ~GameplaySoundPlayer() = default;
  virtual void PlayGameplaySound(const std::string& clipListName, float volumeMultiplier) = 0;

  static GameplaySoundPlayer& Current();
  // None puts the silent default back.
  static void Install(std::unique_ptr<GameplaySoundPlayer> player);
};

}  // namespace TambleEngine::Play::Systems
