/*
 * Turns Lua source text or a stored JSON object into the facts the editor keeps about a script.
 * Both text loads split their input into lines for Scan, which sends exposure lines to
 * LoadVariable, looks for collision use in the rest and rebuilds the code from the lines it keeps.
 * LoadVariable reads ahead to the declaration and files it through SetVariable, as Deserialize
 * does, so a name is not entered twice on these paths. Scan adds to the variables and flags
 * already held, so its callers clear beforehand whatever must start fresh.
 */
#include "editing/ScriptMetaData.h"

#include <algorithm>
#include <array>

#include "editing/ScriptText.h"
#include "foundation/Debug.h"
#include "foundation/FUtility.h"
#include "foundation/JUtility.h"
#include "level/LevelDocument.h"
#include "platform/engine/Application.h"

namespace TambleEngine::Edit {
namespace {

using Utility::JUtility;

constexpr std::string_view exposeMarker = "--EXPOSE.";
// An exposure block runs over every line that carries this.
constexpr std::string_view exposeBlockMarker = "--EXPOSE";
// Compared with a line stripped of spaces and tabs, so "function OnCollision ( )" matches too,
// while a parameter between the parentheses prevents a match.
constexpr std::string_view collisionFunction = "functionOnCollision()";
constexpr std::array<std::string_view, 7> collisionDataFields = {".xNormal", ".yNormal", ".impulse", ".xColVel",
                                                                 ".yColVel", ".xPoint",  ".yPoint"};

constexpr const char* refusedName =
    ": Refused a script name that is not made of letters, digits, \"_\" and \"-\" (at most 64).";

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

std::string Where(std::string_view operation) {
  return std::string(ScriptMetaData::fullClassName) + "." + std::string(operation);
}

// The name a declaration line declares: the text before its first "=",
// without spaces; a leading "local" keyword is not part of the name.
std::string DeclaredName(std::string_view line) {
  std::string_view text = ScriptText::Trim(line);
  constexpr std::string_view local = "local";
  // "local speed = 5" loses the keyword and gives "speed"; "localSpeed = 5" keeps its whole name
  // because no blank follows the first five letters.
  if (text.starts_with(local) && text.size() > local.size() && ScriptText::IsBlank(text[local.size()])) {
    text.remove_prefix(local.size());
  }
  return ScriptText::WithoutSpaces(text.substr(0, text.find('=')));
}

// What a declaration line assigns, without a trailing comment: a quoted
// text is taken whole, anything else up to a "--".
std::string AssignedLiteral(std::string_view line) {
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return {};
  std::string_view value = ScriptText::Trim(line.substr(equals + 1));
  // The closing quote is found before any comment search, so "a--b" survives whole, quotes
  // included. An unclosed quote yields the rest of the line.
  if (!value.empty() && (value.front() == '"' || value.front() == '\'')) {
    const std::size_t close = value.find(value.front(), 1);
    return std::string(close == std::string_view::npos ? value : value.substr(0, close + 1));
  }
  return std::string(ScriptText::Trim(value.substr(0, value.find("--"))));
}

}  // namespace

ScriptMetaData::ScriptMetaData(std::string name, bool collisionFunctionUsed, bool collisionDataUsed, Variables exposed)
    : scriptName(std::move(name)),
      usesCollisionFunction(collisionFunctionUsed),
      usesCollisionData(collisionDataUsed),
      variables(std::move(exposed)) {}

ScriptMetaData::ScriptMetaData(const Json& node) { Deserialize(node); }

ScriptMetaData::ScriptMetaData(const std::string& name) { LoadFromFile(name); }

// The code is left out, so an object read back has none until a file or source is loaded. The
// metadata pointers are dereferenced and must not be null.
Json ScriptMetaData::Serialize() const {
  Json object = Json::object();
  object["scriptName"] = scriptName;
  object["usesCollisionFunction"] = usesCollisionFunction;
  object["usesCollisionData"] = usesCollisionData;
  Json exposed = Json::object();
  for (const auto& [name, metadata] : variables) exposed[name] = metadata->Serialize();
  object["variableMetaData"] = std::move(exposed);
  return object;
}

// Variables are merged: a name in the document replaces its entry, other held names stay. When
// both variable keys are present, the early return makes "variableMetaData" win.
void ScriptMetaData::Deserialize(const Json& token) {
  const std::string where = Where("Deserialize");
  Play::LevelDocument::RequireObject(token, where, "The script metadata");
  JUtility::Get(token, "scriptName", scriptName);
  JUtility::Get(token, "usesCollisionFunction", usesCollisionFunction);
  JUtility::Get(token, "usesCollisionData", usesCollisionData);
  if (const Json* stored = Play::LevelDocument::OptionalObject(token, "variableMetaData", where)) {
    for (const auto& [name, value] : stored->items()) {
      Play::LevelDocument::RequireObject(value, where, "An exposed variable");
      auto metadata = std::make_shared<VariableMetaData>();
      metadata->Deserialize(value);
      SetVariable(name, std::move(metadata));
    }
    return;
  }
  if (const Json* stored = Play::LevelDocument::OptionalObject(token, "variables", where)) {
    for (const auto& [name, value] : stored->items()) {
      std::string identifier;
      JUtility::Get(*stored, name, identifier);
      SetVariable(name, std::make_shared<VariableMetaData>(std::move(identifier)));
    }
  }
}

bool ScriptMetaData::IsPlainScriptName(std::string_view name) {
  if (name.empty() || name.size() > scriptNameLengthMax) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

// The name is not checked here; a caller with a name from outside has to pass it through
// IsPlainScriptName first, as LoadFromFile does.
std::filesystem::path ScriptMetaData::ScriptFilePath(std::string_view name) {
  return Platform::Engine::Application::StreamingAssetsPath() / scriptFolder / (std::string(name) + ".lua");
}

bool ScriptMetaData::LoadFromFile(const std::string& name) {
  if (name.empty()) {
    Debug::LogError("Tried to load script info without a name.");
    return false;
  }
  // The name may come from a level document: it must not lead anywhere but
  // to a file of the shipped folder.
  if (!IsPlainScriptName(name)) {
    Debug::LogError(Where("LoadFromFile") + refusedName);
    return false;
  }
  const std::filesystem::path path = ScriptFilePath(name);
  const auto bytes = Utility::FUtility::ReadBinary(path.string());
  if (!bytes) {
    Debug::LogError(Where("LoadFromFile") + ": Unable to read the script file " + path.string() + ".");
    return false;
  }
  // The first write comes after the last refusal, which is how a failed load changes nothing. The
  // name is set before the scan because Scan puts it in its warning.
  scriptName = name;
  variables.clear();
  Scan(ScriptText::SplitLines(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size())));
  return true;
}

void ScriptMetaData::LoadFromSource(std::string_view source) {
  variables.clear();
  usesCollisionFunction = false;
  usesCollisionData = false;
  Scan(ScriptText::SplitLines(source));
  // Has to follow Scan, which fills code with the stripped text and would overwrite the typed
  // source.
  code = std::string(source);
}

void ScriptMetaData::Scan(const std::vector<std::string>& lines) {
  std::vector<std::string_view> kept;
  // Limits the warning to one per scan; an open block of three exposure lines would otherwise
  // report itself three times.
  bool warnedOpenBlock = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = ScriptText::Trim(lines[i]);
    if (Contains(line, exposeMarker)) {
      // Each exposure line of a block registers the block's declaration
      // again, so the name ends up once with the last line's identifier.
      if (!LoadVariable(lines, i) && !warnedOpenBlock) {
        Debug::LogWarning(Where("LoadFromFile") + ": The script " + scriptName +
                          " ends inside an exposure block; the block is dropped.");
        warnedOpenBlock = true;
      }
      // Skips the exposure line alone. The loop later reaches the declaration as an ordinary line,
      // so it stays in the code and takes part in the collision search.
      continue;
    }
    // The field search begins on the line after the one that declares the collision function, or
    // at once when the flag was already set. It covers the kept lines that follow, not just the
    // body of that function.
    if (!usesCollisionFunction) {
      if (Contains(ScriptText::WithoutSpaces(line), collisionFunction)) usesCollisionFunction = true;
    } else if (!usesCollisionData) {
      usesCollisionData = std::any_of(collisionDataFields.begin(), collisionDataFields.end(),
                                      [&](std::string_view field) { return Contains(line, field); });
    }
    kept.push_back(lines[i]);
  }
  code.clear();
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (i > 0) code += '\n';
    code += kept[i];
  }
}

