// The edit-time script resource: it also keeps the script's metadata (the
// script file it came from, its collision uses and its exposed variables),
// stored under "scriptMetaData" with the Edit flag. Adopting metadata
// (SetCode) makes its code and variables the script's, keeping the value of
// every variable that keeps its name and type.
#pragma once

#include <string>

#include "editing/ScriptMetaData.h"
#include "level/ScriptData.h"

namespace TambleEngine::Edit {

class ScriptData : public Play::ScriptData {
public:
  using ScriptMetaData = Edit::ScriptMetaData;

  using Play::ScriptData::ScriptData;
  std::string_view FullClassName() const override { return "TambleEngine.Edit.ScriptData"; }

  Json Serialize(BinaryCollection& collection, Flag flag) override;
  // With the Edit flag, a "scriptMetaData" member replaces the metadata.
  void Deserialize(const Json& token, BinaryCollection& collection, Flag flag) override;

  // Adopts the metadata: its code becomes the script's source, its exposed
  // variables the script's variables, and its collision flags the script's;
  // then the change is reported.
  void SetCode(const ScriptMetaData& metadata);
  // The same with the metadata scanned from the shipped script file of that
  // name; a scan that fails (logged) changes nothing and gives false.
  bool SetCode(const std::string& scriptName);

  const ScriptMetaData& GetScriptMetaData() const { return scriptMetaData; }

private:
  // Rebuilds the variables from the metadata's exposed ones; an identifier
  // that names no variable type leaves its variable out.
  void LoadVariables(const ScriptMetaData& metadata);

  ScriptMetaData scriptMetaData;
};

}  // namespace TambleEngine::Edit
