// What the player's control scheme drives of the character's skin (the
// progression side dresses it): whether it follows the character, clearing
// it, dressing it in the equipped items, the damage flash, and for a
// platformer character the trail behind it.
#pragma once

#include "platform/engine/Component.h"

namespace TambleEngine::Items {

class ICharacterSkinManager : public Platform::Engine::Component {
public:
  bool IsPlaying() const { return playing; }
  void SetPlaying(bool value) { playing = value; }

  // Stops a running damage indication and clears the additive skin colour.
  virtual void Clear() = 0;
  virtual void UpdateSkinsToCurrentlyEquipped() = 0;
  virtual void IndicateTakeDamage() = 0;
  // Platformer skins: clears the trail and switches it on again shortly
  // after. Other skins have no trail.
  virtual void ResetTrail() {}

private:
  bool playing = false;
};

}  // namespace TambleEngine::Items
