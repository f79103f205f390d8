/*
 * Draws the rank bar in code and connects it to a RankExpInterface. Build creates the labels, the
 * track and its two fills first, adds the widget last and sets its pointers by hand. The caller
 * then has to initialise the widget, which hides the gain text and the rank-up mark through those
 * pointers; until then both are left showing.
 */
#include "progression/RankExpTemplate.h"

#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Palette.h"
#include "platform/ui/RectTransform.h"
#include "shell/widget_bases/NonDrawingGraphic.h"

namespace TambleEngine::GraphicalInterface {
namespace {

namespace UI = Platform::UI;
using Platform::Engine::SceneObject;

UI::Label& Caption(SceneObject& parent, const char* name, float size, UI::Color color, UI::HorizontalAlignment align) {
  UI::Label& label = UI::Controls::CreateLabel(parent, name, "", size, color);
  label.SetAlignment(align, UI::VerticalAlignment::Middle);
  label.SetStyle(UI::FontStyle::Bold);
  label.SetRaycastTarget(false);
  return label;
}

UI::Image& Fill(SceneObject& parent, const char* name, UI::Color color) {
  UI::Image& image = UI::Controls::CreateImage(parent, name, UI::BuiltinSprites::White(), color);
  // The filled type with a left origin lets the bar grow to the right as the fill amount goes from
  // 0 to 1. It starts empty until the widget first sets its display.
  image.SetType(UI::Image::Type::Filled);
  image.SetFillMethod(UI::Image::FillMethod::Horizontal);
  image.SetFillOrigin(UI::Image::kOriginLeft);
  image.SetFillAmount(0.0f);
  image.SetRaycastTarget(false);
  UI::RectTransform::Of(image.GetSceneObject()).Stretch({4.0f, 4.0f}, {4.0f, 4.0f});
  return image;
}

}  // namespace

RankExpInterface& RankExpTemplate::Build(SceneObject& parent) {
  // Every label and image drawn below has its raycast target switched off, so that none of them
  // takes pointer input in front of the parent.
  parent.AddComponent<NonDrawingGraphic>();
  UI::Label& caption =
      Caption(parent, "Caption", UI::Palette::kSmallSize, UI::Palette::InkMuted, UI::HorizontalAlignment::Left);
  caption.SetText("Rank");
  UI::RectTransform::Of(caption.GetSceneObject()).Place({0.0f, 0.5f}, {0.0f, 0.5f}, {8.0f, 0.0f}, {64.0f, 32.0f});
  UI::Label& rank =
      Caption(parent, "Rank", UI::Palette::kBodySize, UI::Palette::AccentDark, UI::HorizontalAlignment::Left);
  UI::RectTransform::Of(rank.GetSceneObject()).Place({0.0f, 0.5f}, {0.0f, 0.5f}, {72.0f, 0.0f}, {56.0f, 32.0f});

  UI::Image& track = UI::Controls::CreatePanel(parent, "Track", UI::Palette::PaperShade);
  track.SetRaycastTarget(false);
  // The margins follow the labels: the rank number ends at 72 + 56 = 128 and the gain text takes 8
  // + 100 = 108 on the right, so the track keeps a gap of 4 on each side.
  UI::RectTransform::Of(track.GetSceneObject()).Stretch({132.0f, 4.0f}, {112.0f, 4.0f});
  // The bar as it stood before the run, and the gain drawn over it.
  UI::Image& before = Fill(track.GetSceneObject(), "Base", UI::Palette::AccentDark);
  UI::Image& now = Fill(track.GetSceneObject(), "Bar", UI::Palette::Accent);

  UI::Label& gain =
      Caption(parent, "Gain", UI::Palette::kSmallSize, UI::Palette::Success, UI::HorizontalAlignment::Right);
  UI::RectTransform::Of(gain.GetSceneObject()).Place({1.0f, 0.5f}, {1.0f, 0.5f}, {-8.0f, 0.0f}, {100.0f, 32.0f});
  UI::Image& upBack = UI::Controls::CreatePanel(parent, "RankUpMark", UI::Palette::Success);
  upBack.SetRaycastTarget(false);
  UI::RectTransform::Of(upBack.GetSceneObject()).Place({0.5f, 1.0f}, {0.5f, 0.0f}, {0.0f, 2.0f}, {140.0f, 30.0f});
  UI::Label& up = Caption(upBack.GetSceneObject(), "Text", UI::Palette::kSmallSize, UI::Palette::TextOnDark,
                          UI::HorizontalAlignment::Center);
  up.SetText("Rank up!");
  UI::RectTransform::Of(up.GetSceneObject()).Stretch();

  // The XP text and the gain indications stay unset; the widget checks its pointers and skips
  // those.
  auto& widget = parent.AddComponent<RankExpInterface>();
  widget.rankText = &rank;
  widget.experiencePrevBarImage = &before;
  widget.experienceCurrentBarImage = &now;
  widget.expGainText = &gain;
  // The mark's text is a child of the panel, so switching the panel switches both.
  widget.rankUpIndications = {&upBack.GetSceneObject()};
  return widget;
}

}  // namespace TambleEngine::GraphicalInterface
