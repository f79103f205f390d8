/*
 * Puts a placed instance's game object at one of two stored positions; executing and reverting
 * differ only in the position handed to MoveTo.
 */
#include "editing/Commands/InstanceMove.h"

#include "engine_objects/GameObject.h"
#include "level/Instance.h"

namespace TambleEngine::Edit::Commands {

InstanceMove::InstanceMove(const Play::Instance& instance, Vector3 initialStartPosition, Vector3 initialFinalPosition)
    : InstanceCommand(instance), startPosition(initialStartPosition), finalPosition(initialFinalPosition) {}

void InstanceMove::MoveTo(Vector3 position) const {
  Play::Instance* instance = FindInstance(fullClassName);
  // An instance without a game object is skipped, with nothing logged here.
  if (instance != nullptr && instance->GetGameObject() != nullptr) {
    instance->GetGameObject()->SetPosition(position.x, position.y, position.z);
  }
}

}  // namespace TambleEngine::Edit::Commands
