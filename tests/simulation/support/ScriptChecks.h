// What the scripting tests ask of a script and of the log.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "foundation/support/LogCapture.h"
#include "simulation/Scripting/Lua/Script.h"

namespace ScriptingTest {

// A number global of the script, or -12345.
inline double NumberOf(TambleEngine::DataType::Scripting::Lua::Script& script, std::string_view global) {
  return script.GetVariable<double>(global).value_or(-12345);
}

// Some line of that type contains every part.
inline bool LoggedLine(const TestSupport::LogCapture& log, TambleEngine::Debug::LogType type,
                       std::initializer_list<std::string_view> parts) {
  for (const auto& entry : log.Entries()) {
    if (entry.type != type) continue;
    bool all = true;
    for (std::string_view part : parts) all = all && entry.message.find(part) != std::string::npos;
    if (all) return true;
  }
  return false;
}

}  // namespace ScriptingTest
