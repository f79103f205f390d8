// The check of tutorial flows that stands in for the state machines'
// editor: it loads each flow with its scene, lists per flow, state and
// action the self-check texts and the load problems, and sums them up.
#pragma once

#include <filesystem>
#include <functional>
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
    nlohmann::ordered_json Summary() const { return {{"flows", flows}, {"actions", actions}, {"problems", problems}}; }
  };

  // The shipped flows' folder.
  static std::filesystem::path ShippedFlows();
  // The flow files of a folder: its JSON files but the tutorial states' configuration.
  static std::vector<std::filesystem::path> FlowFiles(const std::filesystem::path& folder);
  // The files given, or every shipped flow when none is.
  static Result Run(const std::vector<std::string>& files, const SceneBuilder& buildScene);
};

}  // namespace TambleEngine::GraphicalInterface
