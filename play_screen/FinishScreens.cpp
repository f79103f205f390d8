/*
 * Opens a finish screen: notes the arguments as text, keeps the record and then activates the
 * object.
 */
#include "play_screen/FinishScreens.h"

#include "level/Project.h"

namespace TambleEngine::GraphicalInterface {

void FinishLevelScreen::Show(Record record, bool useLikeButton, Utility::ActionDelegate next) {
  // Must come before the moves below, as `next` can no longer be tested once moved from.
  opened = GetSceneObject().Name() + "(like=" + (useLikeButton ? "1" : "0") + ", next=" + (next ? "1" : "0") + ")";
  shownRecord = std::move(record);
  nextAction = std::move(next);
  SetActive(true);
}

void FinishLevelPublishScreen::Show(Play::Project* currentLevel,
                                    std::shared_ptr<FinishLevelManager::FinishData> record) {
  // A null level gives an empty name.
  opened = "FinishLevelPublishScreen(level=" + (currentLevel ? currentLevel->GetReferenceName() : std::string()) + ")";
  shownRecord = std::move(record);
  SetActive(true);
}

}  // namespace TambleEngine::GraphicalInterface
