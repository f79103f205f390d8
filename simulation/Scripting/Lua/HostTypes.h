// How scripts see the records they read and change: the state record, with
// every field under its own name ("obj.xPos", "contact.impulse"), and the
// cast hit ("hitData.identifier", "hitData.instance.xVel"). Built once,
// shared by every interpreter on every thread.
#pragma once

#include "engine_objects/Scripting/ObjectStateData.h"
#include "level/Scripting/CastHitData.h"
#include "platform/lua/HostClass.h"

namespace TambleEngine::DataType::Scripting::Lua {

const Platform::Lua::HostType<ObjectStateData>& ObjectStateDataType();
const Platform::Lua::HostType<CastHitData>& CastHitDataType();

}  // namespace TambleEngine::DataType::Scripting::Lua
