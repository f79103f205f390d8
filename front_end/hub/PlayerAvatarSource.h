// The player's avatar for the profile and the user-name dialog: the sprite
// of the first equipped catalog item tagged "Avatar". Main thread only.
#pragma once

#include <memory>

#include "widgets/EquippedAvatarSource.h"

namespace TambleEngine::GraphicalInterface {

class PlayerAvatarSource final : public EquippedAvatarSource {
public:
  std::shared_ptr<const Platform::UI::Sprite> EquippedAvatarSprite() const override;

  static void Install();
};

}  // namespace TambleEngine::GraphicalInterface
