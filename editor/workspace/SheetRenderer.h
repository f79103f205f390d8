// The renderers the editor measures an instance by: the one that shows its
// drawn sheet, and the world box a renderer covers.
#pragma once

#include <optional>

#include "editor/workspace/EditorBounds.h"

namespace Platform::Render {
class MeshRenderer;
}  // namespace Platform::Render
namespace TambleEngine::DataType::Native {
class GameObject;
}  // namespace TambleEngine::DataType::Native

namespace TambleEngine::GraphicalInterface::Editor {

class SheetRenderer {
public:
  // The renderer of the object's drawn sheet; none without a sheet.
  static Platform::Render::MeshRenderer* Of(DataType::Native::GameObject& object);
  // The world box around the renderer's mesh; none without a mesh.
  static std::optional<EditorBounds> WorldBounds(Platform::Render::MeshRenderer& renderer);
  // The box of the renderer on the instance's root object, or of its sheet
  // when the root draws nothing itself.
  static std::optional<EditorBounds> RootBounds(DataType::Native::GameObject& object);
};

}  // namespace TambleEngine::GraphicalInterface::Editor
