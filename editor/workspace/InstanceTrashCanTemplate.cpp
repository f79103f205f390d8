#include "editor/workspace/InstanceTrashCanTemplate.h"

#include <cmath>
#include <string>
#include <vector>

#include "editor/workspace/InstanceOverlayTemplates.h"
#include "editor/workspace/InstanceTrashCan.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/Palette.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "shell/input/CanvasEventCaller.h"

namespace TambleEngine::GraphicalInterface::Editor::InstanceTrashCanTemplate {

namespace {

namespace UI = Platform::UI;
using Platform::Engine::SceneObject;

constexpr int spriteSize = 128;
// Over the editing pages and their shelf, under the toolbar and the pop-ups.
constexpr int canvasSortOrder = 4;
constexpr float canSize = 150.0f;

// The can in sprite units (y up): a tapering body with three slots and a
// lid with its handle, the lid turned up about its right end by `lidAngle`.
bool Inside(float x, float y, float lidAngle) {
  if (y >= 10 && y <= 84) {
    const float t = (y - 10) / 74;
    const float left = 32 - 8 * t, right = 96 + 8 * t;
    if (x >= left && x <= right) {
      for (const float slot : {46.0f, 64.0f, 82.0f})
        if (std::abs(x - slot) < 3.5f && y >= 22 && y <= 72) return false;
      return true;
    }
  }
  // Into the lid's own frame: turned back about its hinge.
  const float hx = 110, hy = 88;
  const float c = std::cos(lidAngle), s = std::sin(lidAngle);
  const float lx = hx + (x - hx) * c - (y - hy) * s;
  const float ly = hy + (x - hx) * s + (y - hy) * c;
  if (lx >= 18 && lx <= 110 && ly >= 88 && ly <= 98) return true;
  return lx >= 50 && lx <= 78 && ly >= 98 && ly <= 108 && !(lx >= 56 && lx <= 72 && ly >= 98 && ly <= 103);
}

std::shared_ptr<const UI::Sprite> DrawCan(const std::string& name, float lidAngle) {
  return InstanceOverlayTemplates::DrawnSprite(
      name, spriteSize, [lidAngle](float x, float y) { return Inside(x * spriteSize, y * spriteSize, lidAngle); });
}

UI::RectTransform& Rect(SceneObject& object) { return UI::RectTransform::Of(object); }

}  // namespace

std::shared_ptr<const UI::Sprite> ClosedSprite() {
  static const auto sprite = DrawCan("TrashCanClosed", 0.0f);
  return sprite;
}

std::shared_ptr<const UI::Sprite> OpenSprite() {
  static const auto sprite = DrawCan("TrashCanOpen", 0.6f);
  return sprite;
}

InstanceTrashCan& Build(SceneObject& parent) {
  SceneObject& canvasObject = UI::RectTransform::CreateObject("InstanceTrashCan", &parent).GetSceneObject();
  UI::Controls::AddCanvas(canvasObject, canvasSortOrder);
  // The drop zone hears the pointer through the canvas's caller.
  canvasObject.AddComponent<CanvasEventCaller>();

  // The can's element, with the drop zone over it, where the player's thumb
  // ends a drag.
  UI::RectTransform& element = UI::RectTransform::CreateObject("TrashCan", &canvasObject);
  // Between the footer and the toolbar's column.
  element.Place({0.9f, 0.29f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {canSize, canSize});
  auto& can = element.GetSceneObject().AddComponent<InstanceTrashCan>();

  UI::RectTransform& graphics = UI::RectTransform::CreateObject("Graphics", &element.GetSceneObject());
  graphics.Stretch();
  UI::Image& backdrop =
      UI::Controls::CreateImage(graphics.GetSceneObject(), "Backdrop", UI::BuiltinSprites::Circle(),
                                {UI::Palette::Paper.r, UI::Palette::Paper.g, UI::Palette::Paper.b, 0.92f});
  backdrop.SetRaycastTarget(false);
  Rect(backdrop.GetSceneObject()).Stretch();
  UI::Image& ring =
      UI::Controls::CreateImage(graphics.GetSceneObject(), "Ring", UI::BuiltinSprites::Ring(), UI::Palette::Danger);
  ring.SetRaycastTarget(false);
  Rect(ring.GetSceneObject()).Stretch();
  UI::Image& image = UI::Controls::CreateImage(graphics.GetSceneObject(), "Can", ClosedSprite(), UI::Palette::InkMuted);
  image.SetRaycastTarget(false);
  Rect(image.GetSceneObject()).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {canSize * 0.6f, canSize * 0.6f});

  // The dragged instance's picture, above the open can.
  UI::RectTransform& holder = UI::RectTransform::CreateObject("PictureHolder", &graphics.GetSceneObject());
  holder.Place({0.5f, 1.0f}, {0.5f, 0.0f}, {0.0f, 4.0f}, {canSize * 0.7f, canSize * 0.7f});
  UI::RawImage& picture = UI::Controls::CreateRawImage(holder.GetSceneObject(), "Picture");
  picture.SetRaycastTarget(false);
  Rect(picture.GetSceneObject()).Stretch();
  auto& fitter = picture.GetSceneObject().AddComponent<UI::AspectRatioFitter>();
  fitter.SetAspectMode(UI::AspectRatioFitter::AspectMode::FitInParent);
  picture.GetSceneObject().SetActive(false);

  // The burst of a deletion: a ring that restarts each time.
  UI::Image& burst = UI::Controls::CreateImage(element.GetSceneObject(), "DeleteBurst", UI::BuiltinSprites::Ring(),
                                               UI::Palette::Danger);
  burst.SetRaycastTarget(false);
  Rect(burst.GetSceneObject()).Stretch({-24.0f, -24.0f}, {-24.0f, -24.0f});
  burst.GetSceneObject().SetActive(false);

  // Last, so that it is hit first.
  UI::Image& zone = UI::Controls::CreateImage(element.GetSceneObject(), "DropZone", UI::BuiltinSprites::White(),
                                              {1.0f, 1.0f, 1.0f, 0.0f});
  Rect(zone.GetSceneObject()).Stretch();

  can.instanceCollider = &Rect(zone.GetSceneObject());
  can.graphicRoot = &graphics;
  can.trashcanImage = &image;
  can.openTrashCanSprite = OpenSprite();
  can.closedTrashCanSprite = ClosedSprite();
  can.closedColor = UI::Palette::InkMuted;
  can.openColor = UI::Palette::Danger;
  can.instanceImageHolder = &holder;
  can.instanceImageDisplay = &picture;
  can.destroyInstanceEffects = {burst.GetSceneObject().GetHandle()};
  return can;
}

}  // namespace TambleEngine::GraphicalInterface::Editor::InstanceTrashCanTemplate
