/*
 * Builds the whole editor scene in code. Register hands Build to the section scene registry. Build
 * then lays out the manager, the object trees of the advanced and classic editor types and the
 * parts beside them, such as the categories and the publish pages. Each page comes in two halves:
 * a canvas under a pages root, and a logic component under an objects root that is given pointers
 * to the controls it drives. Order matters, since later steps dereference pointers that earlier
 * ones stored and some builders attach to pages already made. BuildGroupShelf, BuildCardPage and
 * BuildEditingCanvas sit outside the unnamed namespaces, so they can be called from elsewhere.
 */
#include "editor/workspace/EditorSceneTemplate.h"

#include <algorithm>
#include <memory>
#include <string>
#include <typeindex>

#include "editor/workspace/EditorWizardHost.h"
#include "engine_objects/Native/Texture2D.h"
#include "photo/pages/CreateBlueprint.h"
#include "photo/pages/CreateBlueprintTemplates.h"
#include "editor/tabs/BehaviourTemplates.h"
#include "editor/tabs/BlueprintEditTemplates.h"
#include "editor/tabs/ClassicEditorTemplates.h"
#include "editor/tabs/NewResource.h"
#include "editor/tabs/NewResourceSelection.h"
#include "editor/tabs/NewResourceTemplates.h"
#include "editor/workspace/EditorAdvanced.h"
#include "editor/workspace/EditorClassic.h"
#include "editor/workspace/EditorCategories.h"
#include "editor/workspace/EditorResourceTemplates.h"
#include "editor/workspace/ScriptVariableEditTab.h"
#include "editor/workspace/EditorManager.h"
#include "editor/workspace/EditorRibbon.h"
#include "editor/workspace/EditorSection.h"
#include "editor/workspace/ImportantInstanceTracker.h"
#include "editor/workspace/InstanceInfoBar.h"
#include "editor/workspace/InstanceEffectTemplates.h"
#include "editor/workspace/InstanceOverlayTemplates.h"
#include "editor/workspace/InstanceTrashCanTemplate.h"
#include "platform/engine/Transform.h"
#include "editor/workspace/InstanceWorldSpaceFollow.h"
#include "editor/workspace/NavigationHandler.h"
#include "editor/workspace/ProjectScreen.h"
#include "editor/workspace/ResourceLibrary.h"
#include "editor/workspace/ThemeSelectionTab.h"
#include "editor/workspace/ToolBarManager.h"
#include "widgets/ClickShelf.h"
#include "editor/workspace/WorldEditorAdvanced.h"
#include "editor/workspace/GroupShelf.h"
#include "shell/widget_bases/BaseInterface.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "editor/workspace/PublishPagesTemplate.h"
#include "editor/workspace/PublishProjectFinishScreen.h"
#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Palette.h"
#include "platform/ui/RectTransform.h"
#include "play_screen/PlayPageTemplate.h"
#include "shell/input/CanvasEventCaller.h"
#include "shell/pages/SortingOrderUIManager.h"
#include "shell/pages/UIPage.h"
#include "shell/scenes/Scenes.h"
#include "widgets/DialogTemplates.h"
#include "widgets/ShelfTemplates.h"

