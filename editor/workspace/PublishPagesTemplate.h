// The editor scene's publish pages: the checklist and the publish page with
// its 2:1 framing shades, in the game's own look.
#pragma once

namespace Platform::Engine {
class SceneObject;
}  // namespace Platform::Engine

namespace TambleEngine::GraphicalInterface::Editor::PublishPagesTemplate {

inline constexpr const char* checklistName = "ChecklistTab";
inline constexpr const char* publishPageName = "PublishProjectTab";

void Build(Platform::Engine::SceneObject& editorRoot);

}  // namespace TambleEngine::GraphicalInterface::Editor::PublishPagesTemplate
