/*
 * Runs the editor scene's start-up, frame and tear-down by pairing the base section's steps with
 * the static EditorManager. Start-up finishes in a callback handed to the manager, so the scene is
 * reported as initialised from there and not when Initialize returns.
 */
#include "editor/workspace/EditorSection.h"

#include <string>

#include "editor/workspace/CreateManager.h"
#include "editor/workspace/EditorManager.h"
#include "editor/workspace/EditorProgressionServices.h"
#include "editor/workspace/SceneLookup.h"
#include "shell/loading/LoadingScreenManager.h"
#include "shell/scenes/SceneHandler.h"

namespace TambleEngine::GraphicalInterface::Editor {

EditorSection* EditorSection::Instance() { return SceneLookup::FindInstance(instance, className); }

void EditorSection::Initialize() {
  EditorProgressionServices::Current().SetCurrencyBarVisible(false, true, true);
  // The callback holds a handle, so it does nothing if the section is gone by then.
  const Platform::Engine::Handle<EditorSection> self(this);
  EditorManager::Initialize([self] {
    if (!self) return;
    self->Section::Initialize();
    // A project being opened ends its own loading screen once it is ready.
    if (!CreateManager::IsOpeningProject()) {
      LoadingScreenManager::EndLoading(LoadingScreenManager::EndLoadingType::ALLOWOVERRIDE);
    }
    SceneHandler::OnSceneFullyInitialized();
  });
}

void EditorSection::UpdateCall() {
  Section::UpdateCall();
  EditorManager::UpdateCall();
}

void EditorSection::UnInitialize() {
  Section::UnInitialize();
  EditorManager::UnInitialize();
  // Drops the cached section, so a later Instance() does not answer the one torn down.
  instance = nullptr;
}

}  // namespace TambleEngine::GraphicalInterface::Editor
