// A script without an interpreter, for tests: every operation that a script
// must have does nothing, and a test overrides the ones it looks at.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "foundation/ISerializable.h"
#include "level/Scripting/Script.h"

namespace TestSupport {

class StubScript : public TambleEngine::DataType::Scripting::Script {
public:
  using Script::LoadCode;
  using Script::Script;
  bool LoadCode(const std::string&) override { return true; }
  void SetVariable(const TambleEngine::DataType::Scripting::ScriptVariable&) override {}
  void LoadState(const ScriptState*) override {}
  std::shared_ptr<ScriptState> GetScriptState() override { return nullptr; }
  using TambleEngine::DataType::SuperDataType::Deserialize;
  using TambleEngine::DataType::SuperDataType::Serialize;
  TambleEngine::Json Serialize(TambleEngine::BinaryCollection&) override { return TambleEngine::Json::object(); }
  void Deserialize(const TambleEngine::Json&, TambleEngine::BinaryCollection&) override {}
  void Destroy() override {}
  void Clear() override {}
  std::string_view FullClassName() const override { return "StubScript"; }
};

}  // namespace TestSupport
