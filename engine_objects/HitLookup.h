// How hit records of the overlap and ray queries find the placed instance
// and the tags behind a guid. Instances belong to the level model, a layer
// above this one, so the level registers the two look-ups; until it does,
// no guid has an instance. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "engine_objects/TagItemFlags.h"

namespace TambleEngine::Play {
class Instance;
}

namespace TambleEngine::DataType {

class HitLookup {
public:
  using TAG = Play::TagItemFlags::TAG;

  // The instance's own tag and its behaviour's, when it has a behaviour.
  struct Tags {
    TAG instance = TAG::ALL;
    std::optional<TAG> behavior;
  };

  struct Functions {
    // The instance of that guid in the playing level's active scenes, or null.
    std::function<Play::Instance*(std::uint32_t guid)> findInstance;
    std::function<Tags(const Play::Instance& instance)> tagsOf;
  };

  static void Register(Functions functions);
  static Play::Instance* FindInstance(std::uint32_t guid);
  static std::optional<Tags> TagsOf(const Play::Instance& instance);
};

}  // namespace TambleEngine::DataType
