// How scripts see the shared script API objects: one host type per class,
// built once and used by every interpreter on every thread. Fields the
// system writes are read-only for scripts, so that no script can change
// what another script running at the same time reads.
#pragma once

#include "platform/lua/HostClass.h"
#include "simulation/Scripting/ScriptApi.h"

namespace TambleEngine::Play::Systems::ScriptApiTypes {

using Platform::Lua::HostType;

const HostType<ScriptSystem::Input>& InputType();
const HostType<ScriptSystem::Time>& TimeType();
const HostType<ScriptSystem::Game>& GameType();
const HostType<ScriptSystem::Manipulate>& ManipulateType();
const HostType<ScriptSystem::Effect>& EffectType();
const HostType<ScriptSystem::SpeechBubble>& SpeechBubbleType();
const HostType<ScriptSystem::ScriptDebug>& ScriptDebugType();
const HostType<ScriptSystem::Tag>& TagType();
const HostType<ScriptSystem::Cast>& CastType();

}  // namespace TambleEngine::Play::Systems::ScriptApiTypes
