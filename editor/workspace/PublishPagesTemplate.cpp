/*
 * Builds the checklist page and the publish page in code. Each page has two halves with the same
 * name: a canvas with the visible controls under one root, and an object with the page's component
 * under another. The builders create the controls and hand them to the component as pointers or
 * handles, which is the only link between the halves. What the buttons do is not set here.
 */
#include "editor/workspace/PublishPagesTemplate.h"

#include <string>

#include "editor/workspace/ChecklistTab.h"
#include "editor/workspace/PublishProjectTab.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Palette.h"
#include "platform/ui/RectTransform.h"
#include "shell/input/CanvasEventCaller.h"
#include "shell/pages/UIPage.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "widgets/DialogTemplates.h"

namespace TambleEngine::GraphicalInterface::Editor::PublishPagesTemplate {
namespace {

using Platform::Engine::SceneObject;
namespace UI = Platform::UI;

// Black, with its opacity taken from PublishProjectTab, so the tab's constant decides how dark the
// borders are.
constexpr UI::Color promptShade{0.0f, 0.0f, 0.0f, PublishProjectTab::promptBorderAlpha};

// Common base of both pages: a canvas that already carries the event caller and the UIPage
// component, ready for controls to be added.
SceneObject& BuildCanvas(SceneObject& pagesRoot, const char* name) {
  SceneObject& canvas = UI::RectTransform::CreateObject(name, &pagesRoot).GetSceneObject();
  UI::Controls::AddCanvas(canvas);
  // The page's buttons find their event caller on the canvas.
  canvas.AddComponent<CanvasEventCaller>();
  canvas.AddComponent<UIPage>();
  return canvas;
}

// All buttons share one size, 220 by 72. The position gives the button's middle, measured from the
// anchor: on a bottom anchor, a y of 96 puts its lower edge at 60 and its upper edge at 132.
ButtonInterface& PlaceButton(SceneObject& parent, const char* name, const char* text, UI::Color color,
                             UI::Vector2 anchor, UI::Vector2 position) {
  ButtonInterface& button = DialogTemplates::BuildButton(parent, name, text, color);
  UI::RectTransform::Of(button.GetSceneObject()).Place(anchor, {0.5f, 0.5f}, position, {220.0f, 72.0f});
  return button;
}

// The card is 420 high and filled from the top down: title from 48 to 112, name button from 120 to
// 192, hint from 200 to 248. The publish button is placed from the bottom edge instead, its middle
// 100 above it, so it spans 284 to 356 from the top. Moving one of them means checking its
// neighbours against these numbers.
void BuildChecklist(SceneObject& pagesRoot, SceneObject& objectsRoot) {
  SceneObject& canvas = BuildCanvas(pagesRoot, checklistName);
  UI::Image& card = UI::Controls::CreatePanel(canvas, "Card", UI::Palette::Paper);
  UI::RectTransform::Of(card.GetSceneObject()).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {720.0f, 420.0f});
  UI::Label& title = UI::Controls::CreateLabel(card.GetSceneObject(), "Title", "Ready to publish?",
                                               UI::Palette::kTitleSize, UI::Palette::Ink);
  title.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
  title.SetStyle(UI::FontStyle::Bold);
  UI::RectTransform::Of(title.GetSceneObject()).Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -48.0f}, {640.0f, 64.0f});
  UI::Label& hint = UI::Controls::CreateLabel(card.GetSceneObject(), "Hint", "Beat your level once to publish it.",
                                              UI::Palette::kBodySize, UI::Palette::InkMuted);
  hint.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
  UI::RectTransform::Of(hint.GetSceneObject()).Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -200.0f}, {640.0f, 48.0f});
  auto& page = SceneObject::Create(checklistName, &objectsRoot)->AddComponent<ChecklistTab>();
  // The project name is a button with no text of its own at first, since the project is not known
  // while the page is built.
  page.projectNameDisplay =
      &PlaceButton(card.GetSceneObject(), "ProjectName", "", UI::Palette::InkMuted, {0.5f, 1.0f}, {0.0f, -156.0f});
  page.publishButton = &PlaceButton(card.GetSceneObject(), "Publish", "Play to publish", UI::Palette::Accent,
                                    {0.5f, 0.0f}, {0.0f, 100.0f});
}

