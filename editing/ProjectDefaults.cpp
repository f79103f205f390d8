// What a new project holds before the player first sees it.
#include <string>
#include <vector>

#include "editing/Blueprint.h"
#include "editing/Camera.h"
#include "editing/Instance.h"
#include "editing/Project.h"
#include "editing/ProjectHandler.h"
#include "editing/Scene.h"
#include "foundation/Debug.h"

namespace TambleEngine::GraphicalInterface::Editor {
namespace {

// One ground piece: which standard blueprint to look up, and where and how large its instance
// stands. A negative x scale flips the piece left to right, as -8 does for the flat one at the
// same size of 8.
struct Placement {
  const char* blueprint;
  float position[3];
  float scale[3];
};

// The advanced editor's starting ground; the middle piece is mirrored.
constexpr Placement grass[] = {
    {"Standard_Grass_Left", {-5.697655f, -4.888032f, 0.0f}, {8.0f, 8.0f, 1.0f}},
    {"Standard_Grass_Flat", {0.07164705f, -5.107473f, 0.0f}, {-8.0f, 8.0f, 1.0f}},
    {"Standard_Grass_Right", {6.168026f, -5.040417f, 0.0f}, {8.0f, 8.0f, 1.0f}},
};

// A broken install may lack a standard blueprint: that one object is left
// out and the project is still made.
Edit::Blueprint* StandardBlueprint(const Edit::Project& project, const std::string& name) {
  auto* blueprint = project.FindResourceByName<Edit::Blueprint>(name);
  // A dummy found under the right name counts as missing too, so callers have only null to test
  // for.
  if (blueprint == nullptr || blueprint->IsDummy()) {
    Debug::LogError(std::string(ProjectHandler::className) + ".SetUpDefaultResources: The standard blueprint \"" +
                    name + "\" is missing; its default object is left out.");
    return nullptr;
  }
  return blueprint;
}

// Hands its argument back, null included, so placing, positioning and scaling can be nested in one
// expression. An instance without a game object is returned unmoved.
Play::Instance* PlaceAt(Play::Instance* placed, const float (&position)[3]) {
  if (placed != nullptr && placed->GetGameObject() != nullptr) {
    placed->GetGameObject()->SetPosition(position[0], position[1], position[2]);
  }
  return placed;
}

void Scale(Play::Instance* placed, const float (&scale)[3]) {
  if (placed != nullptr && placed->GetGameObject() != nullptr) {
    placed->GetGameObject()->SetScale(scale[0], scale[1], scale[2]);
  }
}

}  // namespace

// The player, the goal and the camera go into every project that has a main scene; the grass is
// added last and only for advanced projects. Without a main scene the method returns before it
// creates anything, the camera resource included.
void ProjectHandler::SetUpDefaultResources(Edit::Project& project) {
  Edit::Scene* scene = GetMainScene(&project);
  if (scene == nullptr) return;

  if (Edit::Blueprint* player = StandardBlueprint(project, "Standard_PlatformPlayer")) {
    if (Play::Instance* placed = PlaceAt(Play::Instance::Place(*scene, *player), {-5.0f, -0.232968f, -1.0f})) {
      placed->SetCameraFollow(true);
      placed->OverloadProperties(true);
    }
  }
  if (Edit::Blueprint* goal = StandardBlueprint(project, "Standard_Goal")) {
    Scale(PlaceAt(Play::Instance::Place(*scene, *goal), {5.0f, 1.390148f, -1.0f}), {4.0f, 4.0f, 1.0f});
  }

  // Every project gets a camera blueprint of its own.
  Edit::Camera& camera = project.Create<Edit::Camera>();
  const std::vector<Play::Resource::Key> cameraTypes{typeid(Play::Camera)};
  Edit::Blueprint& cameraBlueprint = Edit::Blueprint::CreateBlueprint(project, false, cameraTypes);
  cameraBlueprint.SetName("Camera");
  cameraBlueprint.SetTag(Play::TagItem::TAG::Hidden);
  cameraBlueprint.SetResource(&camera);
  // The blueprint was created just above, so it needs no StandardBlueprint lookup. The camera
  // starts at x = -5, level with the player.
  PlaceAt(Play::Instance::Place(*scene, cameraBlueprint), {-5.0f, 0.0f, 0.0f});

  // A project without metadata is treated like one that is not advanced and gets no ground.
  const auto metaData = project.GetProjectMetaData(false);
  if (!metaData || metaData->GetProjectType() != Play::ProjectType::ADVANCED) return;
  for (const Placement& piece : grass) {
    Edit::Blueprint* blueprint = StandardBlueprint(project, piece.blueprint);
    // One missing piece does not stop the others from being placed.
    if (blueprint == nullptr) continue;
    Scale(PlaceAt(Play::Instance::Place(*scene, std::make_unique<Edit::Instance>(*scene, *blueprint)), piece.position),
          piece.scale);
  }
}

}  // namespace TambleEngine::GraphicalInterface::Editor
