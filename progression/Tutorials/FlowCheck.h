// The check of tutorial flows that stands in for the state machines'
// editor: it loads each flow with its scene, lists per flow, state and
// action the self-check texts and the load problems, and sums them up. An
// action that calls a tutorial service the program leaves on its default
// is a problem too: its flow would go the wrong way in the game.
#pragma once

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/SceneObject.h"

namespace TambleEngine::GraphicalInterface {

class FlowCheck {
public:
  // Builds the scene a flow names and gives its root.
  using SceneBuilder = std::function<Platform::Engine::SceneObject*(const std::string& scene)>;

  struct Result {
    std::vector<std::string> lines;
    int flows = 0;
    int actions = 0;
    int problems = 0;
    // The services on their default that the flows' actions call.
    std::set<std::string> unimplemented;
    nlohmann::ordered_json Summary() const {
      return {{"flows", flows}, {"actions", actions}, {"problems", problems}, {"unimplemented", unimplemented}};
    }
  };

  // The shipped flows' folder.
  static std::filesystem::path ShippedFlows();
  // The flow files of a folder: its JSON files but the tutorial states' configuration.
  static std::vector<std::filesystem::path> FlowFiles(const std::filesystem::path& folder);
  // The files given, or every shipped flow when none is. `defaultServices`:
  // the services that the program does not implement.
  static Result Run(const std::vector<std::string>& files, const SceneBuilder& buildScene,
                    const std::set<std::string>& defaultServices = {});
};

}  // namespace TambleEngine::GraphicalInterface
