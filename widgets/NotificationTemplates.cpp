/*
 * Builds the notification manager and its toasts in code, filling in the handles that both classes
 * expose as authored data. AddManager makes a canvas, a holder below it, the spot rectangles and
 * then one pool of toasts per type through BuildToast. Spots and toasts share the holder as
 * parent, which matters because a toast takes over its spot's anchors, and these are fractions of
 * the parent.
 */
#include "widgets/NotificationTemplates.h"

#include <memory>

#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/Palette.h"
#include "platform/ui/RectTransform.h"
#include "shell/pages/SortingOrderUIManager.h"
#include "widgets/NotificationGraphic.h"
#include "widgets/NotificationManager.h"

namespace TambleEngine::GraphicalInterface {
namespace {

using Platform::Engine::SceneObject;
namespace UI = Platform::UI;

// Spot rectangles as fractions of the screen: centred, stacked upwards.
constexpr float spotLeft = 0.31f;
// With the left edge at 0.31 this gives a width of 0.38 centred on 0.5.
constexpr float spotRight = 0.69f;
constexpr float spotBottom = 0.03f;
// Each spot starts 0.135 above the one before: 0.03 to 0.15, then 0.165 to 0.285. The seventh ends
// at 0.96 and an eighth would pass the top of the screen.
constexpr float spotHeight = 0.12f;
constexpr float spotGap = 0.015f;

// The text may shrink to 60% of the given size to fit its box. It takes no raycasts, so taps are
// left to the card behind it. The caller's anchors are set after Stretch so that they are the ones
// that stand.
UI::Label& AddText(SceneObject& parent, std::string name, float size, UI::Color color, UI::Vector2 anchorMin,
                   UI::Vector2 anchorMax) {
  UI::Label& label = UI::Controls::CreateLabel(parent, std::move(name), "", size, color);
  label.SetAlignment(UI::HorizontalAlignment::Left, UI::VerticalAlignment::Middle);
  label.SetAutoSize(true, size * 0.6f, size);
  label.SetRaycastTarget(false);
  UI::RectTransform& rect = label.GetRectTransform();
  rect.Stretch();
  rect.SetAnchors(anchorMin, anchorMax);
  return label;
}

UI::Image& AddBox(SceneObject& parent, std::string name, UI::Color color, UI::Vector2 anchorMin,
                  UI::Vector2 anchorMax) {
  UI::Image& image = UI::Controls::CreatePanel(parent, std::move(name), color);
  image.SetRaycastTarget(false);
  UI::RectTransform& rect = image.GetRectTransform();
  rect.Stretch();
  rect.SetAnchors(anchorMin, anchorMax);
  return image;
}

}  // namespace

// The card is at once the background, the rectangle that slides and the target of the button, so
// the whole toast can be tapped and its children move with it. Child anchors are fractions of the
// card. Only iconImage is filled in, so icons on these toasts are set as sprites.
NotificationGraphic& NotificationTemplates::BuildToast(SceneObject& holder, std::string name, UI::Color accent) {
  UI::Image& card = UI::Controls::CreatePanel(holder, std::move(name), UI::Palette::Paper);
  SceneObject& object = card.GetSceneObject();
  UI::RectTransform& rect = card.GetRectTransform();
  rect.Stretch();
  auto& toast = object.AddComponent<NotificationGraphic>();
  toast.animationRectTransform = &rect;
  UI::Button& tap = object.AddComponent<UI::Button>();
  tap.SetTargetGraphic(&card);
  toast.button = &tap;

  // A pencil-coloured edge on the left, the icon on it.
  AddBox(object, "Edge", accent, {0.0f, 0.0f}, {0.2f, 1.0f});
  UI::Image& icon = UI::Controls::CreateImage(object, "Icon", UI::BuiltinSprites::Circle(), UI::Palette::Paper);
  icon.SetRaycastTarget(false);
  // Centred at 0.1, the middle of the edge strip that spans 0 to 0.2.
  icon.GetRectTransform().Place({0.1f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {56.0f, 56.0f});
  toast.iconImage = &icon;

  toast.titleComp = &AddText(object, "Title", UI::Palette::kBodySize, UI::Palette::Ink, {0.24f, 0.62f}, {0.97f, 0.95f});
  toast.titleComp->SetStyle(UI::FontStyle::Bold);
  toast.descriptionComp =
      &AddText(object, "Description", UI::Palette::kSmallSize, UI::Palette::InkMuted, {0.24f, 0.38f}, {0.97f, 0.62f});

  AddBox(object, "BarTrack", UI::Palette::PaperShade, {0.24f, 0.1f}, {0.72f, 0.3f});
  // Same anchors as the track, so the part not yet filled shows the track. It starts at 0 and
  // stays empty until SetProgress is called.
  UI::Image& fill = AddBox(object, "BarFill", accent, {0.24f, 0.1f}, {0.72f, 0.3f});
  fill.SetSprite(UI::BuiltinSprites::White());
  fill.SetType(UI::Image::Type::Filled);
  fill.SetFillMethod(UI::Image::FillMethod::Horizontal);
  fill.SetFillAmount(0.0f);
  toast.progressBarImage = &fill;
  toast.progressComp =
      &AddText(object, "Progress", UI::Palette::kSmallSize, UI::Palette::Ink, {0.75f, 0.05f}, {0.97f, 0.35f});
  toast.progressComp->SetStyle(UI::FontStyle::Bold);

  // Hidden until PlayEnter activates it, so idle toasts in the pool do not show.
  object.SetActive(false);
  return toast;
}

// A batch can show no more toasts than the smaller of the two counts: with 3 spots and 2 graphics
// per type, the third toast is skipped.
NotificationManager& NotificationTemplates::AddManager(SceneObject& host, int spots, int graphicsPerType) {
  SceneObject& object = *SceneObject::Create(NotificationManager::shortName, &host);
  UI::Canvas& canvas = UI::Controls::AddCanvas(object, SortingOrderUIManager::notificationManagerSortOrder);
  auto& manager = object.AddComponent<NotificationManager>();
  manager.canvasHolder = &canvas;

  UI::RectTransform& holder = UI::RectTransform::CreateObject("Holder", &object);
  holder.Stretch();
  manager.graphicObjectHolder = &holder;
  for (int i = 0; i < spots; ++i) {
    UI::RectTransform& spot = UI::RectTransform::CreateObject("Spot" + std::to_string(i), &holder.GetSceneObject());
    spot.Stretch();
    const float bottom = spotBottom + static_cast<float>(i) * (spotHeight + spotGap);
    spot.SetAnchors({spotLeft, bottom}, {spotRight, bottom + spotHeight});
    // GraphicSpot::Init reads the anchors from this rectangle, so the spots must be in place
    // before the manager's Init runs.
    manager.moveSpotManager.moveSpots.push_back(std::make_unique<NotificationManager::GraphicSpot>(&spot));
  }
  const std::pair<NotificationManager::NotificationType, UI::Color> looks[] = {
      {NotificationManager::NotificationType::DAILYACHIEVEMENT, UI::Palette::Accent},
      {NotificationManager::NotificationType::EXP, UI::Palette::Success},
  };
  for (const auto& [type, accent] : looks) {
    // Indexing creates the type's entry. A type without a row in looks has no pool, and showing it
    // logs an error and skips its toasts.
    NotificationManager::GraphicNotificationArray& pool = manager.graphicObjectDict[type];
    for (int i = 0; i < graphicsPerType; ++i) {
      pool.graphicsNotifications.emplace_back(
          &BuildToast(holder.GetSceneObject(),
                      std::string(type == NotificationManager::NotificationType::EXP ? "Exp" : "Daily") + "Toast" +
                          std::to_string(i),
                      accent));
    }
  }
  return manager;
}

}  // namespace TambleEngine::GraphicalInterface
