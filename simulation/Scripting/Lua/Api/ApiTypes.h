// How scripts see the script API objects: one host type per class under
// the name scripts use, with every operation under its own name and its
// arguments in their fixed order. Built once, shared by every interpreter
// on every thread.
#pragma once

#include "platform/lua/HostClass.h"
#include "simulation/Scripting/Lua/Api/Cast.h"
#include "simulation/Scripting/Lua/Api/Effect.h"
#include "simulation/Scripting/Lua/Api/Game.h"
#include "simulation/Scripting/Lua/Api/Manipulate.h"
#include "simulation/Scripting/Lua/Api/ScriptDebug.h"
#include "simulation/Scripting/Lua/Api/SpeechBubble.h"
#include "simulation/Scripting/Lua/Api/Tag.h"

namespace TambleEngine::Play::Systems::Api {

using Platform::Lua::HostType;

const HostType<Game>& GameType();
const HostType<Effect>& EffectType();
const HostType<SpeechBubble>& SpeechBubbleType();
const HostType<ScriptDebug>& ScriptDebugType();
const HostType<Tag>& TagType();
const HostType<Manipulate>& ManipulateType();
const HostType<Cast>& CastType();

}  // namespace TambleEngine::Play::Systems::Api
