/*
 * Queues a ray for the calling script and registers a hit with that script when the queued action
 * runs.
 */
#include "simulation/Scripting/Lua/Api/Cast.h"

#include "level/Scripting/Script.h"

namespace TambleEngine::Play::Systems::Api {

void Cast::Ray(std::string identifier, float originX, float originY, float dirX, float dirY, float distance) {
  DataType::Scripting::Script& script = context.GetCurrentScript();
  if (!script.HasFunction(DataType::Scripting::Script::Function::ONRAYCAST)) return;
  // A pointer is captured because capturing the reference by value would copy the whole Script.
  DataType::Scripting::Script* caller = &script;
  context.RegisterAsyncAction([=, this, identifier = std::move(identifier)](Instance&) {
    DataType::GameObject* hit = context.Raycast(originX, originY, dirX, dirY, distance);
    if (hit == nullptr) return;
    // No record means the hit is dropped.
    DataType::Scripting::ObjectStateData* record = context.TakeHitRecord(*hit);
    if (record != nullptr) caller->RegisterRaycastHit(identifier, hit, record);
  });
}

}  // namespace TambleEngine::Play::Systems::Api
