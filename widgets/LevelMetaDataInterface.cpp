/*
 * Fills a level card from a record and keeps it current while the card is reused for other levels.
 * SetLevelMetaData writes the texts, subscribes to the likes, picks the beaten or unbeaten look
 * and starts the thumbnail fetch, whose answer arrives through a callback. A counter ties each
 * answer to the level that asked for it, and likesRecord remembers where the subscription belongs.
 * SetEventData adds the contest marks and the score panel from the record held at that moment, so
 * the level has to be set before the event.
 */
#include "widgets/LevelMetaDataInterface.h"

#include <string>
#include <utility>

#include "widgets/EventLevelScoreInterface.h"
#include "widgets/LevelCardServices.h"

namespace TambleEngine::GraphicalInterface {
namespace {

using Platform::Engine::Handle;
using TexturePtr = std::shared_ptr<Platform::Render::Texture>;

// Names and counts come from other players: never read as markup.
void WritePlain(const Handle<Platform::UI::Label>& label, const std::string& text) {
  if (!label) return;
  label->SetRichText(false);
  label->SetText(text);
}

}  // namespace

void LevelMetaDataInterface::ThumbnailDisplay::SetTexture(const TexturePtr& texture, const TexturePtr& defaultTexture) {
  const TexturePtr shown = texture ? texture : defaultTexture;
  if (thumbnailImage) thumbnailImage->SetTexture(shown);
  // The loading mark stays on only while there is neither a texture nor a default.
  SetLoading(shown == nullptr);
  // The height check avoids a division by zero; a 320 by 180 texture gives a ratio of about 1.78.
  if (thumbnailAspectRatioFitter && shown && shown->Height() > 0) {
    thumbnailAspectRatioFitter->SetAspectRatio(static_cast<float>(shown->Width()) /
                                               static_cast<float>(shown->Height()));
  }
}

void LevelMetaDataInterface::ThumbnailDisplay::SetLoading(bool loading) {
  if (thumbnailLoadingIndication) thumbnailLoadingIndication->SetActive(loading);
}

// Covers a card that goes away without DestroyInterface; after it, this finds no likesRecord and
// does nothing.
LevelMetaDataInterface::~LevelMetaDataInterface() { DropLikes(); }

void LevelMetaDataInterface::SetLevelMetaData(std::shared_ptr<const LevelMetaDataView> levelMetaData) {
  SetThumbnail(nullptr);
  // Needed after the reset above, because a default texture would have switched the loading marks
  // off although the real thumbnail is still to come.
  for (ThumbnailDisplay& shown : thumbnailDisplays) shown.SetLoading(true);
  std::shared_ptr<BaseMetaData> record = levelMetaData ? levelMetaData->Record() : nullptr;
  if (!levelMetaData) return;
  // A view without its record (the plain shelf look) shows the name only.
  if (!record) {
    DropLikes();
    metaData = nullptr;
    // Makes the answer of an earlier fetch stale, so the previous level's thumbnail cannot land on
    // this card.
    ++counter;
    SetText(levelMetaData->GetName());
    return;
  }
  metaData = record;
  WritePlain(levelNameText, record->name);
  WritePlain(userNameText, record->creatorUsername);
  WritePlain(nrPlaysText, std::to_string(record->plays));
  if (!levelNameText) SetText(record->name);
  FollowLikes(record);
  WriteLikes();
  UpdateBeatenLevel();
  if (oldVersionDisplay) oldVersionDisplay->SetActive(LevelCardServices::Current().IsOldAppVersion(*record));

  const LevelCardServices& services = LevelCardServices::Current();
  // Passed to the fetch as its priority: false when the browser last moved forward, true when it
  // moved back, and true wherever the browser is not the current page.
  const bool first = services.IsLevelBrowserCurrent() ? !services.PositivePageDirection() : true;
  // Taken before the fetch, so even an immediate answer matches. If two levels are set in a row
  // and ask as 1 and 2, the answer to 1 finds the counter at 2 and is dropped.
  const std::uint64_t asked = ++counter;
  Handle<LevelMetaDataInterface> self(this);
  record->FetchThumbnail(
      [self, asked](std::shared_ptr<Platform::Render::Texture2D> texture, bool) {
        LevelMetaDataInterface* card = self.Get();
        if (!card || !card->Exists() || card->counter != asked) return;
        card->SetThumbnail(std::move(texture));
      },
      first);
}

void LevelMetaDataInterface::FollowLikes(const std::shared_ptr<BaseMetaData>& record) {
  // The old subscription must go first, since likesRecord and likesSubscription can describe only
  // one.
  DropLikes();
  likesRecord = record;
  Handle<LevelMetaDataInterface> self(this);
  // The count handed over is ignored; WriteLikes reads it again from the record shown.
  likesSubscription = record->SubscribeLikes([self](int) {
    if (LevelMetaDataInterface* card = self.Get(); card && card->Exists()) card->WriteLikes();
  });
}

void LevelMetaDataInterface::DropLikes() {
  // Uses likesRecord rather than metaData, which already points to the new record when
  // SetLevelMetaData gets here through FollowLikes. The subscription number is thus returned to
  // the record that issued it.
  if (likesRecord) likesRecord->UnsubscribeLikes(likesSubscription);
  likesRecord = nullptr;
  likesSubscription = 0;
}

void LevelMetaDataInterface::WriteLikes() {
  if (metaData) WritePlain(nrLikesText, std::to_string(metaData->Likes()));
}

void LevelMetaDataInterface::UpdateBeatenLevel() {
  if (!metaData) return;
  const LevelCardServices& services = LevelCardServices::Current();
  // Beaten is tested before own, so an own level that was also beaten shows its stars. An own
  // level not beaten gets the same colour and look but no stars.
  if (const std::optional<LevelCardServices::Stars> stars = services.GetBeatenLevel(metaData->uuid)) {
    SetColorChangeImageColor(colorChange);
    ShowStars(*stars);
    SetLook(beatenKey, true);
    SetLook(unbeatenKey, false);
  } else if (services.IsOwnCreation(metaData->uuid)) {
    SetColorChangeImageColor(colorChange);
    SetStarsVisible(false);
    SetLook(beatenKey, true);
    SetLook(unbeatenKey, false);
  } else {
    ResetColorChangeImages();
    SetStarsVisible(false);
    SetLook(beatenKey, false);
    SetLook(unbeatenKey, true);
  }
}

void LevelMetaDataInterface::ShowStars(const std::array<bool, 3>& earned) {
  // Each star is made visible and gets its own sprite: for true, true, false the first two are
  // claimed and the third unclaimed.
  for (std::size_t i = 0; i < starsVisual.size(); ++i) {
    if (!starsVisual[i]) continue;
    starsVisual[i]->GetSceneObject().SetActive(true);
    starsVisual[i]->SetSprite(earned[i] ? claimedStarSprite : unClaimedStarSprite);
  }
}

void LevelMetaDataInterface::SetStarsVisible(bool visible) {
  for (const Handle<Platform::UI::Image>& star : starsVisual) {
    if (star) star->GetSceneObject().SetActive(visible);
  }
}

void LevelMetaDataInterface::SetThumbnail(std::shared_ptr<Platform::Render::Texture> texture) {
  for (ThumbnailDisplay& shown : thumbnailDisplays) shown.SetTexture(texture, defaultThumbnailTexture);
}

void LevelMetaDataInterface::SetEventData(std::shared_ptr<const ContestEventView> event) {
  currEvent = std::move(event);
  UpdateEventVisuals();
  if (BaseInterface* panel = eventLevelScoreInterface.Get()) {
    // The panel is shown or hidden whatever its type, but only an EventLevelScoreInterface
    // receives the contest and the record.
    panel->GetSceneObject().SetActive(currEvent != nullptr);
    if (auto* score = dynamic_cast<Events::EventLevelScoreInterface*>(panel); score && currEvent) {
      score->Set(currEvent, metaData);
    }
  }
}

void LevelMetaDataInterface::UpdateEventVisuals() {
  SetLook(eventKey, currEvent != nullptr);
  // Voted marks appear only in these two phases; otherwise both are switched off, as they are
  // without a contest.
  const bool votingPhase = currEvent && (currEvent->CurrentPhase() == ContestEventView::EventPhase::Submission ||
                                         currEvent->CurrentPhase() == ContestEventView::EventPhase::Validation);
  if (!votingPhase) {
    SetLook(votedKey, false);
    SetLook(notVotedKey, false);
    return;
  }
  const LevelCardServices& services = LevelCardServices::Current();
  // The player's own level counts as voted. A card without a record shows as not voted.
  const bool voted = metaData && (services.HasVotedOnLevel(metaData->uuid, currEvent->GetID()) ||
                                  services.IsOwnCreation(metaData->uuid));
  SetLook(votedKey, voted);
  SetLook(notVotedKey, !voted);
}

void LevelMetaDataInterface::SetColorChangeImageColor(Platform::UI::Color color) {
  for (GraphicObject& graphic : colorChangeGraphics) graphic.SetBaseColor(color);
  changedColorChangeImages = true;
}

void LevelMetaDataInterface::ResetColorChangeImages() {
  // The flag skips the work when the start colours are already showing, which matters for a reused
  // card that goes from a beaten level to an unbeaten one.
  if (!changedColorChangeImages) return;
  for (GraphicObject& graphic : colorChangeGraphics) graphic.SetBaseColor(graphic.StartColor());
  changedColorChangeImages = false;
}

bool LevelMetaDataInterface::DestroyInterface() {
  // Has to be called here, because SetLevelMetaData returns on a null view before it touches the
  // likes.
  DropLikes();
  if (metaData) metaData->ClearTextureReference();
  // This card's own reset: a subclass's binding checks do not apply here.
  LevelMetaDataInterface::SetLevelMetaData(nullptr);
  return ButtonInterface::DestroyInterface();
}

void LevelMetaDataInterface::SetLook(std::string_view keyword, bool active, bool animate) {
  // Remembers the state for LookActive, which reports false for a keyword that was never switched.
  looks[std::string(keyword)] = active;
  SetCustomHighlightActive(active, keyword, animate);
}

bool LevelMetaDataInterface::LookActive(std::string_view keyword) const {
  const auto found = looks.find(keyword);
  return found != looks.end() && found->second;
}

}  // namespace TambleEngine::GraphicalInterface
