// What the player's control scheme needs of the play screen around it: the
// health display, gameplay sounds, the two-dimensional shadows, and whether
// the player's equipped skins may be put on (the persistent managers exist
// and no onboarding runs). The play screen installs its own; until then
// nothing is shown or heard and no skin is put on. Main thread only.
#pragma once

#include <memory>
#include <string>

namespace TambleEngine::Play::Control {

class PlayerPresentation {
public:
  virtual ~PlayerPresentation() = default;

  virtual void OnHealthChanged(int health) = 0;
  // A gameplay sound by its clip list's name at default volume.
  virtual void PlaySound(const std::string& clipListName) = 0;
  virtual void SetShadowsActive(bool active) = 0;
  virtual bool MayDressInEquippedSkins() = 0;

  static PlayerPresentation& Current();
  // None puts the silent default back.
  static void Install(std::unique_ptr<PlayerPresentation> presentation);
};

}  // namespace TambleEngine::Play::Control
