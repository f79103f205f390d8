/*
 * Keeps one script state for a game object: reading creates it, and clearing or destroying drops
 * it. The state is shared, so a caller that took it through GetScriptState keeps it alive after
 * the holder has let go. Operations that need an interpreter all end in one throwing helper.
 */
#include "level/Scripting/ScriptStateHolder.h"

#include <stdexcept>

#include "level/Scripting/ScriptState.h"

namespace TambleEngine::DataType::Scripting {
namespace {

// Being noreturn lets the bool and Json overrides below call it without a return statement.
[[noreturn]] void NotImplemented(std::string_view operation) {
  throw std::logic_error("TambleEngine.DataType.Scripting.ScriptStateHolder." + std::string(operation) +
                         ": Not implemented.");
}

}  // namespace

ScriptStateHolder::ScriptStateHolder(std::string initialScriptName, GameObject* initialGameObject)
    : Script(std::move(initialScriptName), initialGameObject) {}

ScriptStateHolder::~ScriptStateHolder() = default;

void ScriptStateHolder::Deserialize(const Json& token, BinaryCollection& collection) {
  // A fresh object each time, so a state handed out earlier is not overwritten by a second read.
  scriptState = std::make_shared<ScriptState>();
  scriptState->Deserialize(token, collection, SerializeAttribute::Flag::Play);
}

void ScriptStateHolder::Clear() {
  // Must come before the reset: other owners may still share this state, and the reset alone would
  // leave its values untouched for them.
  if (scriptState) scriptState->ClearValues();
  scriptState.reset();
}

void ScriptStateHolder::Destroy() { Clear(); }

bool ScriptStateHolder::LoadCode(const std::string&) { NotImplemented("LoadCode"); }
void ScriptStateHolder::SetVariable(const ScriptVariable&) { NotImplemented("SetVariable"); }
void ScriptStateHolder::LoadState(const ScriptState*) { NotImplemented("LoadState"); }
Json ScriptStateHolder::Serialize(BinaryCollection&) { NotImplemented("Serialize"); }
void ScriptStateHolder::ResetValuePool() { NotImplemented("ResetValuePool"); }

}  // namespace TambleEngine::DataType::Scripting
