// Lets the hit records of the overlap and ray queries find placed instances
// and their tags in the playing level.
#pragma once

namespace TambleEngine::Play {

class QueryHitLookup {
public:
  // Registers the look-ups with the engine object layer; called once at start-up.
  static void Register();
};

}  // namespace TambleEngine::Play
