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

  // Builds the machine on the object under `sceneRoot`; it does not start it.
  static Loaded Load(const nlohmann::json& flow, Engine::SceneObject& sceneRoot, std::string file = {});
  static Loaded LoadFile(const std::filesystem::path& path, Engine::SceneObject& sceneRoot);
  // The scene a flow file names, or empty when it cannot be read.
  static std::string SceneOf(const std::filesystem::path& path);
  // The flow files of a folder, sorted by name.
  static std::vector<std::filesystem::path> FlowFiles(const std::filesystem::path& folder);
};

}  // namespace Platform::StateMachine
