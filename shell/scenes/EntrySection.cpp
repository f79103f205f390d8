/*
 * Passes the player from the entry scene to the main menu. Loading the section starts the link
 * check, its answer starts the scene change, and that answer travels on by value into the callback
 * given to GoToScene().
 */
#include "shell/scenes/EntrySection.h"

#include <nlohmann/json.hpp>

#include "foundation/Debug.h"
#include "foundation/Diagnostics.h"
#include "foundation/OnlineServices.h"
#include "platform/engine/World.h"
#include "shell/services/OnlineFrontDoor.h"
#include "shell/scenes/SceneHandler.h"
#include "shell/detail/Seconds.h"

namespace TambleEngine::GraphicalInterface::Entry {
namespace {

using Platform::Engine::Handle;

// Shared by Instance(), which fills it, and UnInitialize(), which empties it so that a later entry
// scene is searched for afresh.
Handle<EntrySection>& Registered() {
  static Handle<EntrySection> instance;
  return instance;
}

void OnMainMenuInitialized(bool openedThroughLink) {
  // The ordered JSON type keeps the keys in the order written here.
  const nlohmann::ordered_json properties = {{"to_welcome_scene", openedThroughLink ? "Yes" : "No"},
                                             {"duration", detail::EventSeconds(Diagnostics::GetStopwatchTime("LoadTime", false))}};
  OnlineServices::Current().CustomEvent("game_loaded", properties);
  if (openedThroughLink) OnlineFrontDoor::Current().PromptUserToPlaySharedLevel();
}

}  // namespace

EntrySection* EntrySection::Instance() {
  if (!Registered()) Registered() = Platform::Engine::World::FindComponent<EntrySection>();
  if (!Registered()) {
    Debug::LogError(std::string(shortName) + ": Instance wasn't found, please make sure there is an instance in the scene from start.");
  }
  return Registered().Get();
}

// Does nothing on a section that is already initialised, so the link check and the scene change
// are not started again.
void EntrySection::OnSectionLoaded() {
  if (IsInit()) return;
  OnlineFrontDoor::Current().CheckSmartLink([](bool openedThroughLink) {
    SceneHandler::GoToScene(
        SceneHandler::SceneIndex::MAINMENU, [openedThroughLink] { OnMainMenuInitialized(openedThroughLink); }, {},
        LoadingScreenManager::LoadingType::ILLUSTRATEDRAWING1, true);
  });
}

void EntrySection::UnInitialize() {
  Section::UnInitialize();
  Registered() = {};
}

}  // namespace TambleEngine::GraphicalInterface::Entry
