/*
 * Base behaviour of a running script: finding entry functions by scanning source text, keeping the
 * sources, and copying or rewinding the script. LoadCode passes a source to RegisterFunctions,
 * which extends functionList and derives hasFunctions and entryMask from it, the byte that
 * HasFunction(Function) reads. Copy replays the kept sources into a script made by the factory,
 * then records that script's own start state, which SetToStartState later hands to LoadState.
 */
#include "level/Scripting/Script.h"

#include <algorithm>
#include <stdexcept>

#include "engine_objects/Creator.h"
#include "foundation/Debug.h"
#include "level/Scripting/ScriptState.h"

namespace TambleEngine::DataType::Scripting {
namespace {

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// A line declares a global function when, trimmed, it is longer than 9
// characters, starts with "function" and has its first "(" at the tenth
// character or later; the name lies between the tenth character and "(".
// Local functions and functions made by assignment are not found.
bool DeclaredFunction(std::string_view line, std::string& name) {
  line = Trim(line);
  if (line.size() <= 9 || line.substr(0, 8) != "function") return false;
  const auto paren = line.find('(');
  // The name starts at index 9, after one separator. In "function Update()" the "(" is at 15, so
  // the six characters from 9 give "Update"; in "function(a)" it is at 8 and the line is rejected.
  if (paren == std::string_view::npos || paren < 9) return false;
  name = std::string(Trim(line.substr(9, paren - 9)));
  return true;
}

}  // namespace

Script::Script(std::string initialScriptName, GameObject* initialGameObject)
    : gameObject(initialGameObject), scriptName(std::move(initialScriptName)) {}

Script::~Script() = default;

bool Script::HasFunction(std::string_view name) const {
  return std::find(functionList.begin(), functionList.end(), name) != functionList.end();
}

void Script::RegisterRaycastHit(std::string identifier, GameObject* hit, ObjectStateData* record) {
  raycastHits.push_back({std::move(identifier), hit, record});
}

std::unique_ptr<ObjectScript> Script::Copy(GameObject& target) {
  std::unique_ptr<ObjectScript> made = Creator::Script(scriptName, target);
  auto* copy = dynamic_cast<Script*>(made.get());
  if (copy == nullptr) {
    throw std::logic_error(std::string(FullClassName()) + ".Copy: The factory made no running script.");
  }
  // LoadCode is virtual, so the copy's own class loads the shared sources. SetStartState must come
  // after this loop, or the start state would miss what loading set up.
  for (const auto& source : codeList) copy->LoadCode(source);
  copy->usesCollisionData = usesCollisionData;
  copy->onlyPlayerCollision = onlyPlayerCollision;
  copy->SetStartState();
  return made;
}

void Script::SetStartState() {
  if (startState) startState->ClearValues();
  startState = GetScriptState();
}

void Script::SetToStartState() {
  LoadState(startState.get());
  simulated = false;
}

void Script::ResetStateData() {
  objectState.Init();
  contactState.Init();
}

bool Script::LoadCode(std::shared_ptr<const SourceCode> source) {
  if (!source) return false;
  RegisterFunctions(source->code);
  codeList.push_back(std::move(source));
  return true;
}

void Script::RegisterFunctions(const std::string& source) {
  // Only logged: the scan goes on and appends to the names already found, so the mask below covers
  // every source loaded so far.
  if (hasFunctions) Debug::LogError(std::string(FullClassName()) + ".RegisterFunctions: Functions are already registered.");
  std::string_view rest = source;
  std::string name;
  while (!rest.empty()) {
    // Either character ends a line, so "\r\n" yields an extra empty line, which is too short to
    // declare anything.
    const auto end = rest.find_first_of("\r\n");
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (DeclaredFunction(line, name)) functionList.push_back(name);
  }
  hasFunctions.emplace();
  entryMask = 0;
  for (int k = 0; k < functionCount; ++k) {
    (*hasFunctions)[k] = HasFunction(functionNames[k]);
    // With Update and OnRaycast found, bits 0 and 5 give 33. A disabled script keeps 0 although
    // hasFunctions is still filled.
    if ((*hasFunctions)[k] && !disabled) entryMask = static_cast<std::uint8_t>(entryMask | 1u << k);
  }
}

}  // namespace TambleEngine::DataType::Scripting
