// What the editor knows of a script resource beyond its source: the script
// file it came from, whether it has a collision entry function and reads
// collision data, and which of its variables are exposed to the editor with
// which variable type. Filled from the level document ("scriptMetaData") or
// by scanning a shipped script file for exposure comments:
//
//   --EXPOSE.As=numbervariable
//   speed = 5
//
// exposes speed as a number variable. The scan reads only the shipped
// "Lua Scripts" folder and only plain script names; nothing in the game
// calls it.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editing/VariableMetaData.h"
#include "foundation/ISerializable.h"

namespace TambleEngine::Edit {

class ScriptMetaData {
public:
  using VariableMetaData = Edit::VariableMetaData;
  // By variable name, in the order the names were first registered.
  using Variables = std::vector<std::pair<std::string, std::shared_ptr<VariableMetaData>>>;

  static constexpr std::string_view fullClassName = "TambleEngine.Edit.ScriptData+ScriptMetaData";
  static constexpr std::string_view scriptFolder = "Lua Scripts";
  static constexpr std::size_t scriptNameLengthMax = 64;

  ScriptMetaData() = default;
  ScriptMetaData(std::string scriptName, bool usesCollisionFunction, bool usesCollisionData, Variables variables);
  // Read from a stored "scriptMetaData" object.
  explicit ScriptMetaData(const Json& node);
  // Scanned from the script file of that name (see LoadFromFile).
  explicit ScriptMetaData(const std::string& scriptName);
  // Shares the other's VariableMetaData objects.
  ScriptMetaData(const ScriptMetaData& other) = default;
  ScriptMetaData& operator=(const ScriptMetaData& other) = default;

  // {"scriptName", "usesCollisionFunction", "usesCollisionData",
  // "variableMetaData": {name: {"variableIdentifier"}}}.
  Json Serialize() const;
  // Present keys replace their fields. The variables come from
  // "variableMetaData", or from an older document's "variables" (name to
  // identifier text), which is read but never written.
  void Deserialize(const Json& token);

  // Scans the shipped script file of that name: the exposed variables
  // replace the held ones, the collision flags are only ever set, and the
  // code becomes the file without its exposure lines. An empty name, a name
  // that is not plain (letters, digits, "_", "-", at most 64) or a file that
  // cannot be read is logged and changes nothing (false).
  bool LoadFromFile(const std::string& name);
  // The same for the metadata's own name.
  bool LoadFromFile() { return LoadFromFile(std::string(scriptName)); }
  // Scans a source typed in the editor the same way, but the code is the
  // source as typed, exposure comments and all, so that the editor shows it
  // again; the collision flags are found anew.
  void LoadFromSource(std::string_view source);

  // Letters, digits, "_" and "-" only, 1 to scriptNameLengthMax long.
  static bool IsPlainScriptName(std::string_view name);
  // The shipped script file of a plain name.
  static std::filesystem::path ScriptFilePath(std::string_view name);

  const std::string& GetScriptName() const { return scriptName; }
  const std::string& GetCode() const { return code; }
  bool UsesCollisionFunction() const { return usesCollisionFunction; }
  bool UsesCollisionData() const { return usesCollisionData; }
  const Variables& GetVariables() const { return variables; }
  // The metadata of that name, or none.
  const VariableMetaData* FindVariable(std::string_view name) const;
  // Registers the name; a registered name keeps its place and takes the new
  // metadata.
  void SetVariable(const std::string& name, std::shared_ptr<VariableMetaData> metadata);

private:
  // The exposure block that starts at lines[index] and the declaration that
  // ends it; false when the file ends inside the block.
  bool LoadVariable(const std::vector<std::string>& lines, std::size_t index);
  void Scan(const std::vector<std::string>& lines);

  std::string scriptName;
  std::string code;
  bool usesCollisionFunction = false;
  bool usesCollisionData = false;
  Variables variables;
};

}  // namespace TambleEngine::Edit
