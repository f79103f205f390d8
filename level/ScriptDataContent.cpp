/*
 * Holds a script's source, its variables with their editor data, and its collision settings, and
 * turns them into stored JSON or a running script. Variables sit in lists by type, in the order
 * the types first appeared, and ReadContent files each one through AddVariable. Each VariableData
 * points back to its content so that it can report its expose level there. Compile feeds the same
 * data to a newly made script.
 */
#include "level/ScriptDataContent.h"

#include <algorithm>
#include <stdexcept>

#include "engine_objects/Creator.h"
#include "foundation/JUtility.h"
#include "level/LevelDocument.h"
#include "level/LevelFormatError.h"

namespace TambleEngine::Play {

using Utility::JUtility;
using DataType::Scripting::Script;

// Keeps a plain pointer to the content, so the content must outlive this object and stay at the
// same address.
ScriptDataContent::VariableData::VariableData(ScriptDataContent& initialScriptData,
                                              std::unique_ptr<ScriptVariable> initialVariable)
    : variable(std::move(initialVariable)), scriptData(&initialScriptData) {}

void ScriptDataContent::VariableData::ExposeLevel(int level) {
  exposeLevel = level;
  scriptData->SetHighestExposeLevel(level, variable->GetName());
}

void ScriptDataContent::VariableData::AddTag(std::span<const std::string> newTags) {
  // The tag list stays unset until the first call; a tag given twice is held twice.
  if (!tags) tags.emplace();
  tags->insert(tags->end(), newTags.begin(), newTags.end());
}

bool ScriptDataContent::VariableData::HasTag(std::span<const std::string> wanted) const {
  if (!tags) return false;
  // Every wanted tag must be held. An empty request is true once a tag list exists, even an empty
  // one, and false without a list.
  return std::all_of(wanted.begin(), wanted.end(),
                     [&](const std::string& tag) { return std::find(tags->begin(), tags->end(), tag) != tags->end(); });
}

Json ScriptDataContent::VariableData::Serialize(BinaryCollection& collection, SerializeAttribute::Flag) {
  Json object = variable->Serialize(collection);
  object["exposeLevel"] = exposeLevel;
  object["description"] = description;
  object["customName"] = customName;
  object["min"] = min;
  object["max"] = max;
  // Left out when no list was ever set, so such a variable reads back without a list.
  if (tags) object["tags"] = JUtility::ArrayToToken(*tags);
  return object;
}

void ScriptDataContent::VariableData::Deserialize(const Json& token, BinaryCollection& collection,
                                                  SerializeAttribute::Flag) {
  variable->Deserialize(token, collection);
  // Without a stored exposeLevel the rest of the editor data is not looked at: the other fields
  // keep their values and the highest level is not touched.
  if (!JUtility::Get(token, "exposeLevel", exposeLevel)) return;
  JUtility::Get(token, "description", description);
  JUtility::Get(token, "customName", customName);
  JUtility::Get(token, "min", min);
  JUtility::Get(token, "max", max);
  const Json& storedTags = JUtility::Member(token, "tags");
  if (!storedTags.is_null()) {
    // Drops the tags held before, so stored ones replace them instead of adding to them.
    tags.emplace();
    JUtility::TokenToList(storedTags, *tags);
  }
  scriptData->SetHighestExposeLevel(exposeLevel, variable->GetName());
}

ScriptDataContent::~ScriptDataContent() = default;

void ScriptDataContent::SetHighestExposeLevel(int level, const std::string& variableName) {
  // A higher level takes over, a tie does not, and the current holder's own changes are followed
  // even downwards. After a at 2 and b at 3 the pair is 3 and b; c at 3 changes nothing; b lowered
  // to 1 gives 1 and b.
  if (!highestExposeLevel || highestExposeLevel->first < level || highestExposeLevel->second == variableName) {
    highestExposeLevel = std::make_pair(level, variableName);
  }
}

ScriptDataContent::VariableMap ScriptDataContent::GetVariables() const {
  VariableMap map;
  for (const auto& [type, list] : variableDict) {
    std::vector<VariableData*> entries;
    for (const auto& data : list) entries.push_back(data.get());
    map.emplace_back(type, std::move(entries));
  }
  return map;
}

int ScriptDataContent::GetVariableCount() const {
  int count = 0;
  for (const auto& entry : variableDict) count += static_cast<int>(entry.second.size());
  return count;
}

int ScriptDataContent::GetVariableCount(VariableType type) const {
  for (const auto& [listType, list] : variableDict) {
    if (listType == type) return static_cast<int>(list.size());
  }
  return 0;
}

std::vector<std::string> ScriptDataContent::GetVariableNames() const {
  std::vector<std::string> names;
  for (const auto& entry : variableDict) {
    for (const auto& data : entry.second) names.push_back(data->GetVariable().GetName());
  }
  return names;
}

std::vector<std::string> ScriptDataContent::GetVariableNames(VariableType type) const {
  std::vector<std::string> names;
  for (const auto& [listType, list] : variableDict) {
    if (listType != type) continue;
    for (const auto& data : list) names.push_back(data->GetVariable().GetName());
  }
  return names;
}

ScriptDataContent::VariableData* ScriptDataContent::GetVariable(std::string_view name) const {
  for (const auto& entry : variableDict) {
    for (const auto& data : entry.second) {
      // The first match wins in the order of the type lists, so a name used under two types gives
      // the one whose type was added first.
      if (data->GetVariable().GetName() == name) return data.get();
    }
  }
  return nullptr;
}

std::vector<const ScriptDataContent::ScriptVariable*> ScriptDataContent::GetDeclaredVariables() const {
  std::vector<const ScriptVariable*> variables;
  for (const auto& entry : variableDict) {
    for (const auto& data : entry.second) variables.push_back(&data->GetVariable());
  }
  return variables;
}

ScriptDataContent::VariableData& ScriptDataContent::AddVariable(std::unique_ptr<ScriptVariable> variable) {
  const VariableType type = variable->GetType();
  auto list = std::find_if(variableDict.begin(), variableDict.end(), [&](const auto& entry) { return entry.first == type; });
  if (list == variableDict.end()) {
    variableDict.emplace_back(type, VariableList());
    list = std::prev(variableDict.end());
  }
  // Allocated on its own, so the returned reference and pointers handed out by the getters survive
  // growth of either vector.
  list->second.push_back(std::make_unique<VariableData>(*this, std::move(variable)));
  return *list->second.back();
}

std::unique_ptr<Script> ScriptDataContent::Compile(const std::string& scriptName, DataType::GameObject& gameObject) const {
  std::unique_ptr<DataType::Scripting::ObjectScript> made = DataType::Creator::Script(scriptName, gameObject);
  auto* script = dynamic_cast<Script*>(made.get());
  if (script == nullptr) {
    throw std::logic_error(std::string(ContentClassName()) + ".Compile: The factory made no running script.");
  }
  // Ownership moves only after the cast has succeeded. On a failed cast the first pointer still
  // owns the object and frees it while the exception leaves.
  made.release();
  std::unique_ptr<Script> compiled(script);
  compiled->LoadCode(code);
  for (const ScriptVariable* variable : GetDeclaredVariables()) compiled->SetVariable(*variable);
  compiled->SetCollisionSettings(*this);
  // Comes last, once source, variables and collision settings are in place.
  compiled->SetStartState();
  return compiled;
}

void ScriptDataContent::WriteContent(Json& object, BinaryCollection& collection) const {
  object["code"] = code->code;
  Json variables = Json::object();
  for (const auto& [type, list] : variableDict) {
    if (list.empty()) continue;
    Json array = Json::array();
    for (const auto& data : list) array.push_back(data->Serialize(collection, SerializeAttribute::Flag::Edit));
    variables[ScriptVariable::TypeToIdentifier(type)] = std::move(array);
  }
  object["variableDict"] = std::move(variables);
  object["usesCollisionData"] = usesCollisionData;
  object["collisionFunction"] = collisionFunction;
  object["onlyPlayerCollision"] = onlyPlayerCollision;
}

void ScriptDataContent::ReadContent(const Json& token, BinaryCollection& collection) {
  const std::string where = std::string(ContentClassName()) + ".Deserialize";
  JUtility::Get(token, "code", code->code);
  const Json& stored = JUtility::Member(token, "variableDict");
  // Levels come from other players: variables stored as anything but an object are a damaged level.
  if (token.contains("variableDict") && !stored.is_object()) {
    // A missing key is accepted and adds no variables, but a stored null counts as present and is
    // refused like any other non-object.
    throw LevelFormatError(where + ": member \"variableDict\": type must be object, but is " + stored.type_name());
  }
  if (const Json* variables = LevelDocument::OptionalObject(token, "variableDict", where)) {
    for (const auto& [identifier, list] : variables->items()) {
      const auto type = ScriptVariable::IdentifierToType(identifier);
      if (!type) continue;
      LevelDocument::RequireArray(list, where, "\"" + identifier + "\"");
      for (const Json& element : list) {
        LevelDocument::RequireObject(element, where, "A variable of \"" + identifier + "\"");
        std::unique_ptr<ScriptVariable> variable = ScriptVariable::Create("", *type);
        // Read before it is filed, so a read that throws here leaves no half-read variable in the
        // lists.
        variable->Deserialize(element, collection);
        // Reads the same element a second time through VariableData, which adds the editor fields
        // and reports the expose level.
        AddVariable(std::move(variable)).Deserialize(element, collection, SerializeAttribute::Flag::Edit);
      }
    }
  }
  if (!JUtility::Get(token, "usesCollisionData", usesCollisionData)) {
    JUtility::Get(token, "usesNormal", usesCollisionData);
  }
  JUtility::Get(token, "collisionFunction", collisionFunction);
  JUtility::Get(token, "onlyPlayerCollision", onlyPlayerCollision);
}

}  // namespace TambleEngine::Play
