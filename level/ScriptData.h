// The script resource: one Lua script's source, the variables it declares
// and its collision settings; behaviour layers refer to it through handles.
// This is the stored side only: the declared variables are kept as their
// stored objects, grouped by variable type identifier, until the script
// system's typed variables and compiling build on it.
#pragma once

#include <memory>
#include <string>

#include "level/Resource.h"

namespace TambleEngine::Play {

class ScriptData : public Resource {
public:
  // The source text, shared by the resource and every script compiled from it.
  struct SourceCode {
    std::string code;
  };

  explicit ScriptData(Project& project) : Resource(project), code(std::make_shared<SourceCode>()) {}

  static std::string GetID() { return "Script"; }
  std::string_view FullClassName() const override { return "TambleEngine.Play.ScriptData"; }

  const std::shared_ptr<SourceCode>& GetCode() const { return code; }
  // {variable type identifier: [stored variables]}, in the order read.
  const Json& GetVariableDict() const { return variableDict; }
  bool UsesCollisionData() const { return usesCollisionData; }
  bool HasCollisionFunction() const { return collisionFunction; }
  bool OnlyPlayerCollision() const { return onlyPlayerCollision; }
  void SetOnlyPlayerCollision(bool value) { onlyPlayerCollision = value; }

  // Resource keys, "code", "variableDict", "usesCollisionData",
  // "collisionFunction", "onlyPlayerCollision".
  Json Serialize(BinaryCollection& collection, Flag flag) override;
  // Variables are added to those already held; a type identifier that names
  // no variable type is skipped. An older "usesNormal" stands in for
  // "usesCollisionData".
  void Deserialize(const Json& token, BinaryCollection& collection, Flag flag) override;

  // The five variable type identifiers.
  static bool IsVariableType(const std::string& identifier);

protected:
  std::shared_ptr<SourceCode> code;
  Json variableDict = Json::object();
  bool usesCollisionData = false;
  bool collisionFunction = true;
  bool onlyPlayerCollision = false;
};

}  // namespace TambleEngine::Play