namespace TambleEngine::GraphicalInterface::Editor::EditorSceneTemplate {
namespace {

using Platform::Engine::SceneObject;
namespace UI = Platform::UI;
using Selection = Play::TagItem::SelectionType;

// Also sets where the toolbar's first button starts, so a taller ribbon pushes the tool column
// down with it.
constexpr float ribbonHeight = 88.0f;

// Both footers use this height because they take turns in the same rectangle. Their buttons are 12
// units shorter, 84 of the 96.
constexpr float footerHeight = 96.0f;
// BuildGroupShelf keeps 44 units of the height for the title and margins, so 176 of these 220 are
// left for cards.
constexpr float shelfHeight = 220.0f;
// This and the card width must follow the card made by the shelf templates. They only work out the
// shrink factor here, so a mismatch would make rows overflow or wrap early.
constexpr float shelfCardHeight = 240.0f;  // the shelf templates' card
constexpr float shelfCardWidth = 200.0f;
constexpr float shelfRowCards = 5.0f;  // as many as the largest standard category has

UI::RectTransform& Rect(SceneObject& object) { return UI::RectTransform::Of(object); }

// The ribbon across the top with the back button, the title and the Points
// display.
void BuildRibbon(SceneObject& canvasObject, EditorTypeObject& type, WorldEditorBase& page) {
  // The other ribbon controls are children of this panel, so they move and hide with it. The
  // function also fills in the page's Points fields, which makes it part of wiring the page and
  // not only of drawing it.
  UI::Image& ribbon = UI::Controls::CreatePanel(canvasObject, "Ribbon", UI::Palette::Paper);
  UI::RectTransform& ribbonRect = Rect(ribbon.GetSceneObject());
  ribbonRect.Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {UI::Palette::kReferenceWidth, ribbonHeight});
  auto& ribbonComponent = ribbon.GetSceneObject().AddComponent<EditorRibbon>();
  ribbonComponent.graphic = &ribbon;
  ribbonComponent.root = &ribbonRect;
  // The accent line is anchored to the ribbon's bottom with its own top as pivot, so it hangs 6
  // units below the ribbon. It takes no raycasts, so presses on that strip reach what lies
  // underneath.
  UI::Image& edge =
      UI::Controls::CreateImage(ribbon.GetSceneObject(), "Edge", UI::BuiltinSprites::White(), UI::Palette::Accent);
  edge.SetRaycastTarget(false);
  Rect(edge.GetSceneObject()).Place({0.5f, 0.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {UI::Palette::kReferenceWidth, 6.0f});
  UI::Label& title = UI::Controls::CreateLabel(ribbon.GetSceneObject(), "Title", "Level Editor",
                                               UI::Palette::kTitleSize, UI::Palette::Ink);
  title.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
  title.SetStyle(UI::FontStyle::Bold);
  Rect(title.GetSceneObject()).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {640.0f, 64.0f});
  // The button is stored on the editor type and not on the page, unlike the other controls made
  // here.
  ButtonInterface& back =
      DialogTemplates::BuildButton(ribbon.GetSceneObject(), "BackButton", "Back", UI::Palette::InkMuted);
  Rect(back.GetSceneObject()).Place({0.0f, 0.5f}, {0.0f, 0.5f}, {24.0f, 0.0f}, {160.0f, ribbonHeight - 24.0f});
  type.buttonBackFromEditor = &back;
  // The resource library beside it, shown once the library is in the scene.
  if (auto* advanced = dynamic_cast<WorldEditorAdvanced*>(&page)) {
    // The button exists only when the page is a WorldEditorAdvanced; other pages get neither the
    // button nor a pointer. Back covers 24 to 184 from the left edge, so starting at 200 leaves a
    // gap of 16.
    ButtonInterface& library =
        DialogTemplates::BuildButton(ribbon.GetSceneObject(), "ResourceLibraryButton", "Library", UI::Palette::Accent);
    Rect(library.GetSceneObject()).Place({0.0f, 0.5f}, {0.0f, 0.5f}, {200.0f, 0.0f}, {180.0f, ribbonHeight - 24.0f});
    // Stays hidden until BuildAdvancedType has built the library that it opens.
    library.GetSceneObject().SetActive(false);
    advanced->resourceLibraryButton = &library;
  }

