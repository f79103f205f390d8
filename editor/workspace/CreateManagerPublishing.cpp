// The project flow's publishing: the contest id, the save before the
// upload, the upload or the tutorial's trial publish, the bookkeeping after
// it, and the display of the finished publish in the main menu.
#include <stdexcept>
#include <string>
#include <utility>

#include "editing/Project.h"
#include "editing/ProjectHandler.h"
#include "editing/ProjectMetaData.h"
#include "editor/workspace/CreateManager.h"
#include "editor/workspace/EditorManager.h"
#include "editor/workspace/EditorProgressionServices.h"
#include "editor/workspace/EditorPublishServices.h"
#include "foundation/Debug.h"
#include "shell/services/OnlineFrontDoor.h"
#include "shell/utility/UtilityCoroutine.h"
#include "widgets/CharacterHandler.h"
#include "editor/workspace/PublishProjectFinishScreen.h"
#include "widgets/TextBubbleInterface.h"

namespace TambleEngine::GraphicalInterface::Editor {
namespace {

using Services = EditorPublishServices;

constexpr const char* fakeFinishText =
    "I'll remove our trial project,<br>so you can <b><color=#6F6AC6>create your own</color></b>.";
constexpr const char* tutorialDoneDialogue = "Dialogue/TutorialPublishDone";

}  // namespace

int CreateManager::PublishEventID(int id) {
  // Ids below 10 pass unchanged. From 10 up the id names an event: 12 stays 12 while that event is
  // in its submission phase, and becomes 1 when the event is unknown or in another phase.
  if (id < eventMinId) return id;
  const auto event = Services::Current().FindEvent(id);
  if (!event || event->currentPhase != Services::EventPhase::Submission) return levelBrowserId;
  Debug::Log("Submitting level to event: " + event->name + ", " + std::to_string(id) + ".");
  return id;
}

void CreateManager::PublishProject(ProjectPtr project, PublishType type, Action finished, FailureAction failure) {
  // The closure owns the project and both callbacks, so they outlive the caller during the
  // one-frame wait.
  Utility::Coroutine::Invoke([project = std::move(project), type, finished = std::move(finished),
                              failure = std::move(failure)] { PublishNow(project, type, finished, failure); },
                             1);
}

void CreateManager::PublishNow(const ProjectPtr& project, PublishType type, Action finished, FailureAction failure) {
  // A null project and a project without metadata end in the same failure.
  MetaDataPtr metaData = project ? project->GetProjectMetaData(false) : nullptr;
  if (!metaData) {
    if (failure) failure(std::runtime_error(EditorManager::brokenPublishText));
    return;
  }
  // Written back before the save, so the stored record carries the id the publish really uses.
  metaData->eventID = PublishEventID(metaData->eventID);
  // What is not stored on the device is not uploaded: the player would lose
  // the level the cloud now shows as theirs.
  if (!SaveProject(project.get(), metaData, false, false)) {
    if (failure) failure(std::runtime_error(EditorManager::saveFailedText));
    return;
  }
  switch (type) {
    // The trial publish skips the upload and finishes at once with an empty key, name and address.
    case PublishType::Fake: OnFinishedPublishing(project, PublishType::Fake, "", "", "", std::move(finished)); return;
    case PublishType::Normal: {
      // The closure holds the project until the upload reports back, since the bookkeeping needs
      // its metadata then.
      auto success = [project, finished](const std::string& key, const std::string& name, const std::string& url) {
        OnFinishedPublishing(project, PublishType::Normal, key, name, url, finished);
      };
      Utility::Coroutine::SafeStartCoroutine(
          OnlineFrontDoor::Current().StartLevelUploadIE(std::move(success), std::move(failure), project), false);
      return;
    }
  }
  // Both enum values return above, so this is reached only by a number cast to the type.
  Debug::LogError(std::string(EditorManager::className) + ": Unknown publish type.");
  if (failure) failure(std::runtime_error(invalidPublishTypeText));
}

void CreateManager::OnFinishedPublishing(const ProjectPtr& project, PublishType type, const std::string& levelKey,
                                         const std::string& levelName, const std::string& thumbnailURL,
                                         Action finished) {
  MetaDataPtr metaData = project ? project->GetProjectMetaData(false) : nullptr;
  // The record replaces an earlier one that was not displayed yet.
  lastPublishInfo.emplace(metaData, type, levelKey, levelName, thumbnailURL);
  OnlineFrontDoor& online = OnlineFrontDoor::Current();
  // Asked before AddCreation below; afterwards a first publish would look like a repeated one and
  // earn nothing.
  const bool known = online.HasCreation(levelKey);
  // Rewards go to a trial publish or to a key not yet among the player's creations, so publishing
  // a known level again adds neither achievement progress nor experience.
  if (type == PublishType::Fake || !known) {
    Services& services = Services::Current();
    if (metaData && metaData->GetProjectType() == Play::ProjectType::CLASSIC) {
      // Both ends are included, so 2230 to 2234 gives five achievements one step each, for classic
      // projects only.
      for (int id = firstPublishAchievement; id <= lastPublishAchievement; ++id)
        services.UpdateAchievementProgress(id, 1);
    }
    services.AddPublishXP(publishedLevelAction, type == PublishType::Fake ? std::string() : levelKey);
  }
  if (type == PublishType::Normal && !levelKey.empty() && !known) online.AddCreation(levelKey);
  // A refused save is only logged; the caller still hears that the publish finished, because the
  // upload is already done.
  if (metaData && !ProjectHandler::SaveAndStoreProjectMetaData(metaData)) {
    Debug::LogError(std::string(className) + ".OnFinishedPublishing: The project store refused the metadata.");
  }
  if (finished) finished();
}

void CreateManager::TryDisplayFinishedPublishing() {
  if (!lastPublishInfo) return;
  const PublishInfo info = std::move(*lastPublishInfo);
  // Moving the value out leaves the optional engaged, so it has to be reset. Doing that before the
  // display means a second call finds nothing to show.
  lastPublishInfo.reset();
  DisplayFinishedPublishing(info);
}

void CreateManager::DisplayFinishedPublishing(const PublishInfo& info) {
  Services& services = Services::Current();
  // The player's setting is remembered and switched off for the celebration. Each path below must
  // reach afterRankUp, which restores it; a path that skipped it would leave the automatic display
  // off.
  const bool showAutomatic = services.ShowAchievementsAutomatic();
  services.SetShowAchievementsAutomatic(false);
  const bool fake = info.publishType == PublishType::Fake;
  auto afterRankUp = [showAutomatic, fake] {
    Services::Current().SetShowAchievementsAutomatic(showAutomatic);
    if (!fake) return;
    std::shared_ptr<const CharacterHandler::Character> keeper;
    try {
      keeper = CharacterHandler::GetCharacter(CharacterHandler::workshopKeeper);
    } catch (const std::exception&) {
      // Only the closing dialogue is lost, as the setting was restored above.
      return;  // logged
    }
    TextBubbleInterface::DisplayDialog({tutorialDoneDialogue}, std::move(keeper),
                                       TextBubbleInterface::ScreenPlacement::BottomLeft, {}, nullptr,
                                       TextBubbleInterface::TextBubbleType::NORMAL);
  };
  // The rank-up display comes first and receives the restoring step as its callback.
  Action afterCelebration = [afterRankUp] { Services::Current().DisplayLastRankUp(afterRankUp); };
  if (fake) {
    MetaDataPtr trial = info.ProjectMetaData;
    // The trial project is removed and the tutorial finished before the rank-up is shown.
    Action confirm = [trial, afterCelebration] {
      if (trial) ProjectHandler::UserOwned::RemoveProjectAndProjectMetaData(trial);
      EditorProgressionServices::Current().FinishEditorTutorial();
      afterCelebration();
    };
    if (auto* dialog =
            PublishProjectFinishScreen::CreateStandardConfirmScreen(PublishProjectFinishScreen::fakeTemplate)) {
      dialog->Set(info, fakeFinishText, confirm, {});
    } else {
      // Without a dialog the confirmation runs directly, so the tutorial cannot get stuck on a
      // missing screen.
      confirm();
    }
    return;
  }
  // The strings are copied because info is a local of TryDisplayFinishedPublishing and may be gone
  // when the player presses a button.
  const std::string key = info.levelKey;
  const std::string url = info.thumbnailURL;
  const std::string name = info.levelName;
  Action invite = [key, url, name, afterCelebration] {
    OnlineFrontDoor::Current().InviteToLevel(key, url, name, OnlineFrontDoor::InviteType::MY_LEVEL, afterCelebration,
                                             levelBrowserId);
  };
  if (auto* dialog =
          PublishProjectFinishScreen::CreateStandardConfirmScreen(PublishProjectFinishScreen::normalTemplate)) {
    // Inviting or declining both continue with afterCelebration; the invitation passes it on as
    // its own callback.
    dialog->Set(info, "", invite, afterCelebration);
  } else {
    afterCelebration();
  }
}

}  // namespace TambleEngine::GraphicalInterface::Editor
