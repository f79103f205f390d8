/*
 * Builds the classic editor type in code: one type object with two roots, the page components
 * under "Objects" and their canvases under "Pages". Build makes the pages and hands them to the
 * builder functions, which create the widgets and store them in the pages' public fields. Those
 * fields tie layout to behaviour: the creation page, for one, attaches its click handlers to them
 * in OnInit. The finished pages are listed in ownedUIObjects, and the entry page is also set as
 * entryUIObject. PlayerIconTexture draws the creation page's icon pixel by pixel.
 */
#include "editor/tabs/ClassicEditorTemplates.h"

#include <cmath>
#include <string>
#include <vector>

#include "editor/tabs/ClassicBaseTab.h"
#include "editor/tabs/CreateMapObjectTab.h"
#include "editor/tabs/GeometryConfigTab.h"
#include "editor/tabs/GeometryConfigTemplates.h"
#include "editor/tabs/LeaveEditorOptionTab.h"
#include "editor/tabs/WorldEditorClassic.h"
#include "editor/workspace/InstanceTrashCanTemplate.h"
#include "editor/workspace/EditorClassic.h"
#include "editor/workspace/EditorSceneTemplate.h"
#include "engine_objects/Native/Texture2DUtility.h"
#include "photo/pages/PhotoPageTemplates.h"
#include "photo/pages/TemplateSelectionTab.h"
#include "platform/render/GraphicsContext.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Palette.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "shell/widget_bases/BaseInterface.h"
#include "widgets/ClickShelf.h"
#include "widgets/DialogTemplates.h"

