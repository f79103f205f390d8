// The editor's ordered resource categories, from which the grouped shelves
// are built. One per editor scene, configured there.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "level/TagItem.h"
#include "platform/engine/Component.h"
#include "platform/render/Texture2D.h"

namespace TambleEngine::GraphicalInterface::Editor {

class EditorCategories final : public Platform::Engine::Component {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.Editor.EditorCategories";

  struct ResourceType {
    std::string resourceName;
    std::vector<Play::TagItem::SelectionType> selectionTypes;
    std::shared_ptr<Platform::Render::Texture2D> resourceTexture;
  };

  // The cached one, else the scene's; none logged.
  static EditorCategories* Instance();

  std::vector<ResourceType> resourceTypes;

private:
  static inline Platform::Engine::Handle<EditorCategories> instance;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
