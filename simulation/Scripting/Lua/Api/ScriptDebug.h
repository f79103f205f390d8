// "Debug": Log writes a script's value to the game's log (as information,
// on the main thread, within the script's log caps, see ScriptLog);
// DrawLine queues an action that does nothing.
#pragma once

#include <string>

#include "simulation/Scripting/Lua/Api/ScriptApiContext.h"

namespace TambleEngine::Play::Systems::Api {

class ScriptDebug {
public:
  explicit ScriptDebug(ScriptApiContext& initialContext) : context(initialContext) {}
  void DrawLine(float xStart, float yStart, float xEnd, float yEnd);
  // text is the value's text form, made by the binding.
  void Log(std::string_view text);

private:
  ScriptApiContext& context;
};

}  // namespace TambleEngine::Play::Systems::Api
