/*
 * Forwards the engine's callbacks on the utility host to the matching action slots, and ends the
 * host's routines once a scene has loaded. Awake registers the scene listener and keeps its id,
 * which OnDestroy needs to take the listener out again.
 */
#include "shell/utility/UtilityHosts.h"

#include "platform/engine/SceneManager.h"
#include "shell/utility/UtilityActions.h"

namespace TambleEngine::GraphicalInterface {

using Platform::Engine::SceneInfo;
using Platform::Engine::SceneManager;
using VoidAction = Utility::Actions::VoidActionType;
using BoolAction = Utility::Actions::BoolActionType;

void Utility::UtilityDummyObject::Awake() {
  // The listener captures a handle instead of the bare pointer, so that it can test whether the
  // component still exists before stopping its routines.
  const Platform::Engine::Handle<UtilityDummyObject> self(this);
  sceneLoadedListener_ = SceneManager::AddSceneLoadedListener([self](const SceneInfo&) {
    if (self) self->StopAllRoutines();
  });
}

void Utility::UtilityDummyObject::OnDestroy() { SceneManager::RemoveListener(sceneLoadedListener_); }

void Utility::UtilityDummyObject::FixedUpdate() { Actions::InvokeAction(VoidAction::FixedStep); }
void Utility::UtilityDummyObject::Update() { Actions::InvokeAction(VoidAction::Frame); }
void Utility::UtilityDummyObject::LateUpdate() { Actions::InvokeAction(VoidAction::AfterFrame); }
void Utility::UtilityDummyObject::OnApplicationPause(bool paused) { Actions::InvokeAction(BoolAction::ApplicationPause, paused); }
void Utility::UtilityDummyObject::OnApplicationFocus(bool focused) { Actions::InvokeAction(BoolAction::ApplicationFocus, focused); }
void Utility::UtilityDummyObject::OnApplicationQuit() { Actions::InvokeAction(VoidAction::ApplicationQuit); }

}  // namespace TambleEngine::GraphicalInterface
