/*
 * Builds the new-blueprint wizard with its step pages and progress display. A page made here has
 * two halves: an object under the wizard that holds its logic, and a canvas object of the same
 * name under the canvas parent that holds what is drawn. Build makes the wizard first, hangs the
 * other pages under it and adds the progress page to the exceptions of each step page. The corner
 * and edge builders are only registered by name, for the crop page to use when it needs its
 * handles and edges.
 */
#include "photo/pages/ColorSamplingNew.h"
#include "photo/pages/ColorSamplingTemplates.h"
#include "photo/pages/CreateBlueprintTemplates.h"

#include <string>

#include "photo/pages/CreateBlueprint.h"
#include "photo/pages/CreatePhotoTab.h"
#include "photo/pages/CropTab.h"
#include "photo/pages/ImportPhotoTab.h"
#include "photo/pages/SelectionPhotoOrigin.h"
#include "photo/pages/TakePhotoTab.h"
#include "platform/engine/Templates.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Palette.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "shell/input/CanvasEventCaller.h"
#include "shell/pages/UIPage.h"
#include "shell/widget_bases/NonDrawingGraphic.h"
#include "widgets/ContentScreenTemplates.h"
#include "widgets/DialogTemplates.h"
#include "widgets/ProgressBase.h"

namespace TambleEngine::GraphicalInterface::Editor {

namespace {

namespace UI = Platform::UI;
using Platform::Engine::SceneObject;

// Side of the square that takes the press; the arms and the dot are drawn smaller inside it.
constexpr float kCornerSize = 96.0f;
// Thickness of an arm; each arm also starts half of this beyond the centre, so that the two meet
// in a full corner.
constexpr float kCornerArm = 22.0f;
// Above the step pages, below dialogs.
constexpr int kProgressSortOrder = 5;

// An L of two arms in the accent colour around the handle's centre: with
// the handle's rotation it points into the sheet from its corner.
void BuildCorner(SceneObject& root) {
  UI::RectTransform& rect = UI::RectTransform::Of(root);
  rect.SetSizeDelta({kCornerSize, kCornerSize});
  // The whole square answers the finger, drawn or not.
  root.AddComponent<NonDrawingGraphic>();
  // The button's effects move its graphic, never the handle the page places.
  UI::RectTransform& graphic = UI::RectTransform::CreateObject("Graphic", &root);
  graphic.Stretch();
  UI::Image& across = UI::Controls::CreatePanel(graphic.GetSceneObject(), "ArmAcross", UI::Palette::Accent);
  across.SetRaycastTarget(false);
  // Runs from -11 to 37 across, and ArmDown from 11 to -37 in height, so both share the 22 by 22
  // square at the centre. Unrotated, the L opens right and down, as for a top-left corner.
  across.GetRectTransform().Place({0.5f, 0.5f}, {0.0f, 0.5f}, {-kCornerArm / 2, 0.0f}, {kCornerSize / 2, kCornerArm});
  UI::Image& down = UI::Controls::CreatePanel(graphic.GetSceneObject(), "ArmDown", UI::Palette::Accent);
  down.SetRaycastTarget(false);
  down.GetRectTransform().Place({0.5f, 0.5f}, {0.5f, 1.0f}, {0.0f, kCornerArm / 2}, {kCornerArm, kCornerSize / 2});
  UI::Image& dot =
      UI::Controls::CreateImage(graphic.GetSceneObject(), "Dot", UI::BuiltinSprites::Circle(), UI::Palette::AccentDark);
  dot.SetRaycastTarget(false);
  // 22 * 1.6 = 35.2 across, more than the joint's diagonal of about 31.1, so the dot covers the
  // joint.
  dot.GetRectTransform().Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {kCornerArm * 1.6f, kCornerArm * 1.6f});
  root.AddComponent<ButtonInterface>().SetGraphicRoot(&graphic);
}

// Size and sprite are left unset; BuildCrop gives the crop page one sprite for each direction.
// Presses pass through the bar, so it does not block a handle it runs up to.
void BuildEdge(SceneObject& root) {
  UI::Image& bar = root.AddComponent<UI::Image>();
  bar.SetColor(UI::Palette::Accent);
  bar.SetRaycastTarget(false);
}

// The canvas must already have its UIPage, as the area is registered there without a check.
UI::RectTransform& ContentArea(SceneObject& canvas) {
  UI::RectTransform& area = UI::RectTransform::CreateObject("ContentArea", &canvas);
  area.Stretch();
  canvas.GetComponent<UIPage>()->SetContentAreaRoot(&area);
  return area;
}

// The page object hangs under the wizard, which looks up its progress page from there.
ProgressBase& BuildProgress(CreateBlueprint& wizard, SceneObject& canvasParent) {
  auto& progress =
      SceneObject::Create("CreateBlueprintProgress", &wizard.GetSceneObject())->AddComponent<ProgressBase>();
  // The step pages have back buttons of their own.
  progress.useClose = false;
  // No desk of its own: it shows over the step pages.
  SceneObject& canvas = UI::RectTransform::CreateObject("CreateBlueprintProgress", &canvasParent).GetSceneObject();
  UI::Controls::AddCanvas(canvas, kProgressSortOrder);
  canvas.AddComponent<CanvasEventCaller>();
  canvas.AddComponent<UIPage>();
  UI::RectTransform& area = ContentArea(canvas);
  UI::Image& strip = UI::Controls::CreatePanel(area.GetSceneObject(), "Strip", UI::Palette::Desk);
  strip.SetRaycastTarget(false);
  // Far wider than a phone's canvas, so the strip reaches both edges. It is 120 high, and the crop
  // page's title starts at 125, just below it.
  strip.GetRectTransform().Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {2000.0f, 120.0f});
  // One step for each state from START to COLORSAMPLING, indices 0 to 3; this has to match the
  // maximum step of 3 the wizard sets.
  ProgressStepper& stepper = ContentScreenTemplates::BuildStepper(area.GetSceneObject(), 4);
  UI::RectTransform::Of(stepper.GetSceneObject())
      .Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -30.0f}, UI::RectTransform::Of(stepper.GetSceneObject()).SizeDelta());
  return progress;
}

