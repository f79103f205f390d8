/*
 * Looks up and caches the scene's play section, and on initialization reports a missing start page
 * before notifying the scene handler.
 */
#include "play_screen/PlaySection.h"

#include <string>

#include "foundation/Debug.h"
#include "shell/scenes/SceneHandler.h"
#include "shell/utility/UtilityTemplates.h"

namespace TambleEngine::GraphicalInterface {
namespace {

Platform::Engine::Handle<PlaySection>& Cached() {
  static Platform::Engine::Handle<PlaySection> instance;
  return instance;
}

}  // namespace

PlaySection* PlaySection::Instance() {
  // Searches the scene when the cached handle yields nothing, so a failed search is repeated, and
  // logged, at the next call.
  if (!Cached().Get()) Cached() = Platform::Engine::Handle<PlaySection>(Utility::GetObjectInScene<PlaySection>());
  if (!Cached().Get()) {
    Debug::LogError(std::string(shortName) +
                    ": Instance wasn't found, please make sure there is an instance in the scene from start.");
  }
  return Cached().Get();
}

void PlaySection::Initialize() {
  Section::Initialize();
  if (!startPoint.Get())
    Debug::LogError(std::string(className) + ": Didn't find an UIObject startpoint, please assign one.");
  // Runs even without a start page; the error above is logged and does not stop the start-up.
  SceneHandler::OnSceneFullyInitialized();
}

void PlaySection::UpdateCall() { Section::UpdateCall(); }

void PlaySection::UnInitialize() {
  Section::UnInitialize();
  // Drops the cached section so that the next Instance call searches afresh.
  Cached() = {};
}

}  // namespace TambleEngine::GraphicalInterface
