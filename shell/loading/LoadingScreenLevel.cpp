/*
 * Fills a loading screen with the details of one level and holds it open until the player
 * continues. SetCurrentMetaData must be called before BeginLoading, which reads the shared level
 * data through HandleLevelInfo. The first plain EndLoading only swaps the indications and shows
 * the button; a click sets hasEndedLoading and calls EndLoading again, which then passes on to the
 * parent class. Avatar and thumbnail arrive later through callbacks that first check that the
 * screen still exists.
 */
#include "shell/loading/LoadingScreenLevel.h"

#include <algorithm>
#include <stdexcept>

#include "foundation/ErrorExceptionInterface.h"
#include "foundation/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RawImage.h"
#include "shell/services/MenuSoundPlayer.h"

namespace TambleEngine::GraphicalInterface {

namespace {

// Null entries are skipped, so a template may leave slots of these lists empty.
void ShowAll(const std::vector<Platform::Engine::SceneObject*>& objects, bool shown) {
  for (auto* object : objects) {
    if (object) object->SetActive(shown);
  }
}

}  // namespace

std::shared_ptr<BaseMetaData>& LoadingScreenLevel::currentMetaData() {
  static std::shared_ptr<BaseMetaData> metaData;
  return metaData;
}

void LoadingScreenLevel::SetCurrentMetaData(std::shared_ptr<BaseMetaData> metaData) {
  currentMetaData() = std::move(metaData);
}

const std::shared_ptr<BaseMetaData>& LoadingScreenLevel::CurrentMetaData() { return currentMetaData(); }

void LoadingScreenLevel::Init() {
  LoadingScreenWithExit::Init();
  if (!endLoadingButton) return;
  endLoadingButton->OnClick().Add([handle = Platform::Engine::Handle<LoadingScreenLevel>(this)] {
    LoadingScreenLevel* screen = handle.Get();
    if (!screen) return;
    // Must be set before EndLoading, which would otherwise only show the button again and leave
    // the screen up.
    screen->hasEndedLoading = true;
    screen->EndLoading(false);
    MenuSoundPlayer::PlayIfNamed(screen->onClickSound);
  });
}

void LoadingScreenLevel::ShowLoaded(bool loaded) {
  ShowAll(loadingIndications, !loaded);
  ShowAll(finishedLoadingIndications, loaded);
  if (endLoadingButton) endLoadingButton->GetSceneObject().SetActive(loaded);
}

void LoadingScreenLevel::BeginLoading(float minimumLoadingTime, Utility::ActionDelegate began,
                                      Utility::ActionDelegate finished, std::optional<std::string> key) {
  ShowLoaded(false);
  // Cleared for each loading, since a click left over from the last one would let this one close
  // without waiting for the button.
  hasEndedLoading = false;
  LoadingScreenWithExit::BeginLoading(minimumLoadingTime, std::move(began), std::move(finished), std::move(key));
  HandleLevelInfo();
}

void LoadingScreenLevel::HandleLevelInfo() {
  // A copy of the shared pointer keeps this level's data alive to the end of the method, even if
  // another level is set meanwhile.
  const std::shared_ptr<BaseMetaData> metaData = currentMetaData();
  if (!metaData) {
    ErrorHandler::ErrorExceptionInterface::DoException(
        std::runtime_error(std::string(shortClassName) + ": Null meta data, quitting application..."), true);
    return;
  }
  if (projectNameDisplay) projectNameDisplay->SetText(metaData->name);
  if (creatorText) creatorText->SetText(metaData->creatorUsername);
  if (nrPlaysText) nrPlaysText->SetText(std::to_string(metaData->plays));
  if (nrLikesText) nrLikesText->SetText(std::to_string(metaData->Likes()));
  if (levelDescriptionText) {
    levelDescriptionText->SetText(metaData->levelDescription.empty() ? GetDefaultLevelDescription()
                                                                     : metaData->levelDescription);
  }
  // The default picture stands in until an answer comes. A null thumbnail answer is ignored and
  // leaves it in place, while a null avatar answer hides the avatar image.
  SetLevelThumbnailLocal(defaultTumbnailTexture);
  // The answers may come after this screen has gone.
  const Platform::Engine::Handle<LoadingScreenLevel> handle(this);
  metaData->FetchAvatarSprite([handle](std::shared_ptr<const Platform::UI::Sprite> sprite, bool) {
    if (auto* screen = handle.Get()) screen->SetAvatarLocal(std::move(sprite));
  });
  metaData->FetchThumbnail(
      [handle](std::shared_ptr<Platform::Render::Texture2D> texture, bool) {
        if (auto* screen = handle.Get(); screen && texture) screen->SetLevelThumbnailLocal(std::move(texture));
      },
      true);
}

std::string LoadingScreenLevel::GetDefaultLevelDescription() const {
  if (defaultLevelDescriptions.empty()) return "";
  const auto count = defaultLevelDescriptions.size();
  // Scales the random value to an index: with 4 texts, 0.6 gives 2.4 and so entry 2. The cap
  // covers a value of 1.0, which would give 4, one past the end.
  const auto index = std::min(static_cast<std::size_t>(TambleEngine::Utility::Random::Value() * static_cast<float>(count)), count - 1);
  return defaultLevelDescriptions[index];
}

void LoadingScreenLevel::SetLevelThumbnailLocal(std::shared_ptr<Platform::Render::Texture2D> texture) {
  if (!levelThumbnailImage) return;
  // Read before the move below, which leaves the pointer empty. A null texture hides the image.
  const bool shown = texture != nullptr;
  // The height check avoids a division by zero. A texture of 16 by 9 sets a ratio of about 1.78.
  if (shown && levelThumbnailAspectRatioFitter && texture->Height() > 0) {
    levelThumbnailAspectRatioFitter->SetAspectRatio(static_cast<float>(texture->Width()) /
                                                    static_cast<float>(texture->Height()));
  }
  levelThumbnailImage->SetTexture(std::move(texture));
  levelThumbnailImage->GetSceneObject().SetActive(shown);
}

void LoadingScreenLevel::SetAvatarLocal(std::shared_ptr<const Platform::UI::Sprite> sprite) {
  if (!avatarImage) return;
  const bool shown = sprite != nullptr;
  avatarImage->SetSprite(std::move(sprite));
  avatarImage->GetSceneObject().SetActive(shown);
}

void LoadingScreenLevel::EndLoading(bool instant) {
  ShowLoaded(true);
  if (hasEndedLoading || instant) {
    LoadingScreenWithExit::EndLoading(instant);
    // ShowLoaded has just turned the button on, so it is hidden again here and cannot be pressed a
    // second time while the screen goes away.
    if (endLoadingButton) endLoadingButton->GetSceneObject().SetActive(false);
  }
}

}  // namespace TambleEngine::GraphicalInterface
