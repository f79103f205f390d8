// A collider's place in its world's slot table and the generation of that
// place: it resolves to null once the collider is destroyed, also after the
// place is given to a new collider (WorldState::Resolve).
#pragma once

#include <cstdint>

namespace Platform::Physics::Internal {

struct ColliderRef {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;

  constexpr bool operator==(const ColliderRef&) const = default;
};

}  // namespace Platform::Physics::Internal
