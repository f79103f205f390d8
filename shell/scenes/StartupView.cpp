/*
 * Builds the start-up screen from code and then mirrors the loader's state into it. Build creates
 * the widgets and hands the view pointers to the two that change; LateUpdate copies the angle and
 * text that Startup::Update has stored.
 */
#include "shell/scenes/StartupView.h"

#include "platform/engine/SceneObject.h"
#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "shell/scenes/Startup.h"

namespace TambleEngine::GraphicalInterface::Startup {

namespace UI = Platform::UI;

StartupView& StartupView::Build(Platform::Engine::SceneObject& object) {
  UI::Controls::AddCanvas(object, 0);
  UI::Image& desk = UI::Controls::CreateImage(object, "Background", UI::BuiltinSprites::White(), UI::Palette::Desk);
  UI::RectTransform::Of(desk.GetSceneObject()).Stretch();

  UI::Label& title = UI::Controls::CreateLabel(object, "Title", "tamble", 72.0f, UI::Palette::TextOnDark);
  title.SetStyle(UI::FontStyle::Bold);
  title.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
  // Title, ring and percentage share the centre and differ in vertical offset: 110, -40 and -130.
  UI::RectTransform::Of(title.GetSceneObject()).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 110}, {600, 100});

  UI::Image& ring = UI::Controls::CreateImage(object, "Spinner", UI::BuiltinSprites::Ring(), UI::Palette::Accent);
  ring.SetType(UI::Image::Type::Filled);
  ring.SetFillMethod(UI::Image::FillMethod::Radial360);
  // Three quarters of the ring is 270 degrees; the gap is what makes the turning visible.
  ring.SetFillAmount(0.75f);
  UI::RectTransform::Of(ring.GetSceneObject()).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -40}, {96, 96});

  // The text starts empty because Startup writes its label only in its own Update.
  UI::Label& percent = UI::Controls::CreateLabel(object, "Progress", "", UI::Palette::kBodySize, UI::Palette::TextOnDark);
  percent.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
  UI::RectTransform::Of(percent.GetSceneObject()).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -130}, {300, 48});

  auto& view = object.AddComponent<StartupView>();
  view.spinner = &UI::RectTransform::Of(ring.GetSceneObject());
  view.progress = &percent;
  return view;
}

void StartupView::LateUpdate() {
  const auto* startup = GetComponent<Startup>();
  // Without a Startup on the same object the widgets keep their last state.
  if (!startup) return;
  if (spinner) spinner->SetLocalRotation(startup->SpinnerRotation());
  // While the load holds at 0.9 this reads "99%", as 0.9 / 0.9091 * 100 is about 98.999.
  if (progress) progress->SetText(startup->ProgressLabel());
}

}  // namespace TambleEngine::GraphicalInterface::Startup