  // The Points display: a track that fills with the points, the count over it.
  ButtonInterface& points =
      DialogTemplates::BuildButton(ribbon.GetSceneObject(), "AssetValueButton", "", UI::Palette::PaperShade);
  Rect(points.GetSceneObject()).Place({1.0f, 0.5f}, {1.0f, 0.5f}, {-24.0f, 0.0f}, {300.0f, ribbonHeight - 28.0f});
  // Reaches 6 units past the button on each side, so it shows as a border around it. It starts
  // hidden, and the page gets its object handle, not the image, to switch it as a whole.
  UI::Image& glow =
      UI::Controls::CreateImage(points.GetSceneObject(), "HighGlow", UI::BuiltinSprites::White(), UI::Palette::Danger);
  glow.SetRaycastTarget(false);
  Rect(glow.GetSceneObject()).Stretch({-6.0f, -6.0f}, {-6.0f, -6.0f});
  glow.GetSceneObject().SetActive(false);
  UI::Image& fill =
      UI::Controls::CreateImage(points.GetSceneObject(), "Fill", UI::BuiltinSprites::White(), UI::Palette::Success);
  fill.SetRaycastTarget(false);
  // A filled image is cut off at its fill amount instead of being resized, so the rectangle stays
  // fixed while the bar grows from the left. At 0.5 the left half of the track is shown.
  fill.SetType(UI::Image::Type::Filled);
  fill.SetFillMethod(UI::Image::FillMethod::Horizontal);
  fill.SetFillOrigin(UI::Image::kOriginLeft);
  fill.SetFillAmount(0.0f);
  Rect(fill.GetSceneObject()).Stretch({6.0f, 6.0f}, {6.0f, 6.0f});
  UI::Label& count =
      UI::Controls::CreateLabel(points.GetSceneObject(), "Text", "0 / 1000", UI::Palette::kBodySize, UI::Palette::Ink);
  count.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
  count.SetStyle(UI::FontStyle::Bold);
  Rect(count.GetSceneObject()).Stretch({0.0f, 0.0f}, {0.0f, 0.0f});
  UI::Label& caption = UI::Controls::CreateLabel(ribbon.GetSceneObject(), "PointsCaption", "Points",
                                                 UI::Palette::kSmallSize, UI::Palette::InkMuted);
  caption.SetAlignment(UI::HorizontalAlignment::Right, UI::VerticalAlignment::Middle);
  // The display is 300 wide and ends 24 from the right edge, so its left side is at -324. The
  // caption's right edge at -336 leaves 12 units between them.
  Rect(caption.GetSceneObject()).Place({1.0f, 0.5f}, {1.0f, 0.5f}, {-336.0f, 0.0f}, {120.0f, 40.0f});
  page.assetValueRootButton = &points;
  page.assetValueDisplayImage = &fill;
  page.assetValueDisplayText = &count;
  page.assetValueHighGlow = glow.GetSceneObject().GetHandle();
  // The bar's three colours are given as data, so the page can choose among them without knowing
  // the palette. The fill image starts in the low colour.
  page.assetValueLowColor = UI::Palette::Success;
  page.assetValueHighColor = UI::Palette::Accent;
  page.assetValueAboveLimitColor = UI::Palette::Danger;
}

// The footer with the play and publish buttons, and the one with the scale
// slider that takes its place while a scalable instance is selected.
void BuildFooters(SceneObject& canvasObject, WorldEditorBase& page) {
  // A fully transparent panel that only groups the buttons. With raycasts off, the gaps between
  // them do not block presses meant for the level behind.
  UI::Image& normal = UI::Controls::CreatePanel(canvasObject, "NormalFooter", {0.0f, 0.0f, 0.0f, 0.0f});
  normal.SetRaycastTarget(false);
  Rect(normal.GetSceneObject()).Place({1.0f, 0.0f}, {1.0f, 0.0f}, {-24.0f, 24.0f}, {520.0f, footerHeight});
  page.normalFooterInterface = &normal.GetSceneObject().AddComponent<BaseInterface>();
  ButtonInterface& publish =
      DialogTemplates::BuildButton(normal.GetSceneObject(), "PublishButton", "Publish", UI::Palette::AccentDark);
  // The two buttons are 240 wide and sit at opposite ends of the 520 wide footer, which leaves 40
  // units between them. The row above repeats the same columns.
  Rect(publish.GetSceneObject()).Place({0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.0f}, {240.0f, footerHeight - 12.0f});
  ButtonInterface& play =
      DialogTemplates::BuildButton(normal.GetSceneObject(), "PlayButton", "Play", UI::Palette::Success);
  Rect(play.GetSceneObject()).Place({1.0f, 0.5f}, {1.0f, 0.5f}, {0.0f, 0.0f}, {240.0f, footerHeight - 12.0f});
  page.playButton = &play;
  page.publishButton = &publish;
  // The new-resource and theme buttons, above publish and play (the shelf
  // takes the row to the left); each shows once its page is in the scene.
  ButtonInterface& create =
      DialogTemplates::BuildButton(normal.GetSceneObject(), "CreateResourceButton", "New", UI::Palette::Accent);
  // Anchored to the footer's top edge with the button's bottom as pivot, so it stands 16 units
  // above the footer's rectangle while still being its child. It therefore disappears with the
  // footer when the size slider takes over.
  Rect(create.GetSceneObject()).Place({0.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 16.0f}, {240.0f, footerHeight - 12.0f});
  create.GetSceneObject().SetActive(false);
  ButtonInterface& theme =
      DialogTemplates::BuildButton(normal.GetSceneObject(), "ThemeSelectionButton", "Theme", UI::Palette::InkMuted);
  Rect(theme.GetSceneObject()).Place({1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 16.0f}, {240.0f, footerHeight - 12.0f});
  theme.GetSceneObject().SetActive(false);
  // The New and Theme buttons are made for every page, but only an advanced page receives pointers
  // to them. On other pages nothing here can show them again, so they stay hidden.
  if (auto* advanced = dynamic_cast<WorldEditorAdvanced*>(&page)) {
    advanced->createResourceButton = &create;
    advanced->themeSelectionButton = &theme;
  }

  UI::Image& sliderFooter = UI::Controls::CreatePanel(canvasObject, "ScaleSliderFooter", UI::Palette::Paper);
  UI::Controls::RoundCorners(sliderFooter);
  // Same anchor, offset and size as the normal footer, so swapping the two does not shift the
  // layout. Change both together.
  Rect(sliderFooter.GetSceneObject()).Place({1.0f, 0.0f}, {1.0f, 0.0f}, {-24.0f, 24.0f}, {520.0f, footerHeight});
  page.scaleSliderFooterInterface = &sliderFooter.GetSceneObject().AddComponent<BaseInterface>();
  UI::Label& label = UI::Controls::CreateLabel(sliderFooter.GetSceneObject(), "Label", "Size", UI::Palette::kBodySize,
                                               UI::Palette::Ink);
  label.SetAlignment(UI::HorizontalAlignment::Left, UI::VerticalAlignment::Middle);
  Rect(label.GetSceneObject()).Place({0.0f, 0.5f}, {0.0f, 0.5f}, {20.0f, 0.0f}, {90.0f, 48.0f});
  UI::Slider& slider = UI::Controls::CreateSlider(sliderFooter.GetSceneObject(), "ScaleSlider");
  Rect(slider.GetSceneObject()).Place({0.0f, 0.5f}, {0.0f, 0.5f}, {120.0f, 0.0f}, {370.0f, 40.0f});
  page.scaleSlider = &slider;
  // Makes the two size marks above the slider: a 24 unit square at -200 for smaller, then a 40
  // unit square at 200 for larger. The page's list receives them in that order, smaller first.
  for (const float x : {-1.0f, 1.0f}) {
    UI::Image& mark = UI::Controls::CreateImage(sliderFooter.GetSceneObject(), x < 0 ? "ScaleSmaller" : "ScaleLarger",
                                                UI::BuiltinSprites::White(), UI::Palette::Accent);
    mark.SetRaycastTarget(false);
    Rect(mark.GetSceneObject())
        .Place({0.5f, 1.0f}, {0.5f, 0.0f}, {x * 200.0f, 8.0f}, {x < 0 ? 24.0f : 40.0f, x < 0 ? 24.0f : 40.0f});
    page.scalingIndications.push_back(mark.GetSceneObject().GetHandle());
  }
  // Hidden last, so the scene starts with the normal footer showing. The marks are children and
  // are hidden with it.
  sliderFooter.GetSceneObject().SetActive(false);
}

}  // namespace

