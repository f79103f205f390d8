/*
 * Passes the tutorial flows' requests on to the daily-level and story displays and holds no state
 * of its own. Requests about the card presentation go to the static methods of
 * DailyLevelGraphicsManager. The others look their display up by object name on each call, so no
 * pointer to a display outlives the call that found it.
 */
#include "front_end/browsing/BrowsingTutorialServices.h"

#include <utility>

#include "front_end/browsing/DailyLevelDisplayHandler.h"
#include "front_end/browsing/DailyLevelGraphicsManager.h"
#include "front_end/browsing/StoryModeChapterDisplay.h"
#include "platform/engine/World.h"

namespace TambleEngine::GraphicalInterface {

namespace {

// Gives the first display whose object has exactly this name, or null; a second display of the
// same name is not reached.
template <class Display>
Display* Named(const std::string& name) {
  for (Display* display : Platform::Engine::World::FindComponents<Display>(true))
    if (display->GetSceneObject().Name() == name) return display;
  return nullptr;
}

}  // namespace

void BrowsingTutorialServices::TryDisplayDailyLevelsCompletedScreen(Action action) {
  DailyLevelGraphicsManager::TryClaimAndDisplayDailyLevelsCompletedScreen(std::move(action));
}

void BrowsingTutorialServices::OnDailyLevelsPresented(Action action) {
  DailyLevelGraphicsManager::AddOnPresented(std::move(action));
}

void BrowsingTutorialServices::RemoveOnDailyLevelsPresented(const Action& action) {
  DailyLevelGraphicsManager::RemoveOnPresented(action);
}

bool BrowsingTutorialServices::OnDailyDisplayFinished(const std::string& displayName, Action action) {
  DailyLevelDisplayHandler* display = Named<DailyLevelDisplayHandler>(displayName);
  // False tells the flow that no display was found and that its action will not run.
  if (!display) return false;
  // If the display is not playing, the action runs inside this call, before true is returned.
  display->SetOnAnimationFinished(std::move(action));
  return true;
}

bool BrowsingTutorialServices::OnStoryChapterChanged(const std::string& displayName, Action action) {
  StoryModeChapterDisplay* display = Named<StoryModeChapterDisplay>(displayName);
  if (!display) return false;
  display->OnChapterIndexChanged().Add(std::move(action));
  return true;
}

void BrowsingTutorialServices::RemoveOnStoryChapterChanged(const std::string& displayName, const Action& action) {
  if (StoryModeChapterDisplay* display = Named<StoryModeChapterDisplay>(displayName))
    display->OnChapterIndexChanged().Remove(action);
}

std::optional<int> BrowsingTutorialServices::StoryChapterIndex(const std::string& displayName) const {
  const StoryModeChapterDisplay* display = Named<StoryModeChapterDisplay>(displayName);
  // An empty result keeps a missing display apart from a real chapter index.
  if (!display) return std::nullopt;
  return display->CurrentChapterIndex();
}

}  // namespace TambleEngine::GraphicalInterface
