#include "simulation/Scripting/Lua/ScriptFactory.h"

#include "engine_objects/Creator.h"
#include "engine_objects/GameObject.h"
#include "level/Scripting/ScriptStateHolder.h"
#include "platform/lua/ModuleLibrary.h"
#include "simulation/Scripting/Lua/HostTypes.h"
#include "simulation/Scripting/Lua/RandomSeed.h"
#include "simulation/Scripting/Lua/Script.h"

namespace TambleEngine::DataType::Scripting::Lua {

void ScriptFactory::Register() {
  Platform::Lua::ModuleLibrary::Default();
  ObjectStateDataType();
  CastHitDataType();
  Creator::RegisterScripts({
      [](const std::string& name, GameObject& gameObject) -> std::unique_ptr<ObjectScript> {
        auto interpreter = std::make_unique<Platform::Lua::Interpreter>(Platform::Lua::Limits(),
                                                                        Platform::Lua::ModuleLibrary::Default());
        // Chunks draw at compile time already: objects get numbers of their
        // own from the start. The script system seeds again, with the level,
        // when the script joins play.
        interpreter->SeedRandom(RandomSeed::For(0, "", gameObject.GetIdentifier(), 0, name, 0));
        return std::make_unique<Script>(name, &gameObject, std::move(interpreter));
      },
      [](const std::string& name, GameObject* gameObject) -> std::unique_ptr<ObjectScript> {
        return std::make_unique<ScriptStateHolder>(name, gameObject);
      },
  });
}

}  // namespace TambleEngine::DataType::Scripting::Lua
