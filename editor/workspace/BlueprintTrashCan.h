// The blueprint trash can as far as the editing page asks it: the blueprint
// of a shelf card being dragged, whether the card hovers a can that may
// remove it, and the removal. Cards are not dragged out of the shelves yet,
// so no can is ever hovered and nothing is removed. Main thread only.
#pragma once

#include <functional>

namespace TambleEngine::Edit {
class Blueprint;
}  // namespace TambleEngine::Edit

namespace TambleEngine::GraphicalInterface::Editor {

class BlueprintTrashCan {
public:
  static void SetBlueprint(Edit::Blueprint* blueprint) { armed = blueprint; }
  static Edit::Blueprint* Blueprint() { return armed; }
  static bool IsHoveringAndDestructable() { return false; }
  // Runs the action once the blueprint is gone; with no can hovered nothing goes.
  static void TryRemove(const std::function<void()>& /*afterRemoval*/) {}
  // The per-frame work and the clearing of every can of the scene.
  static void UpdateCallAll() {}
  static void ClearAll() { armed = nullptr; }

private:
  static inline Edit::Blueprint* armed = nullptr;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