ImportPhotoTab& BuildImport(CreateBlueprint& wizard, SceneObject& canvasParent) {
  auto& page = SceneObject::Create("ImportPhotoTab", &wizard.GetSceneObject())->AddComponent<ImportPhotoTab>();
  SceneObject& canvas = PhotoPageTemplates::BuildCanvasPage(canvasParent, "ImportPhotoTab");
  // Moved down to make room for the 120-high progress strip.
  UI::RectTransform::Of(PhotoPageTemplates::BuildTitle(canvas, "Pick your drawing").GetSceneObject())
      .SetAnchoredPosition({0.0f, -170.0f});
  ButtonInterface& back = PhotoPageTemplates::BuildBigButton(canvas, "BackButton", "Back", UI::Palette::InkMuted,
                                                             {0.0f, 0.0f}, {140.0f, 75.0f});
  UI::RectTransform::Of(back.GetSceneObject()).SetSizeDelta({220.0f, 96.0f});
  // The click holds a handle rather than a pointer, so it does nothing once the page is gone; the
  // crop page's buttons do the same.
  const Platform::Engine::Handle<ImportPhotoTab> self(&page);
  back.SetOnClick([self] {
    if (self) self->BackCreateBlueprint();
  });
  return page;
}

CropTab& BuildCrop(CreateBlueprint& wizard, SceneObject& canvasParent) {
  auto& page = SceneObject::Create("CropTab", &wizard.GetSceneObject())->AddComponent<CropTab>();
  SceneObject& canvas = PhotoPageTemplates::BuildCanvasPage(canvasParent, "CropTab");
  // Below the progress strip; two lines fit above the photo on any screen.
  UI::RectTransform::Of(PhotoPageTemplates::BuildTitle(canvas, "Mark the corners of your sheet").GetSceneObject())
      .Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -125.0f}, {500.0f, 100.0f});
  SceneObject& panel = UI::RectTransform::CreateObject("Panel", &canvas).GetSceneObject();
  // The title covers 125 to 225 from the top, so a top margin of 250 leaves 25 between it and the
  // photo; the 190 at the bottom is for the buttons.
  UI::RectTransform::Of(panel).Stretch({60.0f, 190.0f}, {60.0f, 250.0f});
  UI::RawImage& display = UI::Controls::CreateRawImage(panel, "PhotoDisplay");
  UI::AspectRatioFitter& fitter = display.GetSceneObject().AddComponent<UI::AspectRatioFitter>();
  fitter.SetAspectMode(UI::AspectRatioFitter::AspectMode::FitInParent);
  page.panel = &panel;
  page.tambleDisplay = &display.GetSceneObject();
  // These are keys, not objects: both templates must be registered by the time the page asks for
  // them.
  page.cornerPrefab = CreateBlueprintTemplates::cornerTemplate;
  page.edgePrefab = CreateBlueprintTemplates::edgeTemplate;
  // Both sprites use the plain white texture, so the bar shows the accent colour set in BuildEdge.
  page.horizontalEdgeSprite = UI::Sprite::Create("CropEdgeHorizontal", Platform::Render::Texture2D::White());
  page.verticalEdgeSprite = UI::Sprite::Create("CropEdgeVertical", Platform::Render::Texture2D::White());
  const Platform::Engine::Handle<CropTab> self(&page);
  ButtonInterface& confirm = PhotoPageTemplates::BuildBigButton(canvas, "ConfirmButton", "Done", UI::Palette::Success,
                                                                {1.0f, 0.0f}, {-200.0f, 75.0f});
  // On this success the wizard stores the crop quad and moves on to the colours.
  confirm.SetOnClick([self] {
    if (self) self->ReportBack(true);
  });
  ButtonInterface& back = PhotoPageTemplates::BuildBigButton(canvas, "BackButton", "Cancel", UI::Palette::InkMuted,
                                                             {0.0f, 0.0f}, {140.0f, 75.0f});
  UI::RectTransform::Of(back.GetSceneObject()).SetSizeDelta({220.0f, 96.0f});
  // The wizard takes any result but success as the end of the run, so this cancels the whole
  // wizard and not just the crop.
  back.SetOnClick([self] {
    if (self) self->ReportBack(UIObject::State::ABORT);
  });
  return page;
}

}  // namespace

