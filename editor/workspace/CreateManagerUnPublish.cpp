/*
 * Takes a published level offline once the player has confirmed it, and offers the purchase of
 * further project slots. The metadata overload of UnPublishLevel resolves the uuid and calls the
 * uuid overload, which checks ownership and asks the question. The dialog's action then runs
 * RemoveConfirmed, which makes the online call. The completion action is captured by each callback
 * on the way.
 */
#include <stdexcept>
#include <string>
#include <utility>

#include "editing/ProjectMetaData.h"
#include "editor/workspace/CreateManager.h"
#include "editor/workspace/EditorProgressionServices.h"
#include "editor/workspace/ProjectScreen.h"
#include "foundation/ErrorExceptionInterface.h"
#include "shell/loading/LoadingScreenManager.h"
#include "shell/services/MenuSoundPlayer.h"
#include "shell/services/OnlineFrontDoor.h"
#include "widgets/ConfirmScreen.h"
#include "widgets/DialogTemplates.h"

namespace TambleEngine::GraphicalInterface::Editor {
namespace {

using Errors = ErrorHandler::ErrorExceptionInterface;

void EndUnPublishLoading() { LoadingScreenManager::EndLoading(LoadingScreenManager::EndLoadingType::ONLYOVERRIDEABLE); }

// On success finished is called directly, and on failure it is handed to the error report, so its
// running does not prove that the level is gone.
void RemoveConfirmed(const std::string& uuid, const CreateManager::Action& finished) {
  LoadingScreenManager::BeginLoading(CreateManager::unPublishingText, LoadingScreenManager::LoadingType::POPUPSCREEN,
                                     false, 0.0f, true);
  auto& online = OnlineFrontDoor::Current();
  online.RemoveLevel(
      uuid,
      [uuid, finished] {
        EndUnPublishLoading();
        MenuSoundPlayer::PlayIfNamed("UI_Project_Delete");
        auto& user = OnlineFrontDoor::Current();
        // Both local lists drop the uuid before finished runs, so a caller that redraws from there
        // no longer finds the level in them.
        user.RemoveCreation(uuid);
        user.RemoveRecentlyPlayed(uuid);
        if (finished) finished();
      },
      [finished](const std::exception& failure) {
        EndUnPublishLoading();
        // The failure's own text goes with it, as the inner cause.
        const std::runtime_error error(std::string(CreateManager::unPublishFailedText) + " " + failure.what());
        Errors::DoException(error, false, [finished] {
          if (finished) finished();
        });
      });
}

}  // namespace

void CreateManager::Slot::PromptToBuyProjectSlots(Action purchased) {
  if (!CanBuyMoreSlots()) return;
  EditorProgressionServices::Current().PromptPurchase(purchaseTemplate, EditorProgressionServices::projectSlotsKey,
                                                      buySlotText, std::move(purchased));
}

void CreateManager::UnPublishLevel(const MetaDataPtr& metaData, Action finished) {
  if (!metaData) return;
  const std::string uuid = OnlineFrontDoor::Current().GetLevelUUID(metaData->referenceName);
  UnPublishLevel(uuid, [metaData, finished] {
    ProjectScreen* shown = ProjectScreen::CreateStandardConfirmScreen(ProjectScreen::unPublishTemplate);
    // Without a screen nobody could press its button, so finished runs here instead of being lost.
    if (!shown) {
      if (finished) finished();
      return;
    }
    // Its only button closes it.
    shown->Set(
        metaData, "",
        [finished] {
          if (finished) finished();
        },
        Action{});
  });
}

void CreateManager::UnPublishLevel(const std::string& uuid, Action finished) {
  // An empty uuid gets the same error as somebody else's level. finished is not called on this
  // path, nor when no dialog could be made.
  if (uuid.empty() || !OnlineFrontDoor::Current().IsOwnCreation(uuid)) {
    Errors::DoException(std::runtime_error(notOwnLevelText), false);
    return;
  }
  ConfirmScreen* dialog = ConfirmScreen::CreateStandardConfirmScreen(DialogTemplates::importantConfirmScreen);
  if (!dialog) return;
  dialog->Set(unPublishQuestion, true, [uuid, finished] { RemoveConfirmed(uuid, finished); });
}

}  // namespace TambleEngine::GraphicalInterface::Editor
