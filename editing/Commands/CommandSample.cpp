/*
 * Drives the command history through a whole project life and then hands it to the arrow keys.
 * Start runs the tests, makes the main project active and calls BuildAndTakeApart, which makes
 * each edit itself and records it alongside. The order of edit and record matters, because several
 * commands copy their object when constructed.
 */
#include "editing/Commands/CommandSample.h"

#include <vector>

#include "editing/Blueprint.h"
#include "editing/Commands/AddInstance.h"
#include "editing/Commands/CommandTests.h"
#include "editing/Commands/CreateResource.h"
#include "editing/Commands/InstanceMove.h"
#include "editing/Commands/SetResource.h"
#include "editing/Instance.h"
#include "editing/Project.h"
#include "editing/Scene.h"
#include "editing/Tamble.h"
#include "engine_objects/Creator.h"
#include "engine_objects/GameObject.h"
#include "engine_objects/Texture2D.h"
#include "platform/ui/Input.h"

namespace TambleEngine::Edit::Commands {

void CommandSample::Start() {
  // Each test runs to its end whatever the one before found.
  const bool moved = CommandTests::MoveInstance();
  const bool added = CommandTests::AddInstance();
  const bool inverse = CommandTests::AddInstanceInverse();
  testsHeld = moved && added && inverse;
  mainProject = std::make_unique<Edit::Project>(true);
  // Must follow the tests, each of which leaves no project active, and precede the building, since
  // a command takes the active project when it is constructed.
  Command::SetProject(mainProject.get());
  BuildAndTakeApart();
}

void CommandSample::BuildAndTakeApart() {
  using Vector3 = InstanceMove::Vector3;
  Edit::Project& project = *mainProject;

  Edit::Scene& scene = project.Create<Edit::Scene>();
  project.AddActiveScene(scene);
  Command::Record(std::make_unique<CreateResource>(scene));

  Edit::Tamble& drawing = project.Create<Edit::Tamble>();
  std::unique_ptr<DataType::Texture2D> image = DataType::Creator::Texture2D("");
  // One pixel of four bytes, matching the 1 by 1 size and the RGBA32 format.
  image->LoadRawTextureData({0, 180, 60, 255}, 1, 1, DataType::Texture2D::Format::RGBA32, "Default", false, false,
                            true);
  drawing.SetImage(std::move(image), std::nullopt, nullptr);
  Command::Record(std::make_unique<CreateResource>(drawing));

  Edit::Blueprint& blueprint = Edit::Blueprint::CreateBlueprint(project, false, {});
  Command::Record(std::make_unique<CreateResource>(blueprint));

  const Vector3 start{0.5f, 1, 1.5f};
  const Vector3 moved{-0.5f, -1, -1.5f};
  Play::Instance* instance = Play::Instance::Place(scene, std::make_unique<Edit::Instance>(scene, blueprint));
  // Without an instance the rest is skipped, leaving the three creations recorded so far.
  if (instance == nullptr) return;
  instance->GetGameObject()->SetPosition(start.x, start.y, start.z);
  // Recorded after the position is set, because the command serialises the instance in its
  // constructor.
  Command::Record(std::make_unique<AddInstance>(*instance));

  blueprint.SetResource(&drawing);
  Command::Record(std::make_unique<SetResource>(blueprint, drawing));

  // The edit is made by hand, as recording does not run the command; it only stores both positions
  // for later.
  instance->GetGameObject()->SetPosition(moved.x, moved.y, moved.z);
  Command::Record(std::make_unique<InstanceMove>(*instance, start, moved));

  // Apart again, each step recorded as the inverse of what follows it.
  Command::RecordInverse(std::make_unique<SetResource>(blueprint, drawing));
  // A null pointer has no class of its own, so the template argument names the slot to empty.
  blueprint.SetResource<Play::Tamble>(nullptr);
  Command::RecordInverse(std::make_unique<AddInstance>(*instance));
  instance->Remove(false);
  Command::RecordInverse(std::make_unique<CreateResource>(blueprint));
  blueprint.Remove(false);
  Command::RecordInverse(std::make_unique<CreateResource>(drawing));
  drawing.Remove(false);
  Command::RecordInverse(std::make_unique<CreateResource>(scene));
  scene.Remove(false);
}

void CommandSample::Update() {
  using Platform::UI::Input;
  using Platform::UI::Key;
  if (Input::GetKeyDown(Key::Left)) Command::Undo();
  if (Input::GetKeyDown(Key::Right)) Command::Redo();
}

void CommandSample::OnDestroy() {
  // Not recycled: kept for reuse it would become the source of the next
  // project's standard assets.
  if (mainProject && !mainProject->IsDestroyed()) mainProject->Destroy(false);
  Command::SetProject(nullptr);
}

}  // namespace TambleEngine::Edit::Commands
