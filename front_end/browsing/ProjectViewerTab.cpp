/*
 * Shows one level's details and lets the player play, like, share, report or unpublish it. Set
 * stores the level, fills the labels, starts the picture fetches and builds the play list; OnEnter
 * then works out ownership, shows the stars and wires the buttons. Set has to come before each
 * entry, because OnLeave and OnClear drop the level. Pictures are passed to all viewers, and a
 * shared request number ties each answer to the latest Set. Playing, unpublishing and a completed
 * report end in ReturnToBrowser, which refreshes the level list.
 */
#include "front_end/browsing/ProjectViewerTab.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "foundation/Debug.h"
#include "foundation/ErrorExceptionInterface.h"
#include "front_end/browsing/BrowsingServices.h"
#include "front_end/browsing/LevelBrowser.h"
#include "online/LevelReports.h"
#include "shell/pages/LevelMetaData.h"
#include "shell/pages/UIHandler.h"
#include "shell/services/ConfirmDialogService.h"
#include "widgets/LevelCardServices.h"

namespace TambleEngine::GraphicalInterface {
namespace {

// Child 0 is the unearned look and child 1 the earned one, so the order of a star's children
// matters. Further children are left alone, and a star with fewer just skips the missing look.
void ShowOnly(Platform::Engine::SceneObject* star, bool earned) {
  if (!star) return;
  if (star->ChildCount() > 0) star->Child(0)->SetActive(!earned);
  if (star->ChildCount() > 1) star->Child(1)->SetActive(earned);
}

void SetCount(Platform::UI::Label* label, int count) {
  if (label) label->SetText(std::to_string(count));
}

}  // namespace

std::vector<ProjectViewerTab*> ProjectViewerTab::AllViewers() {
  return UIHandler::TryGetAllUIObjectsOfType<ProjectViewerTab>(nullptr, true);
}

std::string ProjectViewerTab::GetLevelUUID() { return metaData ? metaData->uuid : std::string(); }

void ProjectViewerTab::SetAvatar(std::shared_ptr<const Platform::UI::Sprite> sprite) {
  for (ProjectViewerTab* viewer : AllViewers()) viewer->SetAvatarLocal(sprite);
}

// Hands the same texture to each viewer, so they share one copy of it.
void ProjectViewerTab::SetLevelThumbnail(std::shared_ptr<Platform::Render::Texture2D> texture) {
  for (ProjectViewerTab* viewer : AllViewers()) viewer->SetLevelThumbnailLocal(texture);
}

void ProjectViewerTab::SetAvatarLocal(std::shared_ptr<const Platform::UI::Sprite> sprite) {
  if (avatarImage) avatarImage->SetSprite(std::move(sprite));
}

// A null texture leaves the present picture in place, whereas SetAvatarLocal passes a null sprite
// on to the image.
void ProjectViewerTab::SetLevelThumbnailLocal(std::shared_ptr<Platform::Render::Texture2D> texture) {
  if (!texture) return;
  // The casts keep the fraction: 320 by 180 gives about 1.78, where integer division would give 1.
  // The height check prevents a division by zero, and the ratio has to be read before the texture
  // is moved away below.
  if (levelThumbnailAspectRatioFitter && texture->Height() > 0) {
    levelThumbnailAspectRatioFitter->SetAspectRatio(static_cast<float>(texture->Width()) /
                                                    static_cast<float>(texture->Height()));
  }
  if (levelThumbnailImage) levelThumbnailImage->SetTexture(std::move(texture));
}

void ProjectViewerTab::ResetForTests() {
  metaData = nullptr;
  currentLevelsToPlay.clear();
  currentPlayType = PlayType::NORMAL;
  pictureRequest = 0;
}

// A null level clears the stored one and returns early, leaving labels, pictures and play list as
// they were.
void ProjectViewerTab::Set(MetaDataPtr level, bool useReportButton) {
  metaData = std::move(level);
  if (!metaData) return;
  if (projectNameDisplay) projectNameDisplay->SetText(BaseMetaData::DisplayText(metaData->name));
  if (creatorText) creatorText->SetText(BaseMetaData::DisplayText(metaData->creatorUsername));
  SetCount(nrPlaysText, metaData->plays);
  SetCount(nrLikesText, metaData->Likes());
  // The placeholder goes in before the fetches start, so that it can't overwrite a thumbnail that
  // arrives at once.
  for (ProjectViewerTab* viewer : AllViewers()) {
    if (viewer->levelThumbnailImage && viewer->defaultTumbnailTexture) {
      viewer->levelThumbnailImage->SetTexture(viewer->defaultTumbnailTexture);
    }
  }
  // Pictures come back later; one for a level no longer viewed is dropped.
  const int request = ++pictureRequest;
  // If level A was set as request 1 and level B as request 2, A's late answer compares 1 with 2
  // and is ignored. The callbacks capture only the number, not this viewer.
  metaData->FetchAvatarSprite([request](std::shared_ptr<const Platform::UI::Sprite> sprite, bool) {
    if (request == pictureRequest) SetAvatar(std::move(sprite));
  });
  metaData->FetchThumbnail(
      [request](std::shared_ptr<Platform::Render::Texture2D> texture, bool) {
        if (request == pictureRequest && texture) SetLevelThumbnail(std::move(texture));
      },
      true);
  if (reportButton) reportButton->SetActive(useReportButton);
  HandleAppVersion();
  HandleLevelsToPlay();
  HandleBeatenGraphics();
  currentPlayType = PlayType::NORMAL;
}

void ProjectViewerTab::HandleAppVersion() {
  if (!oldVersionDisplay) return;
  oldVersionDisplay->SetActive(metaData && LevelCardServices::Current().IsOldAppVersion(*metaData));
}

// A level counts as beaten as soon as a record exists for it, whatever stars that record holds.
void ProjectViewerTab::HandleBeatenGraphics() {
  const bool beaten = metaData && LevelCardServices::Current().GetBeatenLevel(metaData->uuid).has_value();
  for (auto* object : beatenGraphics) {
    if (object) object->SetActive(beaten);
  }
  for (auto* object : unbeatenGraphics) {
    if (object) object->SetActive(!beaten);
  }
}

void ProjectViewerTab::HandleLevelsToPlay() {
  const BaseMetaData::List list = LevelBrowser::GetCurrentLevelList();
  // The search compares pointers, so the viewed level has to be the very object in the browser's
  // list; another record with the same uuid doesn't match.
  const auto viewed = std::find(list.begin(), list.end(), metaData);
  if (viewed == list.end()) {
    // Not among the browser's cards (or none shown): the level plays alone.
    currentLevelsToPlay = metaData ? BaseMetaData::List{metaData} : BaseMetaData::List{};
    return;
  }
  // Rotates the list to start at the viewed level and wrap round: with A, B, C, D and C viewed,
  // the result is C, D, A, B.
  BaseMetaData::List rotated(viewed, list.end());
  rotated.insert(rotated.end(), list.begin(), viewed);
  currentLevelsToPlay = std::move(rotated);
}

void ProjectViewerTab::OnEnter() {
  UIObject::OnEnter();
  if (!metaData) {
    Debug::LogError(std::string(fullClassName) + notSetText);
    return;
  }
  // Both checks must hold: the card services know the level as the player's own, and its creator
  // ID matches the signed-in one. This is set before UpdateSocialButtons, which reads it to choose
  // between unpublish and like.
  isOwnCreation = LevelCardServices::Current().IsOwnCreation(metaData->uuid) &&
                  metaData->creatorID == BrowsingServices::Current().CognitoID();
  UpdateSocialButtons();
  ShowStars();
  WireButtons();
}

// Relies on OnEnter having ruled out a null level. Without a beaten record each star shows as
// unearned.
void ProjectViewerTab::ShowStars() {
  const auto stars = LevelCardServices::Current().GetBeatenLevel(metaData->uuid);
  for (std::size_t i = 0; i < starObjects.size(); ++i) ShowOnly(starObjects[i], stars && (*stars)[i]);
}

void ProjectViewerTab::WireButtons() {
  if (playButton) playButton->SetOnClick([this] { PlayCurrentLevel(); });
  if (unpublishButton) unpublishButton->SetOnClick([this] { UnpublishCurrentProject(); });
  if (likeButton) likeButton->SetOnClick([this] { LikeCurrentProject(); });
  if (shareButton) shareButton->SetOnClick([this] { PromptShareCurrentProject(); });
  if (reportButton) reportButton->SetOnClick([this] { ReportLevel(); });
  if (closeButton) closeButton->SetOnClick([this] { BackToPrevious(); });
}

void ProjectViewerTab::UpdateSocialButtons() {
  if (unpublishButton) unpublishButton->SetActive(isOwnCreation);
  if (likeButton) {
    likeButton->SetActive(!isOwnCreation);
    const bool liking = metaData && BrowsingServices::Current().IsLikingProject(metaData->uuid);
    likeButton->SetCustomHighlightActive(liking, likeHighlight, false);
  }
}

void ProjectViewerTab::OnLeave(UIObject* nextUIObject) {
  UIObject::OnLeave(nextUIObject);
  metaData = nullptr;
}

void ProjectViewerTab::OnClear() {
  UIObject::OnClear();
  metaData = nullptr;
}

// The exception is built and handed to the error handler without being thrown, so the caller
// carries on and has to return by itself.
void ProjectViewerTab::ReportError(const std::string& message) {
  ErrorHandler::ErrorExceptionInterface::DoException(std::runtime_error(message), false);
}

// Static, so callbacks that finish later can call it without holding a viewer. It does nothing if
// there is no browser.
void ProjectViewerTab::ReturnToBrowser() {
  auto* browser = UIHandler::TryGetUIObject<LevelBrowser>();
  if (!browser) return;
  browser->Set(std::nullopt, std::nullopt, std::nullopt, true);
  browser->GoTo();
}

void ProjectViewerTab::PlayCurrentLevel() {
  if (currentLevelsToPlay.empty()) {
    try {
      throw std::runtime_error(nullLevelListText);
    } catch (...) {
      try {
        // Nesting picks up the exception being handled, so this has to stay inside the catch
        // block; the reported error then carries the null list message as its cause.
        std::throw_with_nested(std::runtime_error(noLevelsText));
      } catch (const std::exception& error) {
        ErrorHandler::ErrorExceptionInterface::DoException(error, false);
      }
    }
    return;
  }
  auto callback = std::make_shared<ReportCallback>([](ReportCallback::ReportCallbackState) { ReturnToBrowser(); });
  // The shelf and the cached lists are emptied before play starts. The play list survives this
  // because HandleLevelsToPlay stored its own list of shared pointers.
  if (auto* browser = UIHandler::TryGetUIObject<LevelBrowser>()) browser->ClearShelf();
  BrowsingServices::Current().ClearLevelLists();
  BrowsingServices::Current().PlayLevels(currentLevelsToPlay, std::move(callback));
}

void ProjectViewerTab::UnpublishCurrentProject() {
  if (!metaData || !isOwnCreation) {
    ReportError(notOwnUnpublishText);
    return;
  }
  BrowsingServices::Current().UnPublishLevel(metaData->uuid, [] { ReturnToBrowser(); });
}

void ProjectViewerTab::LikeCurrentProject() {
  if (!metaData) return;
  if (isOwnCreation) {
    ReportError(ownLikeText);
    return;
  }
  BrowsingServices& services = BrowsingServices::Current();
  // Read before the toggle, since the old state decides the direction: 5 likes become 4 if already
  // liked, otherwise 6. The count is adjusted locally and never drops below 0.
  const bool liked = services.IsLikingProject(metaData->uuid);
  services.ToggleLikeProject(metaData->uuid);
  metaData->SetLikes(std::max(0, metaData->Likes() + (liked ? -1 : 1)));
  SetCount(nrLikesText, metaData->Likes());
  UpdateSocialButtons();
}

void ProjectViewerTab::PromptShareCurrentProject() {
  if (!metaData) return;
  BrowsingServices::Current().PromptShareLevel(metaData->uuid, metaData->name, metaData->enabled);
}

void ProjectViewerTab::ReportLevel() {
  // The cast gives null both for no level and for a record of another type, and either ends in the
  // error report.
  const auto level = std::dynamic_pointer_cast<LevelMetaData>(metaData);
  if (!level) {
    ReportError(reportFailedText);
    return;
  }
  ConfirmDialogService::Current().Show(
      importantConfirmTemplate, reportQuestionText,
      [level] {
        BrowsingServices::Current().ReportLevel(*level, reportReasonText);
        ConfirmDialogService::Current().Show(
            basicConfirmTemplate, reportThanksText,
            [level] {
              // Only a well-formed checksum goes into the blocked list.
              Network::LevelReports::BlockLevel(level->md5);
              ReturnToBrowser();
            },
            [] {});
      },
      [] {});
}

}  // namespace TambleEngine::GraphicalInterface
