// A game object's position and scale as one value each, for the editor's
// arithmetic on them.
#pragma once

#include "engine_objects/GameObject.h"
#include "platform/engine/Vec.h"

namespace TambleEngine::GraphicalInterface::Editor::GameObjectValues {

inline Platform::Engine::Vec3 PositionOf(const DataType::GameObject& object) {
  Platform::Engine::Vec3 position;
  object.GetPosition(position.x, position.y, position.z);
  return position;
}

inline Platform::Engine::Vec3 ScaleOf(const DataType::GameObject& object) {
  Platform::Engine::Vec3 scale;
  object.GetScale(scale.x, scale.y, scale.z);
  return scale;
}

}  // namespace TambleEngine::GraphicalInterface::Editor::GameObjectValues
