/*
 * Adds rotation and scaling blocks for objective-tagged instances each time Init runs, after the
 * base editor type's own set-up.
 */
#include "editor/workspace/EditorAdvanced.h"

#include "editor/workspace/InstanceHandler.h"

namespace TambleEngine::GraphicalInterface::Editor {

void EditorAdvanced::Init() {
  EditorTypeObject::Init();
  InstanceHandler::AddRotationBlock(Play::TagItem::TAG::Objective, "", nullptr);
  InstanceHandler::AddScalingBlock(Play::TagItem::TAG::Objective, "", nullptr);
}

}  // namespace TambleEngine::GraphicalInterface::Editor
