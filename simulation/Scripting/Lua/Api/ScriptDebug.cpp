/*
 * Sends script text to the game's log: Log runs the text past the current script's own log first
 * and queues the write only for an admitted line.
 */
#include "simulation/Scripting/Lua/Api/ScriptDebug.h"

#include "foundation/Debug.h"
#include "simulation/Scripting/Lua/Script.h"

namespace TambleEngine::Play::Systems::Api {

void ScriptDebug::DrawLine(float, float, float, float) {
  context.RegisterAsyncAction([](Instance&) {});
}

void ScriptDebug::Log(std::string_view text) {
  auto* script = dynamic_cast<DataType::Scripting::Lua::Script*>(&context.GetCurrentScript());
  if (script == nullptr) return;
  std::optional<std::string> line = script->GetLog().Admit(text);
  if (!line) return;
  // The action owns its line, because text is only a view and may be gone by then.
  context.RegisterAsyncAction([line = std::move(*line)](Instance&) { TambleEngine::Debug::Log(line); });
}

}  // namespace TambleEngine::Play::Systems::Api
