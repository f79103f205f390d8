/*
 * Keeps the installed project store in a single slot, which falls back to a store that accepts
 * every name and lists no projects, so Current can be called before anything is installed.
 */
#include "widgets/ProjectNameSource.h"

#include "shell/services/ServiceSlot.h"

namespace TambleEngine::GraphicalInterface {
namespace {

class NoProjectStore final : public ProjectNameSource {
public:
  bool IsValidProjectName(std::string_view) const override { return true; }
  std::vector<ProjectNameMetaData> VisibleProjects() const override { return {}; }
};

ServiceSlot<ProjectNameSource>& Slot() { return SlotWithDefault<ProjectNameSource, NoProjectStore>(); }

}  // namespace

const ProjectNameSource& ProjectNameSource::Current() { return Slot().Get(); }
void ProjectNameSource::Install(std::unique_ptr<ProjectNameSource> source) { Slot().Set(std::move(source)); }

}  // namespace TambleEngine::GraphicalInterface
