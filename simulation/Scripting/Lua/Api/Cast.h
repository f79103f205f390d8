// "Cast": a ray cast for the calling script. The cast runs when the step is
// resolved, after the merge, so it sees the step's changes; a hit is handed
// to the script's "OnRaycast" in the next step with a record of the hit
// object that is merged onto it afterwards. A script without "OnRaycast"
// would never consume its hits, so its rays are not cast at all.
#pragma once

#include <string>

#include "simulation/Scripting/Lua/Api/ScriptApiContext.h"

namespace TambleEngine::Play::Systems::Api {

class Cast {
public:
  explicit Cast(ScriptApiContext& initialContext) : context(initialContext) {}
  void Ray(std::string identifier, float originX, float originY, float dirX, float dirY, float distance);

private:
  ScriptApiContext& context;
};

}  // namespace TambleEngine::Play::Systems::Api
