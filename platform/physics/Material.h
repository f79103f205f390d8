// Surface settings of a body's colliders. Friction mixes as the square root
// of the product of the two surfaces, bounciness as the larger of the two.
#pragma once

namespace Platform::Physics {

struct Material {
  float friction = 0.4f;
  float bounciness = 0.0f;

  constexpr bool operator==(const Material&) const = default;
};

}  // namespace Platform::Physics