// The component is made before the controls, so each control can be assigned to it as soon as it
// exists. Every control the page uses has to be assigned here.
void BuildPublishPage(SceneObject& pagesRoot, SceneObject& objectsRoot) {
  SceneObject& canvas = BuildCanvas(pagesRoot, publishPageName);
  auto& page = SceneObject::Create(publishPageName, &objectsRoot)->AddComponent<PublishProjectTab>();
  // Fills the whole canvas and is the parent of the borders and the flash, so these share one
  // coordinate space with the screenshot area.
  SceneObject& area = UI::RectTransform::CreateObject("ScreenshotArea", &canvas).GetSceneObject();
  UI::RectTransform::Of(area).Stretch();
  page.screenshotArea = area.GetHandle();
  // Makes a border without size or position; only its handle goes to the page component. Raycasts
  // are off so that the shading does not take presses meant for what lies below it.
  const auto shade = [&area](const char* name) {
    UI::Image& image = UI::Controls::CreateImage(area, name, UI::BuiltinSprites::White(), promptShade);
    image.SetRaycastTarget(false);
    return image.GetSceneObject().GetHandle();
  };
  page.leftBorder = shade("LeftBorder");
  page.rightBorder = shade("RightBorder");
  page.botBorder = shade("BotBorder");
  page.topBorder = shade("TopBorder");
  // White but fully transparent, so it stays invisible until something raises its alpha. It covers
  // the whole area, so it must not catch presses either.
  UI::Image& flash = UI::Controls::CreateImage(area, "Flash", UI::BuiltinSprites::White(), {1.0f, 1.0f, 1.0f, 0.0f});
  flash.SetRaycastTarget(false);
  UI::RectTransform::Of(flash.GetSceneObject()).Stretch();
  page.captureScreenshotIndicationImage = flash.GetSceneObject().GetHandle();
  // Below the coin and gem counters, which stay over the top right corner.
  UI::Image& backdrop = UI::Controls::CreatePanel(canvas, "PreviewBackdrop", UI::Palette::Paper);
  // Hangs from the top right corner, 24 in from the side. It runs from 108 to 284 below the top
  // edge, which leaves a gap of 12 before the panel that starts at 296.
  UI::RectTransform::Of(backdrop.GetSceneObject())
      .Place({1.0f, 1.0f}, {1.0f, 1.0f}, {-24.0f, -108.0f}, {336.0f, 176.0f});
  page.capturedScreenshotBackground = backdrop.GetSceneObject().GetHandle();
  UI::RawImage& preview = UI::Controls::CreateRawImage(backdrop.GetSceneObject(), "Preview");
  // Inset by 8 on every side, which leaves the preview 320 by 160 inside the 336 by 176 panel,
  // twice as wide as high. Changing the panel's size changes that ratio.
  UI::RectTransform::Of(preview.GetSceneObject()).Stretch({8.0f, 8.0f}, {-8.0f, -8.0f});
  page.capturedScreenshotPreview = preview.GetSceneObject().GetHandle();
  // Under the preview, once captured: the name and the description the level goes out with.
  UI::Image& about = UI::Controls::CreatePanel(canvas, "About", UI::Palette::Paper);
  UI::RectTransform::Of(about.GetSceneObject()).Place({1.0f, 1.0f}, {1.0f, 1.0f}, {-24.0f, -296.0f}, {336.0f, 208.0f});
  UI::Label& name = UI::Controls::CreateLabel(about.GetSceneObject(), "ProjectNameDisplayText", "",
                                              UI::Palette::kBodySize, UI::Palette::Ink);
  name.SetStyle(UI::FontStyle::Bold);
  name.SetAlignment(UI::HorizontalAlignment::Left, UI::VerticalAlignment::Middle);
  name.SetRaycastTarget(false);
  // The name takes 12 to 52 from the panel's top and the description 56 to 196, so the 208 high
  // panel keeps 12 free at the foot. Both are 304 wide, which leaves 16 on either side.
  UI::RectTransform::Of(name.GetSceneObject()).Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -12.0f}, {304.0f, 40.0f});
  UI::Label& description = UI::Controls::CreateLabel(about.GetSceneObject(), "LevelDescriptionDisplayText", "",
                                                     UI::Palette::kSmallSize, UI::Palette::InkMuted);
  description.SetAlignment(UI::HorizontalAlignment::Left, UI::VerticalAlignment::Top);
  description.SetRaycastTarget(false);
  UI::RectTransform::Of(description.GetSceneObject())
      .Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -56.0f}, {304.0f, 140.0f});
  page.projectNameDisplayText = &name;
  page.levelDescriptionDisplayText = &description;
  // Only the panel is listed; the two labels are its children and are shown or hidden with it.
  page.postCaptureObjects.push_back(about.GetSceneObject().GetHandle());
  // One row along the foot, five slots wide: cancel, retake, capture or
  // name, description, publish.
  const UI::Vector2 bottom{0.5f, 0.0f};
  // Slots are 240 apart for buttons 220 wide, leaving gaps of 20. Slot -2 is centred 480 left of
  // the middle and slot 2 as far to the right, so the row spans 1180 in all.
  const auto slot = [](int index) { return UI::Vector2{240.0f * static_cast<float>(index), 96.0f}; };
  page.cancelButton = &PlaceButton(canvas, "Cancel", "Cancel", UI::Palette::InkMuted, bottom, slot(-2));
  page.redoScreenshotButton = &PlaceButton(canvas, "Redo", "Retake", UI::Palette::InkMuted, bottom, slot(-1));
  page.captureScreenshotButton = &PlaceButton(canvas, "Capture", "Capture", UI::Palette::Accent, bottom, slot(0));
  // Has the same slot as the capture button, so the two cover each other if both are active at
  // once.
  page.projectNameChangeButton = &PlaceButton(canvas, "Name", "Name", UI::Palette::AccentDark, bottom, slot(0));
  page.levelDescriptionChangeButton =
      &PlaceButton(canvas, "Description", "Description", UI::Palette::AccentDark, bottom, slot(1));
  page.publishButton = &PlaceButton(canvas, "Publish", "Publish", UI::Palette::Success, bottom, slot(2));
}

}  // namespace

// Creates both roots first, because each builder needs one for its canvas and one for its
// component. Each call adds a new set of pages under editorRoot; nothing here looks for an earlier
// one.
void Build(SceneObject& editorRoot) {
  SceneObject* pagesRoot = SceneObject::Create("PublishPages", &editorRoot);
  SceneObject* objectsRoot = SceneObject::Create("PublishObjects", &editorRoot);
  BuildChecklist(*pagesRoot, *objectsRoot);
  BuildPublishPage(*pagesRoot, *objectsRoot);
}

}  // namespace TambleEngine::GraphicalInterface::Editor::PublishPagesTemplate
