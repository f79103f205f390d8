#include "editing/Commands/CommandTests.h"

#include <cmath>
#include <memory>
#include <string>

#include "editing/Blueprint.h"
#include "editing/Commands/AddInstance.h"
#include "editing/Commands/InstanceMove.h"
#include "editing/Instance.h"
#include "editing/Project.h"
#include "editing/Scene.h"
#include "engine_objects/GameObject.h"
#include "foundation/Debug.h"

namespace TambleEngine::Edit::Commands {
namespace {

using Vector3 = Platform::Engine::Vec3;

// The test's project, active while it lives, with one scene, one blueprint
// and one instance of it at the position.
class Bench {
public:
  explicit Bench(Vector3 position) : project(std::make_unique<Edit::Project>(true)) {
    Command::SetProject(project.get());
    scene = &project->Create<Edit::Scene>();
    project->AddActiveScene(*scene);
    Edit::Blueprint& blueprint = Edit::Blueprint::CreateBlueprint(*project, false, {});
    instance = Play::Instance::Place(*scene, std::make_unique<Edit::Instance>(*scene, blueprint));
    if (instance != nullptr) instance->GetGameObject()->SetPosition(position.x, position.y, position.z);
  }
  ~Bench() {
    // Not recycled: kept for reuse, a test project would become the source
    // of the standard assets of the next project loaded.
    project->Destroy(false);
    Command::SetProject(nullptr);
  }
  Bench(const Bench&) = delete;
  Bench& operator=(const Bench&) = delete;

  bool Found() const { return scene->FindInstanceByGuid(guid()) != nullptr; }
  std::uint32_t guid() const { return instanceGuid; }
  void Remember() { instanceGuid = instance->GetGUID(); }

  std::unique_ptr<Edit::Project> project;
  Edit::Scene* scene = nullptr;
  Play::Instance* instance = nullptr;

private:
  std::uint32_t instanceGuid = 0;
};

// Logs the failure; true when the check held.
bool Check(bool held, std::string_view message) {
  if (!held) Debug::LogError(std::string(CommandTests::fullClassName) + std::string(message));
  return held;
}

bool Equal(float a, float b) { return std::abs(a - b) <= 0.01f; }

float XOf(const Bench& bench) {
  const Play::Instance* instance = bench.scene->FindInstanceByGuid(bench.guid());
  return instance != nullptr ? instance->GetGameObject()->Position().x : NAN;
}

bool CheckFound(const Bench& bench, bool expected) { return Check(bench.Found() == expected, ": Not equal."); }

// Found as expected after the recording, the other way after Undo, and as
// expected again after Redo.
bool CheckFoundInTurn(const Bench& bench, bool recorded) {
  bool held = CheckFound(bench, recorded);
  Command::Undo();
  held = CheckFound(bench, !recorded) && held;
  Command::Redo();
  return CheckFound(bench, recorded) && held;
}

}  // namespace

bool CommandTests::MoveInstance() {
  Bench bench({7, 0, 0});
  if (!Check(bench.instance != nullptr, ": Not equal.")) return false;
  bench.Remember();
  bench.instance->GetGameObject()->SetPosition(10, 0, 0);
  Command::Record(std::make_unique<InstanceMove>(*bench.instance, Vector3{7, 0, 0}, Vector3{10, 0, 0}));
  bool held = Check(Equal(XOf(bench), 10), ": Positions not equal.");
  Command::Undo();
  held = Check(Equal(XOf(bench), 7), ": Positions not equal.") && held;
  Command::Redo();
  held = Check(Equal(XOf(bench), 10), ": Positions not equal.") && held;
  return held;
}

bool CommandTests::AddInstance() {
  Bench bench({9, 10, 11});
  if (!Check(bench.instance != nullptr, ": Not equal.")) return false;
  bench.Remember();
  Command::Record(std::make_unique<Commands::AddInstance>(*bench.instance));
  return CheckFoundInTurn(bench, true);
}

bool CommandTests::AddInstanceInverse() {
  Bench bench({9, 10, 11});
  if (!Check(bench.instance != nullptr, ": Not equal.")) return false;
  bench.Remember();
  Command::RecordInverse(std::make_unique<Commands::AddInstance>(*bench.instance));
  bench.instance->Remove(false);
  return CheckFoundInTurn(bench, false);
}

}  // namespace TambleEngine::Edit::Commands
