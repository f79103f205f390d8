// The layouts of the blueprint and script pages in the game's look, made in
// code: the blueprint page (the sheet's picture and the behaviour's name
// beside a group shelf of the sheets and behaviours that fit, a save and a
// done button), the script-data page (the declared variables on a shelf)
// and the script page (the name, the code field with its check line).
#pragma once

#include "platform/engine/SceneObject.h"

namespace TambleEngine::GraphicalInterface::Editor {
class EditBlueprintTab;
class EditScriptDataTab;
class GetScriptDataTab;
class ResourceLibrary;
}  // namespace TambleEngine::GraphicalInterface::Editor

namespace TambleEngine::GraphicalInterface::Editor::BlueprintEditTemplates {

struct Pages {
  EditBlueprintTab* blueprint = nullptr;
  EditScriptDataTab* scriptData = nullptr;
  GetScriptDataTab* script = nullptr;
};

// The pages under objectsRoot and their canvas pages under pagesRoot; a
// resource library already among objectsRoot's children opens them.
Pages Build(Platform::Engine::SceneObject& pagesRoot, Platform::Engine::SceneObject& objectsRoot);

// The library's edit button opens the blueprint and script-data pages with
// the selected resource; a tab hook set before stays in use for the others.
void WireLibrary(ResourceLibrary& library, const Pages& pages);

}  // namespace TambleEngine::GraphicalInterface::Editor::BlueprintEditTemplates