// Builds a complete group shelf, but sets only its size; the caller must place it. The size must
// exceed 32 by 44, the space kept for margins and title, or the card scale comes out zero or
// negative and the divisions below give no usable row.
GroupShelf& BuildGroupShelf(SceneObject& parent, const std::string& name, UI::Vector2 size) {
  UI::Image& well = UI::Controls::CreatePanel(parent, name, UI::Palette::Paper);
  UI::Controls::RoundCorners(well);
  Rect(well.GetSceneObject()).SetSizeDelta(size);
  UI::Label& title =
      UI::Controls::CreateLabel(well.GetSceneObject(), "Name", "", UI::Palette::kSmallSize, UI::Palette::InkMuted);
  title.SetAlignment(UI::HorizontalAlignment::Left, UI::VerticalAlignment::Middle);
  Rect(title.GetSceneObject()).Place({0.0f, 1.0f}, {0.0f, 1.0f}, {16.0f, -4.0f}, {400.0f, 28.0f});
  // The shelf's cards are made full size; the row is shrunk to fit under the
  // title, and narrow enough for a row of a category's pieces. The row's own
  // rectangle is as large as the space it is drawn in, so that cards wrap
  // where that space ends.
  const UI::Vector2 inner{size.x - 32.0f, size.y - 44.0f};
  const float rowWidth = shelfRowCards * shelfCardWidth + (shelfRowCards - 1) * BaseShelf::cardGap;
  // The tighter of two limits wins: one card's height, or the width of five cards and four gaps.
  // For a 680 by 220 shelf the inner space is 648 by 176. Height allows 176 / 240, about 0.73.
  // With a gap of 20, say, the row would be 1080 wide and allow 0.6, so the width would decide.
  const float cardScale = std::min(inner.y / shelfCardHeight, inner.x / rowWidth);
  UI::RectTransform& items = UI::RectTransform::CreateObject("Items", &well.GetSceneObject());
  // Dividing by the scale cancels the shrinking set on the next line: at 0.6, a rectangle of 1080
  // by about 293 is drawn as 648 by 176. The centre pivot is lifted by half the inner height plus
  // 12, so on a 220 high shelf the row runs from 12 to 188, exactly where the title begins.
  items.Place({0.5f, 0.0f}, {0.5f, 0.5f}, {0.0f, 12.0f + inner.y / 2.0f}, {inner.x / cardScale, inner.y / cardScale});
  items.SetLocalScale({cardScale, cardScale, 1.0f});
  auto& shelf = well.GetSceneObject().AddComponent<GroupShelf>();
  // The collider is the whole well, title and margins included, while the cards are parented to
  // the smaller items row.
  shelf.shelfCollider = &Rect(well.GetSceneObject());
  shelf.shelfParent = &items.GetSceneObject();
  shelf.shelfNameText = &title;
  // Back out of an opened group at the top right, the group's category
  // buttons in a row beside it.
  ButtonInterface& back =
      DialogTemplates::BuildButton(well.GetSceneObject(), "BackButton", "Back", UI::Palette::Accent);
  Rect(back.GetSceneObject()).Place({1.0f, 1.0f}, {1.0f, 1.0f}, {-10.0f, -4.0f}, {120.0f, 36.0f});
  // Hidden at first because no group is open yet.
  back.GetSceneObject().SetActive(false);
  shelf.backButton = &back;
  UI::RectTransform& categories = UI::RectTransform::CreateObject("Categories", &well.GetSceneObject());
  // Back takes 120 units and ends 10 from the right edge, so its left side is at -130. Ending the
  // category row at -140 leaves 10 units between them.
  categories.Place({1.0f, 1.0f}, {1.0f, 1.0f}, {-140.0f, -4.0f}, {300.0f, 36.0f});
  // Category buttons are shrunk like cards: at 28 / 240 a full-size card is drawn 28 units high,
  // which fits beside the 36 unit Back button.
  categories.SetLocalScale({28.0f / shelfCardHeight, 28.0f / shelfCardHeight, 1.0f});
  shelf.categoryParent = &categories.GetSceneObject();
  return shelf;
}

