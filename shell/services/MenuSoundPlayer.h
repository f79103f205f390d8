// What the UI core needs of the audio manager: a menu sound by its clip
// list's name, at full volume, without unpausing the menu player
// (AudioManager::Play with Menu, -1, false). The play screen's audio
// manager installs itself; until then the UI is silent. Main thread only.
#pragma once

#include <memory>
#include <string>

namespace TambleEngine::GraphicalInterface {

class MenuSoundPlayer {
public:
  virtual ~MenuSoundPlayer() = default;
  virtual void PlayMenuSound(const std::string& clipListName) = 0;

  static MenuSoundPlayer& Current();
  // The current player's sound; an empty name (no sound authored) plays nothing.
  static void PlayIfNamed(const std::string& clipListName);
  // None puts the silent default back.
  static void Install(std::unique_ptr<MenuSoundPlayer> player);
};

}  // namespace TambleEngine::GraphicalInterface
