// The classic editor type in the editor scene, made in code in the game's
// look: the type object with its entry page, the classic editing page (the
// editing canvas with a retake-photo button), the map-object creation page
// (the picture frame, the player icon drawn here, the size slider, the
// camera and template choices), the template page, the leave-or-retake page
// and the draw tool.
#pragma once

#include <memory>

#include "platform/engine/SceneObject.h"
#include "platform/render/Texture2D.h"

namespace TambleEngine::GraphicalInterface::Editor::Classic {

class EditorClassic;

class ClassicEditorTemplates {
public:
  static constexpr const char* typeName = "EditorClassic";
  static constexpr const char* entryPageName = "ClassicBaseTab";
  static constexpr const char* editingPageName = "WorldEditorClassic";
  static constexpr const char* creationPageName = "CreateMapObjectTab";
  static constexpr const char* templatePageName = "TemplateSelectionTab";
  static constexpr const char* leavePageName = "LeaveEditorOptionTab";

  // The type under parent, its pages under its own roots.
  static EditorClassic& Build(Platform::Engine::SceneObject& parent);
  // The player's figure for the creation page's icon; none without a
  // graphics context.
  static std::shared_ptr<Platform::Render::Texture2D> PlayerIconTexture();
};

}  // namespace TambleEngine::GraphicalInterface::Editor::Classic
