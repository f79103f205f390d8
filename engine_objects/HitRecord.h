// What the hit records of the overlap and ray queries share: the guid of the
// game object hit, and its placed instance and tag, looked up when first
// asked for and then kept.
#pragma once

#include <cstdint>

#include "engine_objects/TagItemFlags.h"

namespace TambleEngine::Play {
class Instance;
}

namespace TambleEngine::DataType {

class HitRecord {
public:
  using TAG = Play::TagItemFlags::TAG;

  static constexpr std::uint32_t noIdentifier = 0xFFFFFFFFu;
  // The tag of a hit without a placed instance: no flag at all, so that it
  // passes no tag test.
  static constexpr TAG noTag = static_cast<TAG>(0);

  explicit HitRecord(std::uint32_t initialIdentifier) : identifier(initialIdentifier) {}

  // The instance of the guid in the playing level; looked up again while none is found.
  Play::Instance* HitInstance();
  // The behaviour's tag overrides the instance's, unless it is exactly
  // Hidden or ALL; noTag when there is no instance.
  TAG Tag();

  std::uint32_t identifier;
  // ALL: not resolved yet.
  TAG tag = TAG::ALL;
  // Null: not resolved yet.
  Play::Instance* hitInstance = nullptr;
};

}  // namespace TambleEngine::DataType