namespace {

// "Your Shelf" along the bottom left: the project's blueprints by category.
void BuildShelf(SceneObject& canvasObject, WorldEditorBase& page) {
  GroupShelf& shelf = BuildGroupShelf(canvasObject, "YourShelf", {680.0f, shelfHeight});
  // Sets position and size together, so the size is given a second time. It must equal the one
  // passed to BuildGroupShelf, because the card scale and row were worked out from that one.
  Rect(shelf.GetSceneObject()).Place({0.0f, 0.0f}, {0.0f, 0.0f}, {24.0f, 24.0f}, {680.0f, shelfHeight});
  page.groupShelfWorld = &shelf;
}

}  // namespace

// The editing page's canvas: the ribbon over the open desk where the level
// shows, the shelf and the footers.
SceneObject& BuildEditingCanvas(SceneObject& pagesRoot, EditorTypeObject& type, WorldEditorBase& page,
                                const std::string& name) {
  // The page component must already exist, because the builders below store their controls in it.
  // Its button, slider and shelf pointers can be relied on only after this returns.
  SceneObject& canvasObject = UI::RectTransform::CreateObject(name, &pagesRoot).GetSceneObject();
  UI::Controls::AddCanvas(canvasObject);
  // The buttons hear their presses through the canvas's caller.
  canvasObject.AddComponent<CanvasEventCaller>();
  canvasObject.AddComponent<UIPage>();
  BuildRibbon(canvasObject, type, page);
  BuildFooters(canvasObject, page);
  BuildShelf(canvasObject, page);
  EditorResourceTemplates::BuildBlueprintTrashCan(canvasObject);
  return canvasObject;
}

// Makes a dimmed full-screen page with a centred card. It returns the card and not the canvas, so
// callers add their content straight to the card.
SceneObject& BuildCardPage(SceneObject& pagesRoot, const std::string& name, UI::Vector2 size) {
  SceneObject& canvasObject = UI::RectTransform::CreateObject(name, &pagesRoot).GetSceneObject();
  // Sorting order 10 puts card pages above the toolbar's canvas, which uses 5.
  UI::Controls::AddCanvas(canvasObject, 10);
  canvasObject.AddComponent<CanvasEventCaller>();
  canvasObject.AddComponent<UIPage>();
  UI::Image& shade = UI::Controls::CreatePanel(canvasObject, "Shade", UI::Palette::Shade);
  Rect(shade.GetSceneObject()).Stretch({0.0f, 0.0f}, {0.0f, 0.0f});
  UI::Image& card = UI::Controls::CreatePanel(canvasObject, "Card", UI::Palette::Paper);
  UI::Controls::RoundCorners(card);
  Rect(card.GetSceneObject()).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, size);
  return card.GetSceneObject();
}

