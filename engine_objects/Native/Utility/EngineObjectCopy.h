// The engine's copy of an engine object: its name, activity, layer, every
// component (through a copy function per component type) and its children,
// recursively. The copy's components wake up once the whole copy is built.
// The copies of the game world's components (physics, renderers, animation,
// camera, audio, lights) are built in; other layers register theirs. The
// renderer's property block is copied between renderers unless another
// copy is set. A component without a copy function is left out with a
// warning.
#pragma once

#include <functional>
#include <typeindex>

#include "platform/engine/SceneObject.h"

namespace TambleEngine::DataType::Native::Utility {

class EngineObjectCopy {
public:
  using SceneObject = Platform::Engine::SceneObject;
  using ComponentCopy = std::function<void(const Platform::Engine::Component& source, SceneObject& destination)>;
  using PropertyBlockCopy = std::function<void(const SceneObject& source, SceneObject& destination)>;

  // A new root of the active scene, or a new child of parent.
  static SceneObject* Clone(const SceneObject& source, SceneObject* parent = nullptr);

  static void Register(std::type_index type, ComponentCopy copy);
  // Copies the renderer's property block between two objects that both have
  // one; none puts the built-in copy back.
  static void SetPropertyBlockCopy(PropertyBlockCopy copy);
  static void CopyPropertyBlock(const SceneObject& source, SceneObject& destination);
};

}  // namespace TambleEngine::DataType::Native::Utility
