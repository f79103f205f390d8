// What a script resource holds besides the resource's own keys: the Lua
// source, the variables the script declares (grouped by variable type, in
// the order the types were first added, each with its editor information)
// and the three collision settings; its JSON keys; and compiling it into a
// running script for a game object. ScriptData is the level resource that
// carries it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/Debug.h"
#include "foundation/ISerializable.h"
#include "level/ScriptSourceCode.h"
#include "level/Scripting/CollisionSettings.h"
#include "level/Scripting/Script.h"
#include "level/Scripting/ScriptVariable.h"

namespace TambleEngine::Play {

class ScriptDataContent : public DataType::Scripting::CollisionSettings {
public:
  using SourceCode = ScriptSourceCode;
  using ScriptVariable = DataType::Scripting::ScriptVariable;
  using VariableType = ScriptVariable::Type;

  // One declared variable with its editor information.
  class VariableData : public ISerializable {
  public:
    VariableData(ScriptDataContent& scriptData, std::unique_ptr<ScriptVariable> variable);

    ScriptVariable& GetVariable() const { return *variable; }
    const std::string& GetDescription() const { return description; }
    void SetDescription(std::string value) { description = std::move(value); }
    const std::string& GetCustomName() const { return customName; }
    void SetCustomName(std::string value) { customName = std::move(value); }
    float GetMin() const { return min; }
    float GetMax() const { return max; }
    void SetBounds(float low, float high) {
      min = low;
      max = high;
    }
    int ExposeLevel() const { return exposeLevel; }
    // Also tells the owning resource (SetHighestExposeLevel).
    void ExposeLevel(int level);
    const std::optional<std::vector<std::string>>& GetTags() const { return tags; }
    // Makes the tag list on first use and appends the tags.
    void AddTag(std::span<const std::string> newTags);
    // False without a tag list; else whether every given tag is in it.
    bool HasTag(std::span<const std::string> wanted) const;

    // The variable's {"name", "value"}, then "exposeLevel", "description",
    // "customName", "min", "max", and "tags" when there is a tag list.
    Json Serialize(BinaryCollection& collection, SerializeAttribute::Flag flag) override;
    // The variable's keys; the rest only when "exposeLevel" is present.
    void Deserialize(const Json& token, BinaryCollection& collection, SerializeAttribute::Flag flag) override;

  private:
    std::unique_ptr<ScriptVariable> variable;
    std::string description;
    std::string customName;
    float min = 0;
    float max = 0;
    int exposeLevel = 0;
    std::optional<std::vector<std::string>> tags;
    ScriptDataContent* scriptData;
  };

  using VariableList = std::vector<std::unique_ptr<VariableData>>;
  using VariableDict = std::vector<std::pair<VariableType, VariableList>>;
  // The same lists, not owned.
  using VariableMap = std::vector<std::pair<VariableType, std::vector<VariableData*>>>;

  ScriptDataContent() : code(std::make_shared<SourceCode>()) {}
  virtual ~ScriptDataContent();
  ScriptDataContent(const ScriptDataContent&) = delete;
  ScriptDataContent& operator=(const ScriptDataContent&) = delete;

  const std::shared_ptr<SourceCode>& GetCode() const { return code; }

  // 0 when no variable has an expose level.
  int HighestExposeLevel() const { return highestExposeLevel ? highestExposeLevel->first : 0; }
  const std::optional<std::pair<int, std::string>>& GetHighestExposeLevel() const { return highestExposeLevel; }
  // Replaces the pair when there is none, when its level is lower, or when
  // it names the same variable (so that lowering that variable lowers it).
  void SetHighestExposeLevel(int level, const std::string& variableName);

  VariableMap GetVariables() const;
  int GetVariableCount() const;
  int GetVariableCount(VariableType type) const;
  std::vector<std::string> GetVariableNames() const;
  std::vector<std::string> GetVariableNames(VariableType type) const;
  // The first of that name, in type order and list order.
  VariableData* GetVariable(std::string_view name) const;
  // Every declared variable, in type order and list order.
  std::vector<const ScriptVariable*> GetDeclaredVariables() const;
  // Appends the variable to its type's list (made on first use).
  VariableData& AddVariable(std::unique_ptr<ScriptVariable> variable);
  void ClearVariables() { variableDict.clear(); }

  // None when no variable has the name or its value is none; none with a
  // logged error when the value is not a T.
  template <class T>
  std::optional<T> GetVariableValue(const std::string& name) const {
    const VariableData* data = GetVariable(name);
    if (data == nullptr) return std::nullopt;
    const ScriptVariable::HostValue value = data->GetVariable().GetValue();
    if (const T* typed = std::get_if<T>(&value)) {
      if constexpr (std::is_same_v<T, ScriptVariable::VectorValue>) {
        if (!*typed) return std::nullopt;
      }
      return *typed;
    }
    Debug::LogError("Tried to cast a variable(" + name + ") wrong type(" + DataType::Scripting::ValueTypeName<T>() +
                    "), ");
    return std::nullopt;
  }
  // False when no variable has the name; else sets its value and signals
  // the change. A value of another kind is the caller's mistake.
  template <class T>
  bool SetVariableValue(const std::string& name, const T& value) {
    VariableData* data = GetVariable(name);
    if (data == nullptr) return false;
    data->GetVariable().SetValue(ScriptVariable::HostValue(value));
    OnVariableValueChanged();
    return true;
  }

  // A running script for the object: the source runs once, every declared
  // variable's global takes its default (over whatever the chunk set), the
  // collision settings are copied and the start state recorded. A source
  // that fails gives a disabled script (logged), so that the positions of
  // the object's scripts stay as the behaviour gives them.
  std::unique_ptr<DataType::Scripting::Script> Compile(const std::string& scriptName,
                                                       DataType::GameObject& gameObject) const;

  // Appends "code", "variableDict", "usesCollisionData",
  // "collisionFunction", "onlyPlayerCollision" to the object.
  void WriteContent(Json& object, BinaryCollection& collection) const;
  // Reads those keys (a missing key keeps its field; variables are added to
  // those held; an older "usesNormal" stands in for "usesCollisionData").
  void ReadContent(const Json& token, BinaryCollection& collection);

protected:
  // Called when SetVariableValue changed a value.
  virtual void OnVariableValueChanged() {}
  // The head of log messages.
  virtual std::string_view ContentClassName() const { return "TambleEngine.Play.ScriptData"; }

  std::shared_ptr<SourceCode> code;
  VariableDict variableDict;
  std::optional<std::pair<int, std::string>> highestExposeLevel;
};

}  // namespace TambleEngine::Play
