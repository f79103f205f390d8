// The readable state of a running script: the values of the chunk locals
// its functions capture, by name, each with the function through which it
// is reached and its position among that function's captured variables.
// Stored with game objects and checkpoints:
//
//   {"values": [{"index", "type", "value", "functionName", "name"}, ...],
//    "scriptName": ...}
//
// with "type" one of "number", "string", "bool", "vector", "unsupported".
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/ISerializable.h"
#include "level/Scripting/Script.h"

namespace TambleEngine::DataType::Scripting {

class Script::ScriptState : public ISerializable {
public:
  enum class Type { Unsupported = 0, Number = 1, Text = 2, Boolean = 3, Vector = 4 };

  // Only the field that matches the type means anything.
  struct Value {
    std::string functionName;
    int index = 0;
    double number = 0;
    std::string text;
    bool boolean = false;
    std::array<double, 2> vector{};
    Type type = Type::Unsupported;
  };

  std::string scriptName;

  // In the order they were added.
  const std::vector<std::pair<std::string, Value>>& Values() const { return valueDict; }
  // A state never holds two values of one name: a repeated name keeps the
  // first value and gives false.
  bool Add(const std::string& name, Value value);
  const Value* Find(std::string_view name) const;
  void ClearValues() { valueDict.clear(); }

  // The binary collection and the flag are not used.
  Json Serialize(BinaryCollection& collection, SerializeAttribute::Flag flag) override;
  // The JSON string "" reads as an empty state. An unknown or missing
  // "type" gives Unsupported and its "value" is not read.
  void Deserialize(const Json& token, BinaryCollection& collection, SerializeAttribute::Flag flag) override;

  // The "values" array alone.
  Json ValuesToJson() const;
  void ValuesFromJson(const Json& values);
  static std::string_view TypeName(Type type);

private:
  std::vector<std::pair<std::string, Value>> valueDict;
};

}  // namespace TambleEngine::DataType::Scripting
