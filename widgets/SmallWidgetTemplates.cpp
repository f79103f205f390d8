/*
 * Each builder assembles a small tree of scene objects in code and returns the widget component
 * sitting on its root. The decorative images are made first with their raycast target off, then
 * the component's public fields are pointed at them, so the widget only ever refers to parts that
 * already exist. Positions are given as anchor, pivot, offset and size. The two resource card
 * builders share one body, while the switch builds its two looks through a common helper. No state
 * is kept between calls.
 */
#include "widgets/SmallWidgetTemplates.h"

#include <utility>

#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/Controls.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Palette.h"
#include "platform/ui/RectTransform.h"
#include "shell/widget_bases/NonDrawingGraphic.h"

namespace TambleEngine::GraphicalInterface::SmallWidgetTemplates {
namespace {

using Platform::Engine::SceneObject;
namespace UI = Platform::UI;

// Takes no raycasts, so a knob, icon or badge made here does not catch the press meant for the
// widget under it.
UI::Image& Circle(SceneObject& parent, std::string name, UI::Color color) {
  UI::Image& circle = UI::Controls::CreateImage(parent, std::move(name), UI::BuiltinSprites::Circle(), color);
  circle.SetRaycastTarget(false);
  return circle;
}

// One look of the switch: the track and its knob.
UI::RectTransform& SwitchState(SceneObject& track, const char* name, UI::Color trackColor, float knobX) {
  UI::Image& fill = UI::Controls::CreatePanel(track, name, trackColor);
  UI::Controls::RoundCorners(fill, 22);
  fill.SetRaycastTarget(false);
  UI::RectTransform& rect = UI::RectTransform::Of(fill.GetSceneObject());
  rect.Stretch();
  UI::Image& knob = Circle(fill.GetSceneObject(), "Knob", UI::Palette::Paper);
  // The same number serves as anchor and pivot, so the knob hugs one end of the track. At 1 its
  // right edge sits 4 units inside the right end, at 0 its left edge 4 inside the left. A knob of
  // 36 in a track 44 high leaves the same 4 above and below.
  UI::RectTransform::Of(knob.GetSceneObject())
      .Place({knobX, 0.5f}, {knobX, 0.5f}, {knobX < 0.5f ? 4.0f : -4.0f, 0}, {36, 36});
  return rect;
}

}  // namespace

ResourceInterface& BuildResourceCard(SceneObject& parent, std::string name, std::string title) {
  // Only the root object is made here; the rest is shared with cards built on an existing template
  // root.
  return BuildResourceCardOn(UI::RectTransform::CreateObject(std::move(name), &parent).GetSceneObject(),
                             std::move(title));
}

ResourceInterface& BuildResourceCardOn(SceneObject& object, std::string title) {
  UI::RectTransform::Of(object).SetSizeDelta({180, 200});
  object.AddComponent<NonDrawingGraphic>();
  UI::Image& face = UI::Controls::CreatePanel(object, "Face", UI::Palette::Paper);
  face.SetRaycastTarget(false);
  UI::RectTransform::Of(face.GetSceneObject()).Stretch();
  UI::Image& well = UI::Controls::CreatePanel(face.GetSceneObject(), "Picture", UI::Palette::PaperShade);
  well.SetRaycastTarget(false);
  UI::RectTransform::Of(well.GetSceneObject()).Place({0.5f, 1}, {0.5f, 1}, {0, -14}, {140, 120});
  UI::Image& icon = Circle(well.GetSceneObject(), "Icon", UI::Palette::Accent);
  icon.GetRectTransform().Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {72, 72});
  UI::Label& label =
      UI::Controls::CreateLabel(face.GetSceneObject(), "Title", std::move(title), UI::Palette::kSmallSize);
  label.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
  label.GetRectTransform().Place({0.5f, 0}, {0.5f, 0}, {0, 12}, {170, 44});

  // Only the face and the title join the card's graphic lists; the badge and its number are
  // reached through their own fields below.
  auto& card = object.AddComponent<ResourceInterface>();
  card.AllGraphicImages().emplace_back(&face);
  card.AllGraphicTexts().emplace_back(&label);
  card.textField = &label;
  card.placeholderIcon = &icon.GetSceneObject();
  UI::Image& badge = Circle(object, "AssetValue", UI::Palette::Danger);
  UI::RectTransform& badgeRect = badge.GetRectTransform();
  // The badge is centred 8 units inside the corner on both axes. With a radius of 28 it sticks out
  // 20 units past the card's top and right edges.
  badgeRect.Place({1, 1}, {0.5f, 0.5f}, {-8, -8}, {56, 56});
  UI::Label& value =
      UI::Controls::CreateLabel(badge.GetSceneObject(), "Value", "", UI::Palette::kSmallSize, UI::Palette::TextOnDark);
  value.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
  value.SetStyle(UI::FontStyle::Bold);
  value.GetRectTransform().Stretch();
  card.assetValueHolder = &badgeRect;
  card.assetValueText = &value;
  // The badge starts hidden because its text is still empty; whoever fills in a value must also
  // switch it on.
  badge.GetSceneObject().SetActive(false);
  return card;
}

ToggleInterface& BuildToggle(SceneObject& parent, std::string name, std::string text) {
  SceneObject& object = UI::RectTransform::CreateObject(std::move(name), &parent).GetSceneObject();
  UI::RectTransform::Of(object).SetSizeDelta({260, 56});
  object.AddComponent<UI::InvisibleGraphic>();  // the whole row takes the press
  auto& toggle = object.AddComponent<ToggleInterface>();
  UI::Label& label = UI::Controls::CreateLabel(object, "Label", std::move(text));
  label.SetAlignment(UI::HorizontalAlignment::Left, UI::VerticalAlignment::Middle);
  label.GetRectTransform().Stretch({0, 0}, {100, 0});
  SceneObject& track = UI::RectTransform::CreateObject("Track", &object).GetSceneObject();
  UI::RectTransform::Of(track).Place({1, 0.5f}, {1, 0.5f}, {0, 0}, {88, 44});
  // Both looks fill the same track and lie on top of each other, so just one of them should be
  // visible at a time.
  toggle.activeGraphics = &SwitchState(track, "On", UI::Palette::Success, 1.0f);
  toggle.deactiveGraphics = &SwitchState(track, "Off", UI::Palette::InkMuted, 0.0f);
  toggle.children = {&UI::RectTransform::Of(track)};
  // Runs last, once both looks and the child list are assigned, so that it works on a complete
  // switch.
  toggle.OnValueChanged();
  return toggle;
}

GridLayoutDynamicSize& BuildDynamicGrid(SceneObject& parent, std::string name, UI::Vector2 size) {
  UI::RectTransform& rect = UI::RectTransform::CreateObject(std::move(name), &parent);
  rect.SetSizeDelta(size);
  // The layout group goes on before its driver, so it is already present when the driver is added.
  rect.GetSceneObject().AddComponent<UI::GridLayoutGroup>();
  auto& grid = rect.GetSceneObject().AddComponent<GridLayoutDynamicSize>();
  grid.fitType = GridLayoutDynamicSize::FitType::FitAll;
  return grid;
}

}  // namespace TambleEngine::GraphicalInterface::SmallWidgetTemplates
