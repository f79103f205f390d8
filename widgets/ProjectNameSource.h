// What the project-name dialog asks of the project store: whether a name is
// one of the reserved default names, and the player's visible local
// projects whose names a new name must not repeat. The project store
// installs its own; until then no name is reserved and there are no
// projects. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/utility/Utility.h"

namespace TambleEngine::GraphicalInterface {

// The project being named, as far as the dialog reads it.
struct ProjectNameMetaData {
  std::string name;
  std::string referenceName;
};

template <>
struct TextFields<ProjectNameMetaData> {
  static std::vector<std::pair<std::string_view, std::string ProjectNameMetaData::*>> List() {
    return {{"name", &ProjectNameMetaData::name}};
  }
};

class ProjectNameSource {
public:
  virtual ~ProjectNameSource() = default;

  // False for a reserved default name, in any letter case.
  virtual bool IsValidProjectName(std::string_view name) const = 0;
  // The player's local projects, invisible ones left out, from the store's
  // current list (not re-read).
  virtual std::vector<ProjectNameMetaData> VisibleProjects() const = 0;

  static const ProjectNameSource& Current();
  // None puts the default (no rules, no projects) back.
  static void Install(std::unique_ptr<ProjectNameSource> source);
};

}  // namespace TambleEngine::GraphicalInterface