namespace {

// The theme page: the themes on a shelf across the middle, a done button.
ThemeSelectionTab& BuildThemePage(SceneObject& pagesRoot, SceneObject& objectsRoot) {
  // The card was made by CreatePanel, so its object is sure to carry the Image asked for here.
  UI::Image& card = *BuildCardPage(pagesRoot, themePageName, {1000.0f, 520.0f}).GetComponent<UI::Image>();
  UI::Label& title = UI::Controls::CreateLabel(card.GetSceneObject(), "Title", "Choose a theme",
                                               UI::Palette::kTitleSize, UI::Palette::Ink);
  title.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
  title.SetStyle(UI::FontStyle::Bold);
  Rect(title.GetSceneObject()).Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -24.0f}, {800.0f, 60.0f});
  UI::Image& well = UI::Controls::CreatePanel(card.GetSceneObject(), "ThemeShelf", UI::Palette::PaperShade);
  UI::Controls::RoundCorners(well);
  // On the 520 high card the well covers 130 to 410 from the bottom. That clears the Done button,
  // which ends at 96, and the title, which starts at 436.
  Rect(well.GetSceneObject()).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 10.0f}, {920.0f, 280.0f});
  UI::RectTransform& items = UI::RectTransform::CreateObject("Items", &well.GetSceneObject());
  // Unlike the group shelf, this row is not scaled. A margin of 16 leaves 888 by 248, high enough
  // for a 240 unit card at full size.
  items.Stretch({16.0f, 16.0f}, {16.0f, 16.0f});
  // The logic half goes under the objects root with the same name as the canvas under the pages
  // root, as the entry page and the toolbar do.
  auto& page = SceneObject::Create(themePageName, &objectsRoot)->AddComponent<ThemeSelectionTab>();
  auto& shelf = well.GetSceneObject().AddComponent<ClickShelf>();
  shelf.shelfCollider = &Rect(well.GetSceneObject());
  shelf.shelfParent = &items.GetSceneObject();
  page.themeShelf = &shelf;
  ButtonInterface& done =
      DialogTemplates::BuildButton(card.GetSceneObject(), "ConfirmButton", "Done", UI::Palette::Success);
  Rect(done.GetSceneObject()).Place({0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 24.0f}, {240.0f, 72.0f});
  page.confirmButton = &done;
  return page;
}

// The toolbar: a column of round tool buttons on the right, over the page.
void BuildToolbar(SceneObject& pagesRoot, SceneObject& objectsRoot) {
  SceneObject& canvasObject = UI::RectTransform::CreateObject(toolbarName, &pagesRoot).GetSceneObject();
  UI::Controls::AddCanvas(canvasObject, 5);
  canvasObject.AddComponent<CanvasEventCaller>();
  canvasObject.AddComponent<UIPage>();
  auto& toolbar = SceneObject::Create(toolbarName, &objectsRoot)->AddComponent<ToolBarManager>();
  ToolBarManager::ToolLayout& layout = toolbar.toolLayout;
  // One row per tool. The slot is a pointer to a member of the layout, so a single loop can fill
  // every field; a new tool needs a field in ToolLayout and a row here.
  struct Tool {
    ToolBarManager::ToolButton ToolBarManager::ToolLayout::*slot;
    const char* name;
    const char* text;
    // False still creates and records the button, but marks its slot as not to be used and gives
    // it no place in the column.
    bool offered;
  };
  // The theme tools come with their pages; the script tool opens the
  // variable editor; only the classic editing page offers the draw tool.
  const Tool tools[] = {
      {&ToolBarManager::ToolLayout::cropButton, "CropButton", "Crop", true},
      {&ToolBarManager::ToolLayout::colorSamplingButton, "ColorSamplingButton", "Colours", true},
      {&ToolBarManager::ToolLayout::flipButton, "FlipButton", "Flip", true},
      {&ToolBarManager::ToolLayout::duplicateButton, "DuplicateButton", "Copy", true},
      {&ToolBarManager::ToolLayout::themeSelectionButton, "ThemeSelectionButton", "Theme", false},
      {&ToolBarManager::ToolLayout::placeCharacterButton, "PlaceCharacterButton", "Player", false},
      {&ToolBarManager::ToolLayout::behaviourViewerButton, "BehaviourViewerButton", "Script", true},
      {&ToolBarManager::ToolLayout::resetToRectangleButton, "ResetToRectangleButton", "Reset", false},
      {&ToolBarManager::ToolLayout::themeButton, "ThemeButton", "Theme", false},
      {&ToolBarManager::ToolLayout::drawToolButton, "DrawToolButton", "Draw", true},
  };
  // Measured down from the top of the canvas: 88 for the ribbon and 24 of space, so the first
  // button's top is at -112.
  float y = -ribbonHeight - 24.0f;
  for (const Tool& tool : tools) {
    ButtonInterface& button = DialogTemplates::BuildButton(canvasObject, tool.name, tool.text, UI::Palette::Accent);
    // The offered tools stand at -112, -188, -264 and -340, and Script and Draw share -416. The
    // step of 76 is a 64 unit button and 12 of space. Tools not offered are left at 0, in the
    // corner.
    Rect(button.GetSceneObject()).Place({1.0f, 1.0f}, {1.0f, 1.0f}, {-24.0f, tool.offered ? y : 0.0f}, {150.0f, 64.0f});
    // The script tool (a selection on the advanced page) and the draw tool
    // (nothing selected, classic page) never show together: one slot.
    if (tool.offered && tool.slot != &ToolBarManager::ToolLayout::behaviourViewerButton) y -= 76.0f;
    // Every tool starts hidden, whether offered or not.
    button.GetSceneObject().SetActive(false);
    (layout.*tool.slot).button = &button;
    (layout.*tool.slot).shouldBeUsed = tool.offered;
  }
}

