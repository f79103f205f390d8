/*
 * Fills and draws one item of a mailbox list. Build makes the item's images and labels and stores
 * pointers to them; Set then writes a message into them and passes its state on to SetRead and
 * SetHasUnclaimedRewards. SetCurrentlySelected recolours the item without looking at the message.
 * The setters test each pointer first, so an item lacking some parts still works with the rest.
 */
#include "widgets/MessageInterface.h"

#include <ctime>
#include <iomanip>
#include <locale>
#include <sstream>

#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Palette.h"
#include "platform/ui/RectTransform.h"

namespace TambleEngine::GraphicalInterface {
namespace {

namespace UI = Platform::UI;
using Platform::Engine::SceneObject;

void SetObjectActive(SceneObject* object, bool active) {
  if (object) object->SetActive(active);
}

// Texts from other players are shown as they are: never as markup.
UI::Label& PlainLabel(SceneObject& parent, const std::string& name, float size, UI::Color color, UI::Vector2 min,
                      UI::Vector2 extent) {
  // Created empty, as Set supplies the text. At size 20 the text may shrink to 20 * 0.55 = 11 to
  // fit its box.
  UI::Label& label = UI::Controls::CreateLabel(parent, name, "", size, color);
  label.SetRichText(false);
  label.SetAlignment(UI::HorizontalAlignment::Left, UI::VerticalAlignment::Middle);
  label.SetRaycastTarget(false);
  // Titles and names come from other players, of any length: they shrink to their box.
  label.SetAutoSize(true, size * 0.55f, size);
  UI::RectTransform::Of(label.GetSceneObject()).Place({0.0f, 0.0f}, {0.0f, 0.0f}, min, extent);
  return label;
}

UI::Image& Mark(SceneObject& parent, const std::string& name, std::shared_ptr<const UI::Sprite> sprite, UI::Color color,
                UI::Vector2 position, UI::Vector2 extent) {
  UI::Image& image = UI::Controls::CreateImage(parent, name, std::move(sprite), color);
  image.SetRaycastTarget(false);
  UI::RectTransform::Of(image.GetSceneObject()).Place({0.0f, 0.0f}, {0.0f, 0.0f}, position, extent);
  return image;
}

}  // namespace

void MessageInterface::Set(std::shared_ptr<const MailboxMessageView> shown) {
  message = std::move(shown);
  // A null message is stored too, but the texts and marks then stay as they are.
  if (!message) return;
  if (titleText) titleText->SetText(message->Title());
  if (dateText) dateText->SetText(ShortDate(message->SentOn()));
  if (authorText && !message->FromUsername().empty()) authorText->SetText(message->FromUsername());
  SetRead(message->Read());
  // Both conditions count: a message without rewards shows no mark although it was never redeemed.
  SetHasUnclaimedRewards(!message->Redeemed() && message->HasRewards());
}

void MessageInterface::SetRead(bool isRead) {
  // Build puts both marks on the same spot, so one is hidden whenever the other is shown.
  SetObjectActive(isUnreadReadIndication, !isRead);
  SetObjectActive(isReadIndication, isRead);
}

void MessageInterface::SetHasUnclaimedRewards(bool unclaimed) { SetObjectActive(unclaimedRewardIndication, unclaimed); }

void MessageInterface::SetCurrentlySelected(bool selected) {
  if (selectedIndicationBackground)
    selectedIndicationBackground->SetColor(selected ? selectedBackground : unselectedBackground);
  if (selectedIndicationImage) selectedIndicationImage->SetColor(selected ? selectedImage : unselectedImage);
}

std::string MessageInterface::CultureDate(std::int64_t secondsSinceEpoch, const char* format) {
  const std::time_t seconds = static_cast<std::time_t>(secondsSinceEpoch);
  std::tm local{};
  // Converts to the device's time zone into a struct of its own, without the shared buffer of
  // localtime.
  localtime_r(&seconds, &local);
  std::ostringstream text;
  try {
    // An empty name asks for the environment's locale, and the constructor throws when the system
    // lacks it. The catch leaves the stream's locale as it was, so a date is still written. The
    // global locale is not touched.
    text.imbue(std::locale(""));
  } catch (const std::runtime_error&) {
    // An unknown locale in the environment: the classic form.
  }
  text << std::put_time(&local, format);
  return text.str();
}

MessageInterface& MessageInterface::Build(SceneObject& parent, const std::string& name) {
  UI::Image& background =
      UI::Controls::CreateImage(parent, name, UI::BuiltinSprites::RoundedRect(), unselectedBackground);
  SceneObject& card = background.GetSceneObject();
  UI::RectTransform::Of(card).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {380.0f, 96.0f});
  auto& item = card.AddComponent<MessageInterface>();
  item.selectedIndicationBackground = &background;
  // An envelope: the body and its flap.
  UI::Image& envelope =
      Mark(card, "Envelope", UI::BuiltinSprites::White(), unselectedImage, {16.0f, 24.0f}, {60.0f, 44.0f});
  // The flap is a child with its own colour, so selecting the item recolours the envelope's body
  // alone.
  item.selectedIndicationImage = &envelope;
  UI::Image& flap = Mark(envelope.GetSceneObject(), "Flap", UI::BuiltinSprites::White(), UI::Palette::Paper,
                         {14.0f, 16.0f}, {32.0f, 32.0f});
  // Turned by 45 degrees, the 32 by 32 square becomes a diamond about 32 * 1.41 = 45 across, less
  // than the body's width of 60.
  UI::RectTransform::Of(flap.GetSceneObject()).SetLocalRotation(45.0f);
  item.titleText =
      &PlainLabel(card, "titleText", UI::Palette::kBodySize, UI::Palette::Ink, {92.0f, 44.0f}, {270.0f, 46.0f});
  // Sender and date share the lower row: the sender's box ends at 92 + 160 = 252, short of the
  // date's start at 256.
  item.authorText =
      &PlainLabel(card, "authorText", UI::Palette::kSmallSize, UI::Palette::InkMuted, {92.0f, 12.0f}, {160.0f, 30.0f});
  item.dateText =
      &PlainLabel(card, "dateText", UI::Palette::kSmallSize, UI::Palette::InkMuted, {256.0f, 12.0f}, {110.0f, 30.0f});
  item.isUnreadReadIndication = &Mark(card, "isUnreadReadIndication", UI::BuiltinSprites::Circle(), UI::Palette::Accent,
                                      {6.0f, 70.0f}, {20.0f, 20.0f})
                                     .GetSceneObject();
  item.isReadIndication =
      &Mark(card, "isReadIndication", UI::BuiltinSprites::Ring(), UI::Palette::InkMuted, {6.0f, 70.0f}, {20.0f, 20.0f})
           .GetSceneObject();
  item.unclaimedRewardIndication = &Mark(card, "unclaimedRewardIndication", UI::BuiltinSprites::Circle(),
                                         UI::Palette::Success, {352.0f, 66.0f}, {24.0f, 24.0f})
                                        .GetSceneObject();
  // Done last, as the setters skip marks not yet assigned. A new item starts unread and without
  // the rewards mark.
  item.SetRead(false);
  item.SetHasUnclaimedRewards(false);
  return item;
}

}  // namespace TambleEngine::GraphicalInterface
