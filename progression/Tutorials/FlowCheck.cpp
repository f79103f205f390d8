/*
 * Loads tutorial flows outside the game and writes a report of what is wrong with them. For each
 * file the scene is built first, the flow is loaded into it, and the states and their actions are
 * then walked in order. Findings go both into the text lines and into the counters, so the two
 * have to be updated together.
 */
#include "progression/Tutorials/FlowCheck.h"

#include "platform/engine/Application.h"
#include "progression/InstructionStateManager.h"
#include "platform/statemachine/FlowLoader.h"
#include "progression/Tutorials/TutorialActions.h"

namespace TambleEngine::GraphicalInterface {

namespace {

// One line per text line, so a multi-line self-check reads as a list.
void AddText(FlowCheck::Result& result, const std::string& prefix, const std::string& text) {
  std::size_t start = 0;
  while (start <= text.size()) {
    // Without the clamp, a last piece with no newline would give npos, and `end + 1` would wrap to
    // 0 and loop forever. For "\nNull component.\n" the pieces are empty, 15 characters and empty,
    // so one line is added.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    if (end > start) result.lines.push_back(prefix + text.substr(start, end - start));
    start = end + 1;
  }
}

}  // namespace

std::filesystem::path FlowCheck::ShippedFlows() {
  return Platform::Engine::Application::StreamingAssetsPath() / "tutorials";
}

std::vector<std::filesystem::path> FlowCheck::FlowFiles(const std::filesystem::path& folder) {
  auto files = Platform::StateMachine::FlowLoader::FlowFiles(folder);
  // The states file lies among the flows as JSON but is not a flow, and loading it as one would
  // report false problems.
  std::erase_if(files, [](const std::filesystem::path& file) {
    return file.filename() == InstructionStateManager::statesFileName;
  });
  return files;
}

FlowCheck::Result FlowCheck::Run(const std::vector<std::string>& files, const SceneBuilder& buildScene,
                                 const std::set<std::string>& defaultServices) {
  // Has to come before the first LoadFile, because the loader creates the actions named in the
  // flows.
  TutorialActions::RegisterAll();
  std::vector<std::filesystem::path> paths(files.begin(), files.end());
  if (paths.empty()) paths = FlowFiles(ShippedFlows());
  Result result;
  for (const auto& path : paths) {
    // Counted before the scene is built, so a flow whose scene fails still appears in the total.
    ++result.flows;
    Platform::Engine::SceneObject* root = buildScene(Platform::StateMachine::FlowLoader::SceneOf(path));
    if (!root) {
      result.lines.push_back(path.string() + ": its scene cannot be built");
      ++result.problems;
      continue;
    }
    const auto loaded = Platform::StateMachine::FlowLoader::LoadFile(path, *root);
    const std::string flowName = loaded.machine ? loaded.machine->MachineName() : std::string();
    result.lines.push_back("flow " + flowName + " (" + path.string() + ", scene \"" + loaded.scene + "\")");
    for (const std::string& problem : loaded.problems) result.lines.push_back("  problem: " + problem);
    result.problems += static_cast<int>(loaded.problems.size());
    // The load problems are already listed and counted above, so a file that gives no machine is
    // still reported.
    if (!loaded.machine) continue;
    for (const auto& state : loaded.machine->States()) {
      result.lines.push_back("  state " + state->Name());
      for (const auto& action : state->Actions()) {
        ++result.actions;
        result.lines.push_back("    action " + action->ActionClassName());
        for (const std::string& service : TutorialActions::ServicesOf(action->ActionClassName())) {
          // Counts a problem for each action and service, while the set keeps each service once:
          // three actions calling the same one add three problems but one entry.
          if (!defaultServices.contains(service)) continue;
          ++result.problems;
          result.unimplemented.insert(service);
          result.lines.push_back("      unimplemented: " + service);
        }
        const std::string check = action->ErrorCheck();
        if (check.empty()) continue;
        // One problem per action, however many lines its text has. A dialog with two bad terms
        // adds two lines but counts once.
        ++result.problems;
        AddText(result, "      check: ", check);
      }
    }
  }
  return result;
}

}  // namespace TambleEngine::GraphicalInterface
