// What the currency bar and its particles need of the audio manager: a
// sound of the gameplay channel by its clip list's name at full volume
// (AudioManager::Play with Gameplay, -1, false). The program installs the
// play screen's audio manager behind it; until then nothing sounds.
#pragma once

#include <memory>
#include <string>

namespace TambleEngine::GraphicalInterface {

class CurrencySounds {
public:
  virtual ~CurrencySounds() = default;
  virtual void PlayGameplaySound(const std::string& clipListName) = 0;

  static CurrencySounds& Current();
  // None puts the silent default back.
  static void Install(std::unique_ptr<CurrencySounds> sounds);
};

}  // namespace TambleEngine::GraphicalInterface
