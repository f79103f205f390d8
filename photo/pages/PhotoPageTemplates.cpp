/*
 * Builds the wizard's photo pages in two trees: page components under pageParent, and a canvas
 * object of the same name for each under canvasParent. Build makes a page component first, then
 * fills its canvas and stores the buttons and preview parts in the page's fields. The pages read
 * those fields when they initialise, so the layout has to be complete before that. Positions are
 * offsets from an anchor, which keeps the widgets at their corner, edge or centre when the canvas
 * changes size.
 */
#include "photo/pages/PhotoPageTemplates.h"

#include <string>

#include "photo/pages/CreatePhotoTab.h"
#include "photo/pages/SelectionPhotoOrigin.h"
#include "photo/pages/TakePhotoTab.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Label.h"
#include "platform/ui/Palette.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "shell/input/CanvasEventCaller.h"
#include "shell/pages/UIPage.h"
#include "widgets/DialogTemplates.h"

namespace TambleEngine::GraphicalInterface::Editor {

namespace {

namespace UI = Platform::UI;
using Platform::Engine::SceneObject;

constexpr UI::Vector2 centre{0.5f, 0.5f};
// Sized for a phone held upright: the canvas is about 680 units wide there.
constexpr UI::Vector2 bigButton{340.0f, 96.0f};

void BuildOrigin(SelectionPhotoOrigin& origin, SceneObject& canvasParent) {
  SceneObject& canvas = PhotoPageTemplates::BuildCanvasPage(canvasParent, origin.GetSceneObject().Name());
  PhotoPageTemplates::BuildTitle(canvas, "Where is your drawing?");
  // A sheet of paper under the two choices.
  UI::Image& sheet = UI::Controls::CreatePanel(canvas, "Sheet", UI::Palette::Paper);
  // The sheet is decoration and must not catch presses meant for other widgets.
  sheet.SetRaycastTarget(false);
  // At 420 units high the sheet reaches 210 above and below the centre. The buttons sit at 80 and
  // -80 and are 96 high, so they cover 32 to 128 on either side, with 64 units between them and 82
  // to the sheet's edge.
  UI::RectTransform::Of(sheet.GetSceneObject()).Place(centre, centre, {0.0f, 0.0f}, {520.0f, 420.0f});
  // The two choices are only stored here; SelectionPhotoOrigin::OnInitPage gives them their click
  // actions. Cancel gets its action below.
  origin.takePhotoButton = &PhotoPageTemplates::BuildBigButton(canvas, "TakePhotoButton", "Take Photo",
                                                               UI::Palette::Accent, centre, {0.0f, 80.0f});
  origin.galleryButton = &PhotoPageTemplates::BuildBigButton(canvas, "GalleryButton", "Gallery", UI::Palette::Success,
                                                             centre, {0.0f, -80.0f});
  // The button lives in the canvas tree and the page in the other one, so the click action tests a
  // Handle rather than trusting the reference to outlive it.
  const Platform::Engine::Handle<SelectionPhotoOrigin> self(&origin);
  origin.cancelButton = &PhotoPageTemplates::BuildBackButton(canvas, "Cancel", [self] {
    if (self) self->BackCreateBlueprint();
  });
}

void BuildTakePhoto(TakePhotoTab& page, SceneObject& canvasParent) {
  SceneObject& canvas = PhotoPageTemplates::BuildCanvasPage(canvasParent, page.GetSceneObject().Name());
  // The preview keeps the camera picture's shape inside the frame above the buttons.
  SceneObject& frame = UI::RectTransform::CreateObject("PreviewFrame", &canvas).GetSceneObject();
  // The lower margin of 150 clears the buttons: their centres are 75 above the bottom edge and
  // they are 96 high, so they end at 123.
  UI::RectTransform::Of(frame).Stretch({40.0f, 150.0f}, {40.0f, 40.0f});
  UI::RawImage& preview = UI::Controls::CreateRawImage(frame, "PhotoDisplay");
  UI::AspectRatioFitter& fitter = preview.GetSceneObject().AddComponent<UI::AspectRatioFitter>();
  fitter.SetAspectMode(UI::AspectRatioFitter::AspectMode::FitInParent);
  // TakePhotoTab::OnInit finds the RawImage through this object, and OnCameraReady sets the
  // fitter's ratio once the camera picture's size is known.
  page.photoDisplayObject = &preview.GetSceneObject();
  page.photoImageAspectRatioFitter = &fitter;
  page.takePhotoButton = &PhotoPageTemplates::BuildBigButton(canvas, "TakePhotoButton", "Take Photo",
                                                             UI::Palette::Accent, {1.0f, 0.0f}, {-200.0f, 75.0f});
  const Platform::Engine::Handle<TakePhotoTab> self(&page);
  // Not kept in a field of the page: HidePreview hides the shutter and the picture, while Back
  // stays usable as the camera starts or fails.
  PhotoPageTemplates::BuildBackButton(canvas, "Back", [self] {
    if (self) self->BackCreateBlueprint();
  });
}

}  // namespace

// A full-screen canvas page on the desk colour; gives its content root.
SceneObject& PhotoPageTemplates::BuildCanvasPage(SceneObject& canvasParent, const std::string& name) {
  SceneObject& object = UI::RectTransform::CreateObject(name, &canvasParent).GetSceneObject();
  UI::Controls::AddCanvas(object);
  // TakePhotoTab::OnInit asks its UIPage for a CanvasEventCaller when it attaches the tap listener
  // to the preview.
  object.AddComponent<CanvasEventCaller>();
  object.AddComponent<UIPage>();
  UI::Image& desk = UI::Controls::CreatePanel(object, "Background", UI::Palette::Desk);
  desk.SetRaycastTarget(false);
  UI::RectTransform::Of(desk.GetSceneObject()).Stretch();
  return object;
}

UI::Label& PhotoPageTemplates::BuildTitle(SceneObject& parent, std::string text) {
  UI::Label& title =
      UI::Controls::CreateLabel(parent, "Title", std::move(text), UI::Palette::kTitleSize, UI::Palette::TextOnDark);
  title.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
  title.SetStyle(UI::FontStyle::Bold);
  // Hung from the middle of the top edge: with an offset of -40 and a height of 80, the title
  // covers 40 to 120 units below the top.
  UI::RectTransform::Of(title.GetSceneObject()).Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -40.0f}, {620.0f, 80.0f});
  return title;
}

