// The routines of the project store's loads, with the bookkeeping of which
// project runs which routine. Every routine runs through the UI utility's
// safe start with the frame budget, so several resources load per frame;
// a failure inside one is caught here and ends that project's load (see
// ProjectHandler.h) instead of becoming a fatal error.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editing/ProjectHandler.h"
#include "platform/engine/Routine.h"

namespace TambleEngine::GraphicalInterface::Editor {

class ProjectHandler::Coroutines {
public:
  // Runs the routine on behalf of the project; the project counts as
  // loading until its last routine has ended.
  static void RunRoutine(const ProjectPtr& project, Platform::Engine::Routine routine);
  // The load routine: resources read one at a time with the progress on
  // the loading screen, then the project-wide keys and, when asked, the
  // resources' initialisation; the byte store is destroyed at the end.
  static void InitProject(const ProjectPtr& project, const std::string& projectName, Json json,
                          std::unique_ptr<BinaryCollection> collection, FinishedCallback finished,
                          bool initializeResources);
  // The merge routine: the standard assets from the recycled project or
  // the shipped one under the identifier, then the resources' initialisation.
  static void ReplaceAssets(const ProjectPtr& project, FinishedCallback finished, const std::string& identifier,
                            std::vector<std::string> assetsToLoad);
};

}  // namespace TambleEngine::GraphicalInterface::Editor
