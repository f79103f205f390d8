/*
 * Ties a variable to a position, layer and index, among a game object's scripts. Setting a value
 * stores it in the instance's own variable first and then hands that variable to the script found
 * at the position. The position also takes part in matching an old instance with a rebuilt one,
 * and it is stored together with the variable. An instance can lack a variable, and the methods
 * here allow for that.
 */
#include "level/Scripting/VariableInstance.h"

#include "foundation/JUtility.h"
#include "level/Scripting/Script.h"
#include "level/Scripting/ScriptStateHolder.h"

namespace TambleEngine::DataType::Scripting {

using Utility::JUtility;

VariableInstance::VariableInstance(GameObject* initialGameObject) : gameObject(initialGameObject) {}

// The shared flag is deliberately absent from this list: it starts as true, so copying an override
// gives a shared instance. For a point variable the copy holds the same vector object as the
// source.
VariableInstance::VariableInstance(const VariableInstance& other, GameObject* initialGameObject)
    : gameObject(initialGameObject),
      variable(other.variable ? other.variable->Copy() : nullptr),
      layer(other.layer),
      index(other.index) {}

VariableInstance::VariableInstance(GameObject* initialGameObject, const Play::ScriptData*,
                                   const ScriptVariable& initialVariable, int initialLayer, int initialIndex)
    : gameObject(initialGameObject), variable(initialVariable.Copy()), layer(initialLayer), index(initialIndex) {}

VariableInstance::~VariableInstance() = default;

// A default HostValue holds its first alternative, a bool that is false.
VariableInstance::HostValue VariableInstance::GetValue() const { return variable ? variable->GetValue() : HostValue(); }

// If the variable rejects the kind of value it throws, and the script is not touched.
void VariableInstance::SetValue(const HostValue& value) {
  if (!variable) return;
  variable->SetValue(value);
  UpdateScript();
}

void VariableInstance::UpdateScript() {
  // Index -1 means the position is unknown. It must be ruled out before the cast to an unsigned
  // type below.
  if (!variable || !gameObject || index < 0) return;
  auto* scripts = gameObject->GetScriptDictionary().Find(layer);
  // The object may have fewer scripts than when the position was recorded: with two scripts in the
  // layer, index 2 stops here.
  if (scripts == nullptr || static_cast<std::size_t>(index) >= scripts->size()) return;
  auto* script = dynamic_cast<Script*>((*scripts)[static_cast<std::size_t>(index)].get());
  // A stored-state holder has no interpreter to take the value.
  if (script == nullptr || dynamic_cast<ScriptStateHolder*>(script) != nullptr) return;
  script->SetVariable(*variable);
}

const std::string& VariableInstance::GetName() const {
  // The result is a reference, so the fallback has to outlive the call.
  static const std::string none;
  return variable ? variable->GetName() : none;
}

bool VariableInstance::Equal(const ScriptVariable& other) const {
  return variable && variable->GetName() == other.GetName() && variable->GetType() == other.GetType();
}

bool VariableInstance::SameVariable(const VariableInstance& a, const VariableInstance& b) {
  // Positions are compared just when both are known. Layer 0, index 1 never matches layer 0, index
  // 2, but an instance with index -1 can match at any position by name and type.
  if (a.index != -1 && b.index != -1 && (a.layer != b.layer || a.index != b.index)) return false;
  return b.variable && a.Equal(*b.variable);
}

Json VariableInstance::Serialize(BinaryCollection& collection) {
  Json object = Json::object();
  object["id"] = variable ? variable->GetIdentifier() : std::string();
  object["variable"] = variable ? variable->Serialize(collection) : Json::object();
  object["shared"] = sharedWithScript;
  object["layer"] = layer;
  object["index"] = index;
  return object;
}

void VariableInstance::Deserialize(const Json& token, BinaryCollection& collection) {
  std::string id;
  JUtility::Get(token, "id", id);
  const auto type = ScriptVariable::IdentifierToType(id);
  // The name is left blank here because the variable's own Deserialize reads it from the token.
  variable = type ? ScriptVariable::Create("", *type) : nullptr;
  if (variable) variable->Deserialize(JUtility::Member(token, "variable"), collection);
  JUtility::Get(token, "shared", sharedWithScript);
  // An index has no meaning without its layer, so it is ignored when the layer is missing.
  if (JUtility::Get(token, "layer", layer)) JUtility::Get(token, "index", index);
}

}  // namespace TambleEngine::DataType::Scripting