// The position is that of the button's centre, measured from the anchor, because the pivot is the
// centre whatever the anchor.
ButtonInterface& PhotoPageTemplates::BuildBigButton(SceneObject& parent, std::string name, std::string text,
                                                    UI::Color color, UI::Vector2 anchor, UI::Vector2 position) {
  ButtonInterface& button = DialogTemplates::BuildButton(parent, std::move(name), std::move(text), color);
  UI::RectTransform::Of(button.GetSceneObject()).Place(anchor, centre, position, bigButton);
  return button;
}

ButtonInterface& PhotoPageTemplates::BuildBackButton(SceneObject& canvas, std::string text,
                                                     ButtonInterface::Action onClick) {
  ButtonInterface& back =
      BuildBigButton(canvas, "BackButton", std::move(text), UI::Palette::InkMuted, {0.0f, 0.0f}, {140.0f, 75.0f});
  // Narrowed after placing: with its centre at 140, the usual width of 340 would start at -30,
  // outside the canvas, while 220 runs from 30 to 250. On a canvas 680 wide the shutter starts at
  // 310, so the two stay 60 apart.
  UI::RectTransform::Of(back.GetSceneObject()).SetSizeDelta({220.0f, 96.0f});
  back.SetOnClick(std::move(onClick));
  return back;
}

PhotoPageTemplates::Pages PhotoPageTemplates::Build(SceneObject& pageParent, SceneObject& canvasParent) {
  Pages pages;
  pages.photo = &SceneObject::Create("CreatePhotoTab", &pageParent)->AddComponent<CreatePhotoTab>();
  // This canvas gets the background only; the choice shown to the player is built on the origin
  // page's canvas.
  BuildCanvasPage(canvasParent, "CreatePhotoTab");
  pages.origin = &SceneObject::Create("SelectionPhotoOrigin", &pages.photo->GetSceneObject())
                      ->AddComponent<SelectionPhotoOrigin>();
  // The origin page must exist before it can be named as the page to pass on to.
  pages.photo->SetPassGoTo(pages.origin);
  BuildOrigin(*pages.origin, canvasParent);
  // A sibling of the photo page, not its child: TakePhotoTab::ReportBack looks for CreatePhotoTab
  // starting from its own parent.
  pages.takePhoto = &SceneObject::Create("TakePhotoTab", &pageParent)->AddComponent<TakePhotoTab>();
  BuildTakePhoto(*pages.takePhoto, canvasParent);
  return pages;
}

}  // namespace TambleEngine::GraphicalInterface::Editor
