// The script resource: one Lua script's source, the variables it declares
// with their editor information, and its collision settings (all in
// ScriptDataContent); behaviour layers refer to it through handles, and a
// game object given a behaviour compiles every script resource of every
// layer into one running script (Compile). The play-time class never reads
// the Lua source to find variables: it takes them from its stored form.
#pragma once

#include <memory>
#include <string>

#include "level/Resource.h"
#include "level/ScriptDataContent.h"

namespace TambleEngine::Play {

class ScriptData : public Resource, public ScriptDataContent {
public:
  explicit ScriptData(Project& initialProject) : Resource(initialProject) {}

  static std::string GetID() { return "Script"; }
  std::string_view FullClassName() const override { return "TambleEngine.Play.ScriptData"; }

  // A running script named after the resource.
  std::unique_ptr<DataType::Scripting::Script> Compile(DataType::GameObject& gameObject) const {
    return ScriptDataContent::Compile(GetName(), gameObject);
  }

  // Resource keys, "code", "variableDict", "usesCollisionData",
  // "collisionFunction", "onlyPlayerCollision".
  Json Serialize(BinaryCollection& collection, Flag flag) override;
  // Variables are added to those already held; a type identifier that names
  // no variable type is skipped. An older "usesNormal" stands in for
  // "usesCollisionData".
  void Deserialize(const Json& token, BinaryCollection& collection, Flag flag) override;

protected:
  void OnVariableValueChanged() override { OnChange(); }
  std::string_view ContentClassName() const override { return FullClassName(); }
};

}  // namespace TambleEngine::Play
