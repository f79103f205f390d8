/*
 * Turns a JSON flow into a StateMachine component on a scene object, collecting faults as text
 * instead of stopping at the first. LoadFile checks size and syntax, then Load adds the machine,
 * its events and variables, then the states by name, and only then each state's actions and
 * transitions. That order matters: event names in transitions are checked against those the
 * machine already holds. A flow with problems still yields its machine, marked broken, unless the
 * JSON could not be read or is not an object.
 */
#include "platform/statemachine/FlowLoader.h"

#include <algorithm>
#include <fstream>

#include "platform/engine/World.h"
#include "platform/statemachine/ActionRegistry.h"
#include "platform/statemachine/Parameters.h"

namespace Platform::StateMachine {

namespace {

// Flow files are shipped, but a broken one must not grow without bound.
constexpr std::uintmax_t maxFlowFileBytes = 4u * 1024u * 1024u;

// Gives an empty string for a key that is absent or not a string, so callers test for empty alone
// and a wrong type counts as missing.
std::string TextOf(const nlohmann::json& flow, const char* key) {
  const auto it = flow.find(key);
  return it != flow.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Declares each variable and then sets its value if that has the matching JSON type; otherwise the
// variable stays as declared and no problem is noted. An object variable takes no value from the
// flow.
void ReadVariables(const nlohmann::json& flow, StateMachine& machine, std::vector<std::string>& problems) {
  const auto list = flow.find("variables");
  if (list == flow.end()) return;
  if (!list->is_array()) return problems.push_back("\"variables\" is not an array");
  for (const auto& entry : *list) {
    const std::string name = entry.is_object() ? TextOf(entry, "name") : std::string();
    const std::string type = entry.is_object() ? TextOf(entry, "type") : std::string();
    if (name.empty()) {
      problems.push_back("a variable has no name");
      continue;
    }
    const auto value = entry.find("value");
    const bool hasValue = value != entry.end() && !value->is_null();
    if (type == "int") {
      machine.Vars().Declare(name, Variables::Type::INT);
      if (hasValue && value->is_number_integer()) machine.Vars().SetInt(name, value->get<int>());
    } else if (type == "text") {
      machine.Vars().Declare(name, Variables::Type::TEXT);
      if (hasValue && value->is_string()) machine.Vars().SetText(name, value->get<std::string>());
    } else if (type == "object") {
      machine.Vars().Declare(name, Variables::Type::OBJECT);
    } else {
      problems.push_back("variable \"" + name + "\" has an unknown type \"" + type + "\"");
    }
  }
}

// Fills in one state that Load has already added by name. An action of unknown class is noted and
// skipped while the rest are still read, so one load lists as many problems as it can.
void ReadState(const nlohmann::json& entry, StateMachine& machine, const Parameters::ObjectFinder& findObject,
               std::vector<std::string>& problems) {
  State& state = machine.AddState(TextOf(entry, "name"));
  const auto actions = entry.find("actions");
  if (actions != entry.end() && actions->is_array()) {
    for (std::size_t i = 0; i < actions->size(); ++i) {
      const nlohmann::json& action = (*actions)[i];
      const std::string className = action.is_object() ? TextOf(action, "class") : std::string();
      const std::string where = "state \"" + state.Name() + "\" action " + std::to_string(i) + " (" + className + ")";
      std::unique_ptr<Action> made = ActionRegistry::Create(className);
      if (!made) {
        problems.push_back(where + ": unknown action class \"" + className + "\"");
        continue;
      }
      Action& added = state.AddAction(std::move(made));
      // A null JSON value for an action without params. Both branches below are const lvalues of
      // one type, so neither is copied to a temporary.
      static const nlohmann::json none;
      const auto params = action.find("params");
      Parameters parameters(params == action.end() ? none : *params, machine, findObject, problems, where);
      added.ReadParameters(parameters);
      parameters.ReportUnknownKeys();
    }
  }
  const auto transitions = entry.find("transitions");
  if (transitions != entry.end() && transitions->is_object()) {
    for (const auto& [event, target] : transitions->items()) {
      // The finished event may be used without being declared. Another undeclared event is noted
      // yet still added, which leaves its target to be checked by Load.
      if (!machine.HasEvent(event) && event != StateMachine::finishedEvent) {
        problems.push_back("state \"" + state.Name() + "\": unknown event \"" + event + "\"");
      }
      state.AddTransition(event, target.is_string() ? target.get<std::string>() : std::string());
    }
  }
}

}  // namespace

FlowLoader::Loaded FlowLoader::Load(const nlohmann::json& flow, Engine::SceneObject& sceneRoot, std::string file) {
  const Parameters::ObjectFinder find = [&sceneRoot](const std::string& path) { return sceneRoot.FindChild(path); };
  return Load(flow, find, sceneRoot, std::move(file));
}

FlowLoader::Loaded FlowLoader::Load(const nlohmann::json& flow, const Parameters::ObjectFinder& findObject,
                                    Engine::SceneObject& host, std::string file) {
  Loaded loaded;
  loaded.file = std::move(file);
  if (!flow.is_object()) {
    loaded.problems.push_back("the flow is not an object");
    return loaded;
  }
  loaded.scene = TextOf(flow, "scene");
  const std::string path = TextOf(flow, "object");
  Engine::SceneObject* object = path.empty() ? &host : findObject(path);
  if (!object) {
    loaded.problems.push_back("unknown object \"" + path + "\"");
    // The host takes the machine so that the rest of the flow can still be checked.
    object = &host;
  }
  StateMachine& machine = object->AddComponent<StateMachine>();
  loaded.machine = &machine;
  machine.SetMachineName(TextOf(flow, "machine"));
  if (machine.MachineName().empty()) loaded.problems.push_back("the flow has no machine name");
  const auto events = flow.find("events");
  if (events != flow.end() && events->is_array()) {
    for (const auto& event : *events) {
      if (event.is_string()) machine.AddEvent(event.get<std::string>());
    }
  }
  ReadVariables(flow, machine, loaded.problems);
  // Every state first, so that a transition may lead to a later one.
  const auto states = flow.find("states");
  if (states == flow.end() || !states->is_array() || states->empty()) {
    loaded.problems.push_back("the flow has no states");
  } else {
    for (const auto& entry : *states) {
      if (entry.is_object() && !TextOf(entry, "name").empty()) {
        machine.AddState(TextOf(entry, "name"));
      } else {
        loaded.problems.push_back("a state has no name");
      }
    }
    for (const auto& entry : *states) {
      if (entry.is_object() && !TextOf(entry, "name").empty()) ReadState(entry, machine, findObject, loaded.problems);
    }
  }
  for (const auto& state : machine.States()) {
    for (const auto& [event, target] : state->Transitions()) {
      if (!machine.FindState(target)) {
        loaded.problems.push_back("state \"" + state->Name() + "\": event \"" + event + "\" leads to unknown state \"" +
                                  target + "\"");
      }
    }
  }
  const std::string start = TextOf(flow, "startState");
  // Without a start state in the flow the machine's own choice stands and is checked the same way.
  if (!start.empty()) machine.SetStartState(start);
  if (!machine.States().empty() && !machine.FindState(machine.StartState())) {
    loaded.problems.push_back("unknown start state \"" + machine.StartState() + "\"");
  }
  // Comes last because the checks above add to the list; the machine is kept in either case.
  if (!loaded.problems.empty()) machine.MarkBroken();
  return loaded;
}

FlowLoader::Loaded FlowLoader::LoadFile(const std::filesystem::path& path, Engine::SceneObject& sceneRoot) {
  const Parameters::ObjectFinder find = [&sceneRoot](const std::string& objectPath) {
    return sceneRoot.FindChild(objectPath);
  };
  return LoadFile(path, find, sceneRoot);
}

Engine::SceneObject* FlowLoader::FindInWorld(const std::string& path) {
  const std::size_t slash = path.find('/');
  // For "Stage/Door/Lock" the root is "Stage" and the child path "Door/Lock". With no slash,
  // substr takes the whole path and the root itself is the result.
  Engine::SceneObject* root = Engine::World::FindRoot(path.substr(0, slash));
  if (!root || slash == std::string::npos) return root;
  return root->FindChild(path.substr(slash + 1));
}

FlowLoader::Loaded FlowLoader::LoadFile(const std::filesystem::path& path, const Parameters::ObjectFinder& findObject,
                                        Engine::SceneObject& host) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  Loaded failed;
  failed.file = path.string();
  // Size is tested before the file is opened, so an oversized one is not parsed. The limit is 4 *
  // 1024 * 1024 = 4194304 bytes; exactly that many still pass. A failure here or in parsing
  // returns before a component is added to any object.
  if (error || size > maxFlowFileBytes) {
    failed.problems.push_back(error ? "cannot be read" : "is larger than 4 MiB");
    return failed;
  }
  std::ifstream in(path, std::ios::binary);
  // The false argument makes bad syntax give a discarded value instead of an exception.
  const nlohmann::json flow = nlohmann::json::parse(in, nullptr, false);
  if (flow.is_discarded()) {
    failed.problems.push_back("is not valid JSON");
    return failed;
  }
  return Load(flow, findObject, host, path.string());
}

std::string FlowLoader::SceneOf(const std::filesystem::path& path) {
  // A folder or a missing file has no scene; LoadFile reports it.
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::string();
  std::ifstream in(path, std::ios::binary);
  const nlohmann::json flow = nlohmann::json::parse(in, nullptr, false);
  // A discarded value is not an object either, so broken JSON also gives an empty scene.
  return flow.is_object() ? TextOf(flow, "scene") : std::string();
}

std::vector<std::filesystem::path> FlowLoader::FlowFiles(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  // A folder that cannot be opened sets error and gives an end iterator, so the list stays empty.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  }
  // Directory order is unspecified; sorting gives the same order on every run.
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace Platform::StateMachine