void CreateBlueprintTemplates::RegisterTemplates() {
  Platform::Engine::Templates::Register(cornerTemplate, BuildCorner);
  Platform::Engine::Templates::Register(edgeTemplate, BuildEdge);
}

// Adds an entry without looking for an earlier one, so call it once per step page.
void CreateBlueprintTemplates::ShowProgressWith(UIObject& stepPage, ProgressBase& progress) {
  stepPage.MoveUIExceptions().emplace_back(&progress);
}

// Without the sampling page, the caller has to put a page that implements ColorSamplingStep under
// the wizard, or OnEnter throws at that step; such a page can go through ShowProgressWith like the
// others.
CreateBlueprintTemplates::Pages CreateBlueprintTemplates::Build(SceneObject& pageParent, SceneObject& canvasParent,
                                                                bool withSamplingPage) {
  RegisterTemplates();
  Pages pages;
  // Comes before the pages because they hang under it: the wizard looks them up from there, and
  // CreateBlueprintSteps::BackFrom climbs the parents to find it.
  pages.wizard = &SceneObject::Create("CreateBlueprint", &pageParent)->AddComponent<CreateBlueprint>();
  PhotoPageTemplates::BuildCanvasPage(canvasParent, "CreateBlueprint");
  pages.progress = &BuildProgress(*pages.wizard, canvasParent);
  pages.photo = PhotoPageTemplates::Build(pages.wizard->GetSceneObject(), canvasParent);
  pages.import = &BuildImport(*pages.wizard, canvasParent);
  pages.crop = &BuildCrop(*pages.wizard, canvasParent);
  // Three of these pages come from PhotoPageTemplates and two from the builders above; a new step
  // page has to be added here to be treated alike.
  for (UIObject* step : std::initializer_list<UIObject*>{pages.photo.photo, pages.photo.origin, pages.photo.takePhoto,
                                                         pages.import, pages.crop}) {
    ShowProgressWith(*step, *pages.progress);
  }
  if (withSamplingPage) {
    pages.sampling = &ColorSamplingTemplates::Build(pages.wizard->GetSceneObject(), canvasParent);
    ShowProgressWith(*pages.sampling, *pages.progress);
  }
  return pages;
}

}  // namespace TambleEngine::GraphicalInterface::Editor