// Builds the advanced editor type from its entry page outwards. The entry page and its canvas come
// first, since the later steps reach its buttons through pointers stored while the canvas was
// built.
void BuildAdvancedType(SceneObject& parent) {
  SceneObject* typeObject = SceneObject::Create(advancedName, &parent);
  auto& advanced = typeObject->AddComponent<EditorAdvanced>();
  advanced.editorType = EditorTypeObject::EditorType::Advanced;
  advanced.resourceTag = Play::TagItem::TAG::ContentObject;
  SceneObject* pagesRoot = SceneObject::Create("Pages", typeObject);
  SceneObject* objectsRoot = SceneObject::Create("Objects", typeObject);
  advanced.uiPagesRoot = pagesRoot->GetHandle();
  advanced.uiObjectsRoot = objectsRoot->GetHandle();
  auto& entry = SceneObject::Create(entryPageName, objectsRoot)->AddComponent<WorldEditorAdvanced>();
  BuildEditingCanvas(*pagesRoot, advanced, entry, entryPageName);
  BuildToolbar(*pagesRoot, *objectsRoot);
  // Each editor type shows its own can, engaged while the type is.
  InstanceTrashCanTemplate::Build(*pagesRoot);
  entry.subPages.themeSelection = &BuildThemePage(*pagesRoot, *objectsRoot);
  entry.subPages.scriptVariable = &EditorResourceTemplates::BuildVariableEditor(*pagesRoot, *objectsRoot);
  // The theme button was created hidden and is shown only now that the page it leads to exists.
  // The pointer is set because the entry is a WorldEditorAdvanced. The New and Library buttons
  // follow the same pattern.
  entry.themeSelectionButton->GetSceneObject().SetActive(true);
  const NewResourceTemplates::Pages newResource = NewResourceTemplates::Build(*pagesRoot, *objectsRoot);
  entry.subPages.newResource = newResource.selection;
  entry.createResourceButton->GetSceneObject().SetActive(true);
  // The library leads to the same new-resource pages; its edit tabs are
  // set by the pages that edit each kind of resource.
  ResourceLibrary& library = EditorResourceTemplates::BuildResourceLibrary(*pagesRoot, *objectsRoot);
  library.editPages.newResourceSelection = newResource.selection;
  // The callback holds a handle and tests it at each press, so a press after the new-resource page
  // is gone does nothing. A captured raw pointer could not be tested that way.
  library.editPages.createMapObject = [page = Platform::Engine::Handle<NewResource>(newResource.newResource)] {
    if (page) page->CreateMapObject();
  };
  entry.subPages.resourceLibrary = &library;
  // The behaviour and blueprint pages hang their edit tabs on the library built above.
  BehaviourTemplates::Build(*pagesRoot, *objectsRoot);
  BlueprintEditTemplates::Build(*pagesRoot, *objectsRoot);
  entry.resourceLibraryButton->GetSceneObject().SetActive(true);
  advanced.entryUIObject = &entry;
  advanced.ownedUIObjects.emplace_back(&entry);
  // The road from a photo to a new object, opened by the new-resource page.
  advanced.ownedUIObjects.emplace_back(CreateBlueprintTemplates::Build(*objectsRoot, *pagesRoot).wizard);
  CreateBlueprintHost::Install(std::make_unique<EditorWizardHost>());
}

// A small card in the lower right corner: shown only while an autosave runs.
SceneObject& BuildIndicator(SceneObject& parent) {
  SceneObject& object = UI::RectTransform::CreateObject(indicatorName, &parent).GetSceneObject();
  // One below the pop-up screens' order, so a pop-up covers the indicator.
  UI::Controls::AddCanvas(object, SortingOrderUIManager::popUpScreenSortOrder - 1);
  UI::Image& card = UI::Controls::CreatePanel(object, "Card", UI::Palette::Paper);
  // The card lies in the corner where the normal footer has its Play button. Without this it could
  // take presses meant for that button while a save runs.
  card.SetRaycastTarget(false);
  UI::RectTransform::Of(card.GetSceneObject()).Place({1.0f, 0.0f}, {1.0f, 0.0f}, {-24.0f, 24.0f}, {220.0f, 64.0f});
  UI::Image& dot =
      UI::Controls::CreateImage(card.GetSceneObject(), "Dot", UI::BuiltinSprites::White(), UI::Palette::Success);
  dot.SetRaycastTarget(false);
  UI::RectTransform::Of(dot.GetSceneObject()).Place({0.0f, 0.5f}, {0.0f, 0.5f}, {20.0f, 0.0f}, {20.0f, 20.0f});
  UI::Label& label =
      UI::Controls::CreateLabel(card.GetSceneObject(), "Label", "Saving...", UI::Palette::kBodySize, UI::Palette::Ink);
  label.SetAlignment(UI::HorizontalAlignment::Left, UI::VerticalAlignment::Middle);
  UI::RectTransform::Of(label.GetSceneObject()).Place({0.0f, 0.5f}, {0.0f, 0.5f}, {56.0f, 0.0f}, {150.0f, 48.0f});
  object.SetActive(false);
  return object;
}

