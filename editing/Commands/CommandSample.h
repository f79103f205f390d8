// A scene component that shows the command history at work: when it starts
// it runs the self-tests, then builds a small project edit by edit (a scene,
// a drawing, a blueprint, an instance of it, the drawing set into the
// blueprint, a move) and takes it apart again, recording every step, so that
// the project ends empty with eleven commands to undo. Each frame the left
// arrow key undoes one and the right arrow key redoes one.
#pragma once

#include <memory>

#include "platform/engine/Component.h"

namespace TambleEngine::Edit {
class Project;
}

namespace TambleEngine::Edit::Commands {

class CommandSample final : public Platform::Engine::Component {
public:
  Edit::Project* GetMainProject() const { return mainProject.get(); }
  // Whether the self-tests all held at the start.
  bool TestsHeld() const { return testsHeld; }

protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

private:
  void BuildAndTakeApart();

  std::unique_ptr<Edit::Project> mainProject;
  bool testsHeld = false;
};

}  // namespace TambleEngine::Edit::Commands
