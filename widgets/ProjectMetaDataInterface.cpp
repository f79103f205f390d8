/*
 * Fills a project card in two layers. Set writes what belongs to the project or slot (name, edit
 * time, thumbnail, slot graphics), then clears the contest mark and calls UpdateUI. The later
 * setters for published state, display choice and counts each store their value and call UpdateUI
 * too, which works out all published visuals from the stored fields, so they may arrive in any
 * order after Set. Contest icons come through a callback that is matched to its request by number.
 */
#include "widgets/ProjectMetaDataInterface.h"

#include <cstdio>
#include <utility>

#include "foundation/Debug.h"
#include "platform/ui/Sprite.h"

namespace TambleEngine::GraphicalInterface {
namespace {

using Platform::Engine::Handle;
using Platform::Engine::SceneObject;

// Accepts an unassigned handle, so a card template may leave out optional parts.
void Show(const Handle<SceneObject>& object, bool active) {
  if (object) object->SetActive(active);
}

// The first text among the holder's children.
void WriteCount(const Handle<SceneObject>& holder, int count) {
  if (!holder) return;
  if (auto* label = holder->GetComponentInChildren<Platform::UI::Label>(true)) label->SetText(std::to_string(count));
}

}  // namespace

std::string ProjectMetaDataInterface::FormatLastEdited(const Utility::Date& date) {
  char text[32];
  // Pads every part but the year to two digits, so month 3 prints as 03; snprintf cuts off
  // anything beyond the buffer and still ends the string.
  std::snprintf(text, sizeof text, "%d-%02d-%02d %02d:%02d", date.year, date.month, date.day, date.hour, date.minute);
  return text;
}

void ProjectMetaDataInterface::Set(std::shared_ptr<const ProjectMetaDataView> shown, SlotType slot) {
  if (!projectNameText || !projectThumbnailImage) Debug::LogError(ClassName() + ": Unassigned variables.");
  slotType = slot;
  Show(normalSlotGraphics, slot == SlotType::Normal);
  Show(emptySlotGraphics, slot == SlotType::EmptySlot || slot == SlotType::EmptyButLockedSlot);
  Show(promptBuySlotGraphics, slot == SlotType::PromptBuySlot || slot == SlotType::PromptBuyButLockedSlot);
  // A reused card must not show the previous project's counts; until SetLikesAndPlays is called
  // again, a published card shows the placeholder.
  hasReceivedPlaysAndLikes = false;
  projectMetaData = std::move(shown);
  if (projectMetaData) {
    // The player's own name, but still never read as markup.
    if (projectNameText) {
      projectNameText->SetRichText(false);
      projectNameText->SetText(projectMetaData->GetName());
    } else {
      // Without a separate name label, the name goes into the card's own button text.
      SetText(projectMetaData->GetName());
    }
    if (lastTimeEditedText) {
      const std::optional<Utility::Date> edited = projectMetaData->LastEditedDate();
      // An unknown edit time writes an empty text, which removes the one left by the previous
      // project.
      lastTimeEditedText->SetText(edited ? FormatLastEdited(*edited) : std::string());
    }
    if (projectThumbnailImage) {
      std::shared_ptr<Platform::Render::Texture2D> thumbnail = projectMetaData->LocalThumbnail();
      // A project without a local thumbnail sets a null sprite, so the previous picture does not
      // stay on the card.
      projectThumbnailImage->SetSprite(
          thumbnail ? Platform::UI::Sprite::Create(projectMetaData->GetName(), std::move(thumbnail)) : nullptr);
    }
  } else if (!projectNameText) {
    SetText(slot == SlotType::PromptBuySlot || slot == SlotType::PromptBuyButLockedSlot ? "+" : "");
  }
  // Besides hiding the old mark, this raises the request number, so an icon still being fetched
  // for the previous project is ignored when it arrives.
  SetEvent(nullptr);
  UpdateUI();
}

void ProjectMetaDataInterface::SetDisplayPublishedInfo(bool shown) {
  displayPublishedInfo = shown;
  UpdateUI();
}

void ProjectMetaDataInterface::SetPublished(bool published) {
  isPublished = published;
  UpdateUI();
}

void ProjectMetaDataInterface::SetLikesAndPlays(int likes, int plays) {
  nrLikes = likes;
  nrPlays = plays;
  // The flag, not the numbers, marks the counts as known, so 0 likes and 0 plays are shown as real
  // values.
  hasReceivedPlaysAndLikes = true;
  UpdateUI();
}

void ProjectMetaDataInterface::SetEvent(std::shared_ptr<const ContestEventView> event) {
  // If request 4 is still fetching when request 5 starts, the reply carrying 4 no longer matches
  // and changes nothing. Clearing with null counts as a request too.
  const int asked = ++eventRequest;
  if (eventHolder) eventHolder->GetSceneObject().SetActive(false);
  if (eventNameText) eventNameText->GetSceneObject().SetActive(false);
  if (eventIcon) eventIcon->GetSceneObject().SetActive(false);
  if (eventIconARF) eventIconARF->GetSceneObject().SetActive(false);
  if (!event) return;
  if (eventNameText) {
    eventNameText->SetRichText(false);
    eventNameText->SetText(event->GetName());
    eventNameText->GetSceneObject().SetActive(true);
  }
  // The reply may come after the card is gone, so the callback holds a handle it can test instead
  // of a bare this.
  Handle<ProjectMetaDataInterface> self(this);
  event->FetchSmallIcon([self, asked](std::shared_ptr<Platform::Render::Texture> icon) {
    ProjectMetaDataInterface* card = self.Get();
    if (!card || !card->Exists() || card->eventRequest != asked || !card->eventIcon) return;
    // The holder was switched off above and appears only once the reply is in, whereas the name
    // text is activated straight away.
    if (card->eventHolder) card->eventHolder->ToggleVisibilityWithEffect(true, 0.4f, {}, true);
    card->eventIcon->GetSceneObject().SetActive(true);
    card->eventIcon->SetTexture(icon);
    // The height test prevents a division by zero; an icon of 64 by 32 gives the ratio 2.
    if (card->eventIconARF && icon && icon->Height() > 0) {
      card->eventIconARF->GetSceneObject().SetActive(true);
      card->eventIconARF->SetAspectRatio(static_cast<float>(icon->Width()) / static_cast<float>(icon->Height()));
    }
  });
}

void ProjectMetaDataInterface::PingPublishedProject() {
  for (const Handle<SceneObject>& mark : recentlyPublishedIndications) Show(mark, true);
}

void ProjectMetaDataInterface::InterfaceColor(Platform::UI::Color color) {
  for (const Handle<Platform::UI::Image>& image : colorChangeImages) {
    if (image) SetColor(color, true, image.Get());
  }
}

void ProjectMetaDataInterface::UpdateUI() {
  // Published details need all three: a normal slot, a published project and the display switch
  // on. The icon, the counts and the placeholder all depend on this.
  const bool publishedInfo = slotType == SlotType::Normal && isPublished && displayPublishedInfo;
  if (publishIcon) publishIcon->GetSceneObject().SetActive(publishedInfo);
  Show(nrLikesHolder, publishedInfo && hasReceivedPlaysAndLikes);
  Show(nrPlaysHolder, publishedInfo && hasReceivedPlaysAndLikes);
  if (publishedInfo && hasReceivedPlaysAndLikes) {
    WriteCount(nrLikesHolder, nrLikes);
    WriteCount(nrPlaysHolder, nrPlays);
  }
  Show(preFetchedStatsHolder, publishedInfo && !hasReceivedPlaysAndLikes);
  // Each refresh clears these marks, so PingPublishedProject has to be called after Set and the
  // other setters or its mark is lost.
  for (const Handle<SceneObject>& mark : recentlyPublishedIndications) Show(mark, false);
  // Other slot types leave the images in the colour they last had.
  if (slotType == SlotType::Normal) InterfaceColor(isPublished ? publishedColor : normalColor);
  SetHighlightLocked(slotType == SlotType::EmptyButLockedSlot || slotType == SlotType::PromptBuyButLockedSlot, true);
}

}  // namespace TambleEngine::GraphicalInterface