// A category's icon: the picture of one of its standard pieces.
std::shared_ptr<Platform::Render::Texture2D> CategoryIcon(const std::string& picture) {
  // The name is a path under the standard textures without an extension, so "coin" becomes
  // "textures/standard/coin". The wrapper object is gone after this line; the shared pointer is
  // what the category keeps.
  return DataType::Native::Texture2D("textures/standard/" + picture).GetTexture();
}

// Each entry gives a shown name, the selection types gathered under it and an icon. Several types
// can share one entry: Ground joins two and Decorations five.
void BuildCategories(SceneObject& parent) {
  auto& categories = SceneObject::Create("EditorCategories", &parent)->AddComponent<EditorCategories>();
  categories.resourceTypes = {
      {"Ground", {Selection::Environment, Selection::Platform}, CategoryIcon("grass_flat")},
      {"Creatures", {Selection::Creature}, CategoryIcon("creature_walker")},
      {"Traps", {Selection::Trap}, CategoryIcon("trap_spikes")},
      {"Collectibles", {Selection::Collectibles}, CategoryIcon("coin")},
      {"Decorations",
       {Selection::Decoration_Emoji, Selection::Decoration_Entertainment, Selection::Decoration_Food,
        Selection::Decoration_Nature, Selection::Decoration_Symbols},
       CategoryIcon("decoration_flower")},
  };
}

}  // namespace

void Build(SceneObject& sectionObject) {
  // Register names this same component type for the scene, so the two must be changed together.
  sectionObject.AddComponent<EditorSection>();
  EditorResourceTemplates::Register();
  ShelfTemplates::RegisterGroupCardTemplate();
  // The scene's own event system, active on every page: the dialogs' text
  // fields take their focus from its presses (the play page's is hidden
  // with the play page, and the scene left takes its own along).
  UI::Controls::CreateEventSystem(&sectionObject);
  // Play tests run on the editor scene's own play page.
  PlayPageTemplate::AddToScene();
  // Created without a parent, so the editor's tree stands beside the section object and not under
  // it.
  SceneObject* root = SceneObject::Create("Editor");
  SceneObject* managerObject = SceneObject::Create(managerName, root);
  auto& manager = managerObject->AddComponent<EditorManager>();
  manager.mapColor = {0.36f, 0.62f, 0.86f, 1.0f};
  manager.contentColor = UI::Palette::Accent;
  manager.allColor = UI::Palette::Success;
  manager.worldEditorColor = UI::Palette::AccentDark;
  // The indicator belongs to the manager's object and not to one editor type's tree, so it does
  // not depend on which type is active.
  manager.autosavingIndication = BuildIndicator(*managerObject).GetHandle();
  BuildAdvancedType(*root);
  // BuildAdvancedType returns nothing, so its object is found again by name. The result is used
  // without a null check: the type must be built first, as a direct child of this root and under
  // the same name.
  manager.advancedEditorObject = root->FindChild(advancedName)->GetComponent<EditorAdvanced>();
  manager.classicEditorObject = &Classic::ClassicEditorTemplates::Build(*root);
  BuildCategories(*root);
  PublishPagesTemplate::Build(*root);
  InstanceOverlayTemplates::BuildInfoBar(*root);
  InstanceOverlayTemplates::BuildSelectionFollower(*root);
  InstanceEffectTemplates::Install();
  InstanceOverlayTemplates::BuildImportantInstanceTracker(*root);
}

// Sets up what must be known before the editor scene is opened. Build is passed along as a
// function and not called here, so no editor object is created at this point.
void Register() {
  ProjectScreen::RegisterTemplates();
  PublishProjectFinishScreen::RegisterTemplates();
  NavigationHandler::InstallCameraToggle();
  Scenes::RegisterSectionScene(SceneHandler::SceneIndex::EDIT, "EDIT", GraphicalInterfaceManager::SectionType::EDITOR,
                               std::type_index(typeid(EditorSection)), Build);
}

}  // namespace TambleEngine::GraphicalInterface::Editor::EditorSceneTemplate
