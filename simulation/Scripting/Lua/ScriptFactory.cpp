#include "simulation/Scripting/Lua/ScriptFactory.h"

#include "engine_objects/Creator.h"
#include "level/Scripting/ScriptStateHolder.h"
#include "platform/lua/ModuleLibrary.h"
#include "simulation/Scripting/Lua/HostTypes.h"
#include "simulation/Scripting/Lua/Script.h"

namespace TambleEngine::DataType::Scripting::Lua {

void ScriptFactory::Register() {
  Platform::Lua::ModuleLibrary::Default();
  ObjectStateDataType();
  CastHitDataType();
  Creator::RegisterScripts({
      [](const std::string& name, GameObject& gameObject) -> std::unique_ptr<ObjectScript> {
        return std::make_unique<Script>(
            name, &gameObject,
            std::make_unique<Platform::Lua::Interpreter>(Platform::Lua::Limits(),
                                                         Platform::Lua::ModuleLibrary::Default()));
      },
      [](const std::string& name, GameObject* gameObject) -> std::unique_ptr<ObjectScript> {
        return std::make_unique<ScriptStateHolder>(name, gameObject);
      },
  });
}

}  // namespace TambleEngine::DataType::Scripting::Lua
