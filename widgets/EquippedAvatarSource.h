// What the user-name dialog asks of the player's record: the sprite of the
// first equipped item tagged "Avatar". The front end installs the player's;
// until then there is none and the dialog keeps its authored picture.
// Main thread only.
#pragma once

#include <memory>

#include "platform/ui/Sprite.h"

namespace TambleEngine::GraphicalInterface {

class EquippedAvatarSource {
public:
  static constexpr const char* avatarTag = "Avatar";

  virtual ~EquippedAvatarSource() = default;

  // None when the player has no equipped avatar item or it has no picture.
  virtual std::shared_ptr<const Platform::UI::Sprite> EquippedAvatarSprite() const = 0;

  static const EquippedAvatarSource& Current();
  // None puts the default (no avatar) back.
  static void Install(std::unique_ptr<EquippedAvatarSource> source);
};

}  // namespace TambleEngine::GraphicalInterface
