// What the widgets need of the audio manager beyond the menu sounds: a
// sound by its clip list's name on the gameplay channel (AudioManager::Play
// with Gameplay, -1, false), for the count-down before play. The play
// screen's audio manager installs itself; until then it is silent. Main
// thread only.
#pragma once

#include <memory>
#include <string>

namespace TambleEngine::GraphicalInterface {

class UIGameplaySoundPlayer {
public:
  virtual ~UIGameplaySoundPlayer() = default;
  virtual void PlayGameplaySound(const std::string& clipListName) = 0;

  static UIGameplaySoundPlayer& Current();
  // None puts the silent default back.
  static void Install(std::unique_ptr<UIGameplaySoundPlayer> player);
};

}  // namespace TambleEngine::GraphicalInterface
