// The edit-time script resource: it also keeps the script's metadata (its
// name, the collision uses found in its source and the editor information of
// its variables), stored under "scriptMetaData" with the Edit flag.
#pragma once

#include <optional>

#include "level/ScriptData.h"

namespace TambleEngine::Edit {

class ScriptData : public Play::ScriptData {
public:
  using Play::ScriptData::ScriptData;
  std::string_view FullClassName() const override { return "TambleEngine.Edit.ScriptData"; }

  Json Serialize(BinaryCollection& collection, Flag flag) override;
  void Deserialize(const Json& token, BinaryCollection& collection, Flag flag) override;

  const std::optional<Json>& GetScriptMetaData() const { return scriptMetaData; }

private:
  std::optional<Json> scriptMetaData;
};

}  // namespace TambleEngine::Edit
