/*
 * Decides line by line whether a script's output may be logged: the level cap is tested first,
 * then the run cap, and only admitted lines count towards either.
 */
#include "simulation/Scripting/Lua/ScriptLog.h"

#include "foundation/Debug.h"
#include "simulation/Systems/ScriptText.h"

namespace TambleEngine::DataType::Scripting::Lua {

std::optional<std::string> ScriptLog::Admit(std::string_view text) {
  static constexpr const char* where = "TambleEngine.DataType.Scripting.Lua.Script.Log: ";
  if (lines >= maxLinesPerLevel) {
    if (!levelCapLogged) {
      Debug::LogWarning(where + who + " wrote " + std::to_string(maxLinesPerLevel) +
                        " log lines; its further lines are dropped.");
      levelCapLogged = true;
    }
    return std::nullopt;
  }
  if (linesThisRun >= maxLinesPerRun) {
    // BeginRun resets the line count but not this flag, so a script that exceeds the cap in many
    // runs is reported once.
    if (!runCapLogged) {
      Debug::LogWarning(where + who + " wrote more than " + std::to_string(maxLinesPerRun) +
                        " log lines in one run; lines over that are dropped.");
      runCapLogged = true;
    }
    return std::nullopt;
  }
  ++linesThisRun;
  ++lines;
  return Play::Systems::ScriptText::Plain(text, maxLineLength);
}

}  // namespace TambleEngine::DataType::Scripting::Lua