// Reads ahead without moving the caller's position. For "--EXPOSE.As=a", "--EXPOSE.As=b", "speed =
// 5", index 0 passes both exposure lines to one metadata object and index 1 passes the second line
// to a fresh one. Both calls register "speed", and the later one replaces the entry.
bool ScriptMetaData::LoadVariable(const std::vector<std::string>& lines, std::size_t index) {
  auto metadata = std::make_shared<VariableMetaData>();
  std::size_t line = index;
  for (; line < lines.size() && Contains(lines[line], exposeBlockMarker); ++line) metadata->Set(lines[line]);
  if (line == lines.size()) return false;
  metadata->SetDefaultLiteral(AssignedLiteral(lines[line]));
  SetVariable(DeclaredName(lines[line]), std::move(metadata));
  return true;
}

// The pointer is borrowed: replacing or clearing the entry ends its life unless a copy of this
// object still shares the metadata.
const VariableMetaData* ScriptMetaData::FindVariable(std::string_view name) const {
  const auto found =
      std::find_if(variables.begin(), variables.end(), [&](const auto& entry) { return entry.first == name; });
  return found == variables.end() ? nullptr : found->second.get();
}

void ScriptMetaData::SetVariable(const std::string& name, std::shared_ptr<VariableMetaData> metadata) {
  const auto found =
      std::find_if(variables.begin(), variables.end(), [&](const auto& entry) { return entry.first == name; });
  if (found != variables.end()) {
    found->second = std::move(metadata);
  } else {
    variables.emplace_back(name, std::move(metadata));
  }
}

}  // namespace TambleEngine::Edit
