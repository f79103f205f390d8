/*
 * Describes to Lua the objects that scripts see as globals, each through a function that builds
 * its host type on the first call and returns the same one afterwards. The types with fields are
 * filled in by a lambda, while those without go through Named. The types hold member pointers
 * rather than values, so one type serves the objects of any script system.
 */
#include "simulation/Scripting/ScriptApiTypes.h"

#include "simulation/Scripting/Lua/HostTypes.h"

namespace TambleEngine::Play::Systems::ScriptApiTypes {

using Platform::Lua::Access;

const HostType<ScriptSystem::Input>& InputType() {
  // The lambda adds the fields before the const static is set, and C++ makes other threads wait
  // for that, so no caller sees a half-filled type.
  static const HostType<ScriptSystem::Input> type = [] {
    using T = ScriptSystem::Input;
    HostType<T> t("Input");
    t.Field("right", &T::right, Access::ReadOnly).Field("left", &T::left, Access::ReadOnly);
    t.Field("up", &T::up, Access::ReadOnly).Field("down", &T::down, Access::ReadOnly);
    return t;
  }();
  return type;
}

const HostType<ScriptSystem::Time>& TimeType() {
  static const HostType<ScriptSystem::Time> type = [] {
    using T = ScriptSystem::Time;
    HostType<T> t("Time");
    t.Field("delta", &T::delta, Access::ReadOnly).Field("time", &T::time, Access::ReadOnly);
    return t;
  }();
  return type;
}

const HostType<ScriptSystem::Game>& GameType() {
  static const HostType<ScriptSystem::Game> type = [] {
    using T = ScriptSystem::Game;
    HostType<T> t("Game");
    t.Field("collectableCount", &T::collectableCount, Access::ReadOnly);
    t.Field("maxCollectableCount", &T::maxCollectableCount, Access::ReadOnly);
    // This names the pointer member, not a record, so the type stays valid although playerData
    // changes between steps and can be null.
    t.Object("playerData", &T::playerData, DataType::Scripting::Lua::ObjectStateDataType(), Access::ReadOnly);
    return t;
  }();
  return type;
}

namespace {

// Each T has its own static, so name counts only in the first call for that T; a later call with
// another name would still get the first.
template <class T>
const HostType<T>& Named(const char* name) {
  static const HostType<T> type(name);
  return type;
}

}  // namespace

const HostType<ScriptSystem::Manipulate>& ManipulateType() { return Named<ScriptSystem::Manipulate>("Manipulate"); }
const HostType<ScriptSystem::Effect>& EffectType() { return Named<ScriptSystem::Effect>("Effect"); }
const HostType<ScriptSystem::SpeechBubble>& SpeechBubbleType() {
  return Named<ScriptSystem::SpeechBubble>("SpeechBubble");
}
const HostType<ScriptSystem::ScriptDebug>& ScriptDebugType() { return Named<ScriptSystem::ScriptDebug>("Debug"); }
const HostType<ScriptSystem::Tag>& TagType() { return Named<ScriptSystem::Tag>("Tag"); }
const HostType<ScriptSystem::Cast>& CastType() { return Named<ScriptSystem::Cast>("Cast"); }

}  // namespace TambleEngine::Play::Systems::ScriptApiTypes
