// Flows are data files: one state machine each, with the scene it belongs
// to, the object it is bound to (a name path under the scene root), its
// events, variables and states (actions with their parameters, and
// transitions). A flow with any load problem (an unknown action class,
// event, state, object or parameter) is built so that its actions can be
// checked, but its machine never starts.
//
//   {"machine": "HomeIntro", "scene": "MAINMENU", "object": "Canvas/Home",
//    "startState": "Greet", "events": ["NEXT"],
//    "variables": [{"name": "lives", "type": "int", "value": 3}],
//    "states": [{"name": "Greet", "actions": [{"class": "StateSet", "params": {...}}],
//                "transitions": {"NEXT": "Done"}}, {"name": "Done"}]}
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/SceneObject.h"
#include "platform/statemachine/Parameters.h"
#include "platform/statemachine/StateMachine.h"

namespace Platform::StateMachine {

class FlowLoader {
public:
  struct Loaded {
    std::string file;
    std::string scene;
    StateMachine* machine = nullptr;  // none when the file could not be read at all
    std::vector<std::string> problems;
  };

  // Builds the machine on the object the flow names (found with `findObject`),
  // or on `host` when it names none; it does not start it.
  static Loaded Load(const nlohmann::json& flow, const Parameters::ObjectFinder& findObject, Engine::SceneObject& host,
                     std::string file = {});
  // Objects by their path under `sceneRoot`, which is also the host.
  static Loaded Load(const nlohmann::json& flow, Engine::SceneObject& sceneRoot, std::string file = {});
  static Loaded LoadFile(const std::filesystem::path& path, const Parameters::ObjectFinder& findObject,
                         Engine::SceneObject& host);
  static Loaded LoadFile(const std::filesystem::path& path, Engine::SceneObject& sceneRoot);
  // Objects of the loaded scene: the path's first name is a root object's.
  static Engine::SceneObject* FindInWorld(const std::string& path);
  // The scene a flow file names, or empty when it cannot be read.
  static std::string SceneOf(const std::filesystem::path& path);
  // The flow files of a folder, sorted by name.
  static std::vector<std::filesystem::path> FlowFiles(const std::filesystem::path& folder);
};

}  // namespace Platform::StateMachine