namespace TambleEngine::GraphicalInterface::Editor::Classic {

namespace {

namespace UI = Platform::UI;
using Platform::Engine::SceneObject;

constexpr UI::Vector2 centre{0.5f, 0.5f};

UI::RectTransform& Rect(SceneObject& object) { return UI::RectTransform::Of(object); }

// Puts a page component on a new object under the objects root. The object's name matters beyond
// lookup, since the builders below name the page's canvas after it.
template <class Page>
Page& AddPage(SceneObject& objectsRoot, const char* name) {
  return SceneObject::Create(name, &objectsRoot)->AddComponent<Page>();
}

// A plain page on the desk colour: the entry page shows nothing of its own.
void BuildEntryPage(ClassicBaseTab& page, SceneObject& pagesRoot) {
  PhotoPageTemplates::BuildCanvasPage(pagesRoot, page.GetSceneObject().Name());
}

// The editing canvas with the retake-photo button beside the back button.
void BuildEditingPage(WorldEditorClassic& page, EditorClassic& type, SceneObject& pagesRoot) {
  SceneObject& canvas = EditorSceneTemplate::BuildEditingCanvas(pagesRoot, type, page, page.GetSceneObject().Name());
  // The button belongs in the ribbon. If the canvas has no child of that name, the button goes on
  // the canvas itself, so retakePhotoButton is set either way.
  SceneObject* ribbon = canvas.FindChild("Ribbon");
  ButtonInterface& retake =
      DialogTemplates::BuildButton(ribbon ? *ribbon : canvas, "RetakePhotoButton", "New Photo", UI::Palette::Accent);
  Rect(retake.GetSceneObject()).Place({0.0f, 0.5f}, {0.0f, 0.5f}, {200.0f, 0.0f}, {220.0f, 64.0f});
  page.retakePhotoButton = &retake;
  // Taken from the type instead of built here, so the type and the editing page share one back
  // button.
  page.backButton = type.buttonBackFromEditor;
  // The classic type's own instance trash can, engaged while the type is.
  InstanceTrashCanTemplate::Build(pagesRoot);
}

// Lays out the page that CreateMapObjectTab drives. The nesting runs PhotoFrame, PhotoArea,
// PhotoDisplay, PlayerIcon; the page's InitializeScale later moves the icon to the rect it is
// measured in, so the icon's parent here is only its first one.
void BuildCreationPage(CreateMapObjectTab& page, SceneObject& pagesRoot) {
  SceneObject& canvas = PhotoPageTemplates::BuildCanvasPage(pagesRoot, page.GetSceneObject().Name());
  PhotoPageTemplates::BuildTitle(canvas, "Photograph your level");
  // The picture in a paper frame above the controls; the icon is measured
  // in the frame in CAMERA mode and in the picture otherwise.
  UI::Image& frame = UI::Controls::CreatePanel(canvas, "PhotoFrame", UI::Palette::PaperShade);
  UI::Controls::RoundCorners(frame);
  frame.SetRaycastTarget(false);
  Rect(frame.GetSceneObject()).Stretch({40.0f, 170.0f}, {40.0f, 200.0f});
  page.animateDisplayInterface = &frame.GetSceneObject().AddComponent<BaseInterface>();
  SceneObject& area = UI::RectTransform::CreateObject("PhotoArea", &frame.GetSceneObject()).GetSceneObject();
  Rect(area).Stretch({12.0f, 12.0f}, {12.0f, 12.0f});
  UI::RawImage& display = UI::Controls::CreateRawImage(area, "PhotoDisplay");
  auto& fitter = display.GetSceneObject().AddComponent<UI::AspectRatioFitter>();
  // FitInParent keeps the whole picture visible inside PhotoArea, which lies 12 units in from the
  // frame, so a rim of the frame shows around it.
  fitter.SetAspectMode(UI::AspectRatioFitter::AspectMode::FitInParent);
  page.photoDisplayObject = &display.GetSceneObject();
  page.photoImageAspectRatioFitter = &fitter;
  UI::RawImage& icon = UI::Controls::CreateRawImage(display.GetSceneObject(), "PlayerIcon");
  // The page listens for pointer-up on the picture to set the camera's focus, so the icon lying on
  // top must let the pointer through.
  icon.SetRaycastTarget(false);
  icon.SetTexture(ClassicEditorTemplates::PlayerIconTexture());
  page.playerIconGraphics = &icon;

  // The size slider along the bottom on a card of its own, between "Small"
  // and "Big"; the card and labels hide with the slider.
  UI::Slider& slider = UI::Controls::CreateSlider(canvas, "PlayerScaleSlider");
  Rect(slider.GetSceneObject()).Place({0.5f, 0.0f}, centre, {0.0f, 88.0f}, {360.0f, 40.0f});
  page.playerScaleSlider = &slider;
  UI::Image& sliderCard = UI::Controls::CreatePanel(slider.GetSceneObject(), "ScaleCard", UI::Palette::Paper);
  UI::Controls::RoundCorners(sliderCard);
  sliderCard.SetRaycastTarget(false);
  // Negative insets grow the card past its parent: a slider of 360 by 40 gets a card of 560 by 96.
  Rect(sliderCard.GetSceneObject()).Stretch({-100.0f, -28.0f}, {-100.0f, -28.0f});
  // Siblings draw in order, so the card has to come first to lie behind the slider's own parts and
  // the labels.
  sliderCard.GetSceneObject().SetAsFirstSibling();
  for (const bool big : {false, true}) {
    UI::Label& label = UI::Controls::CreateLabel(slider.GetSceneObject(), big ? "Big" : "Small", big ? "Big" : "Small",
                                                 UI::Palette::kSmallSize, UI::Palette::Ink);
    label.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
    // A label 90 wide centred 230 out spans 185 to 275 from the middle: past the slider's end at
    // 180 and still inside the card's edge at 280.
    Rect(label.GetSceneObject()).Place(centre, centre, {big ? 230.0f : -230.0f, 0.0f}, {90.0f, 40.0f});
  }
  page.takePhotoButton = &PhotoPageTemplates::BuildBigButton(canvas, "TakePhotoButton", "Take Photo",
                                                             UI::Palette::Accent, {1.0f, 0.0f}, {-200.0f, 88.0f});
  // Where the picture comes from, in a row under the title: the camera,
  // the player's own pictures, the shipped drawings.
  const UI::Vector2 top{0.5f, 1.0f};
  page.cameraOptionButton = &PhotoPageTemplates::BuildBigButton(canvas, "CameraOptionButton", "Camera",
                                                                UI::Palette::Success, top, {-290.0f, -150.0f});
  page.galleryOptionButton = &PhotoPageTemplates::BuildBigButton(canvas, "GalleryOptionButton", "Gallery",
                                                                 UI::Palette::Success, top, {0.0f, -150.0f});
  page.templateOptionButton = &PhotoPageTemplates::BuildBigButton(canvas, "TemplateOptionButton", "Templates",
                                                                  UI::Palette::Success, top, {290.0f, -150.0f});
  // One size for the three source buttons: with centres 290 apart, a width of 260 leaves gaps of
  // 30. The pointers were all set just above, so they are used without a null check.
  for (ButtonInterface* option :
       {page.cameraOptionButton.Get(), page.galleryOptionButton.Get(), page.templateOptionButton.Get()}) {
    Rect(option->GetSceneObject()).SetSizeDelta({260.0f, 72.0f});
  }
  page.backButton = &PhotoPageTemplates::BuildBackButton(canvas, "Back", {});
}

// Two alternatives share this canvas: the choice between templates and gallery, and the shelf of
// drawings. Each has a holder object of its own, so the page can show or hide it as a whole.
void BuildTemplatePage(TemplateSelectionTab& page, SceneObject& pagesRoot) {
  SceneObject& canvas = PhotoPageTemplates::BuildCanvasPage(pagesRoot, page.GetSceneObject().Name());
  PhotoPageTemplates::BuildTitle(canvas, "Pick a drawing");
  SceneObject& choice = UI::RectTransform::CreateObject("TemplateOrGallery", &canvas).GetSceneObject();
  Rect(choice).Stretch();
  page.templateOrGallerySelectionHolder = &choice;
  page.templateSelectionButton = &PhotoPageTemplates::BuildBigButton(choice, "TemplatesButton", "Templates",
                                                                     UI::Palette::Accent, centre, {0.0f, 70.0f});
  page.gallerySelectionButton = &PhotoPageTemplates::BuildBigButton(choice, "GalleryButton", "Gallery",
                                                                    UI::Palette::Success, centre, {0.0f, -70.0f});
  // The shipped drawings on a shelf across the middle.
  UI::Image& well = UI::Controls::CreatePanel(canvas, "TemplateShelf", UI::Palette::PaperShade);
  UI::Controls::RoundCorners(well);
  Rect(well.GetSceneObject()).Place(centre, centre, {0.0f, 0.0f}, {1000.0f, 300.0f});
  UI::RectTransform& items = UI::RectTransform::CreateObject("Items", &well.GetSceneObject());
  items.Stretch({16.0f, 16.0f}, {16.0f, 16.0f});
  auto& shelf = well.GetSceneObject().AddComponent<ClickShelf>();
  // The whole well is the shelf's collider, while the items hang under a rect 16 units further in:
  // 968 by 268 inside 1000 by 300.
  shelf.shelfCollider = &Rect(well.GetSceneObject());
  shelf.shelfParent = &items.GetSceneObject();
  page.templateSelectionShelf = &shelf;
  page.templateSelectionHolder = &well.GetSceneObject();
  // The well starts hidden because it lies over the middle of the page, where it would cover the
  // two choice buttons 70 above and below the centre.
  well.GetSceneObject().SetActive(false);
  // The drawings are loaded here, while the editor is being built, not when the page opens. The
  // sprite receives the texture, and the name is stored beside it to tell the drawings apart.
  for (const std::string& name : TemplateSelectionTab::ShippedTemplateNames()) {
    auto texture = DataType::Native::Texture2D::Utility::LoadImage(TemplateSelectionTab::TemplatePath(name), false);
    page.templates.push_back({UI::Sprite::Create(name, std::move(texture)), name});
  }
  page.closeButtons.emplace_back(&PhotoPageTemplates::BuildBackButton(canvas, "Back", {}));
}

void BuildLeavePage(LeaveEditorOptionTab& page, SceneObject& pagesRoot) {
  SceneObject& canvas = PhotoPageTemplates::BuildCanvasPage(pagesRoot, page.GetSceneObject().Name());
  PhotoPageTemplates::BuildTitle(canvas, "Leave or take a new photo?");
  page.retakePhotoButton = &PhotoPageTemplates::BuildBigButton(canvas, "RetakePhotoButton", "New Photo",
                                                               UI::Palette::Accent, centre, {0.0f, 70.0f});
  page.leaveEditorButton = &PhotoPageTemplates::BuildBigButton(canvas, "LeaveEditorButton", "Leave Editor",
                                                               UI::Palette::Danger, centre, {0.0f, -70.0f});
  page.backButton = &PhotoPageTemplates::BuildBackButton(canvas, "Back", {});
}

}  // namespace

// Makes the type object and its two roots first, because the page builders need both a place for
// their component and one for their canvas. The returned reference is to a component on the new
// object, so it lives as long as that object does.
EditorClassic& ClassicEditorTemplates::Build(SceneObject& parent) {
  SceneObject* typeObject = SceneObject::Create(typeName, &parent);
  auto& type = typeObject->AddComponent<EditorClassic>();
  type.editorType = EditorTypeObject::EditorType::Classic;
  type.resourceTag = Play::TagItem::TAG::ContentObject;
  SceneObject* pagesRoot = SceneObject::Create("Pages", typeObject);
  SceneObject* objectsRoot = SceneObject::Create("Objects", typeObject);
  type.uiPagesRoot = pagesRoot->GetHandle();
  type.uiObjectsRoot = objectsRoot->GetHandle();

  auto& entry = AddPage<ClassicBaseTab>(*objectsRoot, entryPageName);
  BuildEntryPage(entry, *pagesRoot);
  auto& editing = AddPage<WorldEditorClassic>(*objectsRoot, editingPageName);
  BuildEditingPage(editing, type, *pagesRoot);
  auto& creation = AddPage<CreateMapObjectTab>(*objectsRoot, creationPageName);
  BuildCreationPage(creation, *pagesRoot);
  auto& templates = AddPage<TemplateSelectionTab>(*objectsRoot, templatePageName);
  BuildTemplatePage(templates, *pagesRoot);
  auto& leave = AddPage<LeaveEditorOptionTab>(*objectsRoot, leavePageName);
  BuildLeavePage(leave, *pagesRoot);
  GeometryConfigTab& draw = GeometryConfigTemplates::Build(*objectsRoot, *pagesRoot);
  // Asked on each call, not stored once: every new photo makes another blueprint the current map
  // object, and a stored pointer would go on naming the removed one.
  draw.currentMapObject = [] { return EditorClassic::CurrentMapObject(); };

  type.entryUIObject = &entry;
  // The draw tool is listed with the others although GeometryConfigTemplates built it; a page
  // added above has to be added here too.
  for (UIObject* page : std::initializer_list<UIObject*>{&entry, &editing, &creation, &templates, &leave, &draw}) {
    type.ownedUIObjects.emplace_back(page);
  }
  return type;
}

std::shared_ptr<Platform::Render::Texture2D> ClassicEditorTemplates::PlayerIconTexture() {
  if (!Platform::Render::GraphicsContext::Current()) return nullptr;
  // A round orange figure with an ink rim and an eye, on nothing.
  constexpr int side = 64;
  auto texture = std::make_shared<Platform::Render::Texture2D>(side, side);
  texture->SetName("PlayerIcon");
  std::vector<Platform::Render::Color32> pixels;
  pixels.reserve(static_cast<std::size_t>(side * side));
  // Half of 64 less 2 gives a radius of 30, which leaves a transparent margin of 2 pixels around
  // the figure.
  const float radius = side / 2.0f - 2.0f;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      // Offsets are taken from the pixel's middle, so the figure is symmetric: column 0 gives
      // -31.5 and column 63 gives 31.5.
      const float dx = static_cast<float>(x) + 0.5f - side / 2.0f;
      const float dy = static_cast<float>(y) + 0.5f - side / 2.0f;
      const float d = std::sqrt(dx * dx + dy * dy);
      const float ex = dx - 10.0f;
      const float ey = dy - 8.0f;
      Platform::Render::Color32 c{0, 0, 0, 0};
      // The distance from the centre picks the colour: up to 25 is the orange body, above 25 and
      // up to 30 the ink rim, and beyond that the pixel stays transparent. Column 4 in row 31 is
      // about 27.5 out and so belongs to the rim, while the corner at 44.5 stays empty.
      if (d <= radius)
        c = d > radius - 5.0f ? Platform::Render::Color32{44, 46, 66, 255}
                              : Platform::Render::Color32{236, 120, 64, 255};
      // The eye is a disc around the point 10, 8 from the centre, compared by squared distance, so
      // its radius is about 5.5. Its far side lies about 18 from the centre, well within the body,
      // so it doesn't touch the rim.
      if (ex * ex + ey * ey <= 30.0f) c = {44, 46, 66, 255};
      pixels.push_back(c);
    }
  }
  // The rows were pushed one after another, so column x of row y is entry y * 64 + x, and there is
  // exactly one entry for each pixel.
  texture->SetPixels32(pixels);
  texture->Apply(false, false);
  return texture;
}

}  // namespace TambleEngine::GraphicalInterface::Editor::Classic
