// The editor's end-of-editing report of a project.
#include <array>
#include <string>

#include "editing/Blueprint.h"
#include "editing/Project.h"
#include "editing/ProjectMetaData.h"
#include "editing/ProjectStoreServices.h"
#include "foundation/Debug.h"
#include "foundation/Diagnostics.h"
#include "foundation/OnlineServices.h"

namespace TambleEngine::Edit {
namespace {

using TAG = Play::TagItem::TAG;

// The two counters add up placed instances, not blueprints: one blueprint placed five times adds
// five.
struct Category {
  const char* key;
  std::vector<TAG> tags;
  int standard = 0;
  int user = 0;
};

}  // namespace

// Fills the categories tag group by tag group, then copies their counters into one JSON object and
// sends it as a single event. Counting only reads the project.
void Project::PostAnalytics(bool publish) {
  // Counted in this order; sent environment first.
  std::array<Category, 4> categories{{
      {"creature", {TAG::Creature}},
      {"environment", {TAG::Platform, TAG::Decoration, TAG::MapObject}},
      {"trap", {TAG::Trap}},
      {"objective", {TAG::Objective}},
  }};
  for (Category& category : categories) {
    // Each category asks for all its tags at once, so platforms, decorations and map objects share
    // one pair of counters.
    for (Blueprint* blueprint : GetResourcesByTag<Blueprint>(category.tags)) {
      const int placed = GetInstanceCount(*blueprint);
      // A blueprint that is never placed adds nothing. For the others the start of the name
      // decides: "Standard_Rock" placed three times adds 3 to standard, while "My_Standard_Rock"
      // counts as user.
      if (placed < 1) continue;
      (blueprint->GetName().starts_with("Standard") ? category.standard : category.user) += placed;
    }
  }
  // Read by position, so these indices must follow the order of the array above.
  const Category& creature = categories[0];
  const Category& environment = categories[1];
  const Category& trap = categories[2];
  const Category& objective = categories[3];

  std::string backendName;
  std::string levelName;
  // Missing metadata costs only the two names: a warning is logged and the event still goes out
  // with all its counts.
  if (const auto metaData = GetProjectMetaData(true)) {
    backendName = metaData->referenceName;
    levelName = metaData->name;
  } else {
    Debug::LogWarning(std::string(FullClassName()) +
                      ".PostAnalytics: The project has no project meta data; its names are sent empty.");
  }
  using Values = GraphicalInterface::Editor::EditorAnalyticsValues;
  Json data = Json::object();
  data["level_name_backend"] = backendName;
  data["level_name"] = levelName;
  data["end_type"] = publish ? "Published" : "Exit";
  data["standard_environment_num"] = environment.standard;
  data["standard_creature_num"] = creature.standard;
  data["standard_trap_num"] = trap.standard;
  data["standard_objective_num"] = objective.standard;
  data["user_environment_num"] = environment.user;
  data["user_creature_num"] = creature.user;
  data["user_trap_num"] = trap.user;
  data["user_objective_num"] = objective.user;
  data["duration"] = Diagnostics::GetStopwatchTime("Editor", false);
  data["asset_value"] = Values::Current().AssetValue();
  data["variable_editor"] = Values::Current().GetEditorEnterCount(*this);
  OnlineServices::Current().CustomEvent("create_end", data);
}

}  // namespace TambleEngine::Edit
