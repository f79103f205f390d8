// Makes the running scripts the game objects get through the data-type
// factory: a Lua script with a sandboxed interpreter of its own for every
// script, and state holders for stored scripts. Register once, on the main
// thread, before any level is loaded.
#pragma once

namespace TambleEngine::DataType::Scripting::Lua {

class ScriptFactory {
public:
  // Registers both kinds with TambleEngine::DataType::Creator and reads the
  // shipped modules, so that no worker is the first to ask for them.
  static void Register();
};

}  // namespace TambleEngine::DataType::Scripting::Lua
