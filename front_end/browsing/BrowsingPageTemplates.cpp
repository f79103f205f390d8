/*
 * Builds the scene objects of two pages in code: the level browser with its order tabs, search
 * field and shelf, and the viewer of a single level. Each builder creates the page component under
 * one parent and its visuals on a canvas under another, then stores pointers to the visuals in the
 * page's fields. Small helpers place images, labels and buttons by offsets from their parent's
 * centre. Alternative looks, such as a liked heart or a selected tab, are built up front, hidden
 * and registered under a highlight keyword. The shelf's templates are registered before the
 * browser is given the chunk's path.
 */
#include "front_end/browsing/BrowsingPageTemplates.h"

#include <string>

#include "front_end/browsing/BrowsingTemplates.h"
#include "front_end/browsing/DailyLevelDisplayHandler.h"
#include "front_end/browsing/LevelBrowser.h"
#include "front_end/browsing/ProjectViewerTab.h"
#include "front_end/hub/MainMenuSceneTemplate.h"
#include "platform/engine/Templates.h"
#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/Controls.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/SnapScrollView.h"
#include "platform/ui/Palette.h"
#include "platform/ui/RectTransform.h"
#include "shell/input/CanvasEventCaller.h"
#include "shell/pages/UIHandler.h"
#include "shell/pages/UIManager.h"
#include "widgets/DialogTemplates.h"
#include "widgets/ShelfItems.h"

namespace TambleEngine::GraphicalInterface::BrowsingPageTemplates {
namespace {

namespace UI = Platform::UI;
using Platform::Engine::SceneObject;
using UI::Palette;
using HighlightObj = InteractableInterface::HighlightInfo::HighlightObj;

constexpr UI::Vector2 centre{0.5f, 0.5f};
constexpr UI::Color starColor{0.98f, 0.78f, 0.2f, 1.0f};
constexpr UI::Color heartColor{0.88f, 0.30f, 0.40f, 1.0f};

// Decorative image, placed from the parent's centre. It takes no raycasts, so a mark on a button
// does not catch the clicks meant for the button.
UI::Image& Mark(SceneObject& parent, const std::string& name, std::shared_ptr<const UI::Sprite> sprite, UI::Color color,
                UI::Vector2 position, UI::Vector2 size, float degrees = 0.0f) {
  UI::Image& image = UI::Controls::CreateImage(parent, name, std::move(sprite), color);
  image.SetRaycastTarget(false);
  UI::RectTransform& rect = UI::RectTransform::Of(image.GetSceneObject());
  rect.Place(centre, centre, position, size);
  rect.SetLocalRotation(degrees);
  return image;
}

// The text starts empty and is left-aligned in a box placed by its centre, so it begins at
// position.x - box.x / 2: a box 380 wide at x = 280 starts at x = 90.
UI::Label& Text(SceneObject& parent, const std::string& name, float size, UI::Vector2 position, UI::Vector2 box,
                UI::Color color = Palette::Ink) {
  UI::Label& label = UI::Controls::CreateLabel(parent, name, "", size, color);
  label.SetAlignment(UI::HorizontalAlignment::Left, UI::VerticalAlignment::Middle);
  label.SetRaycastTarget(false);
  UI::RectTransform::Of(label.GetSceneObject()).Place(centre, centre, position, box);
  return label;
}

ButtonInterface& Button(SceneObject& parent, const std::string& name, const std::string& text, UI::Color color,
                        UI::Vector2 position, UI::Vector2 size) {
  ButtonInterface& button = DialogTemplates::BuildButton(parent, name, text, color);
  UI::RectTransform::Of(button.GetSceneObject()).Place(centre, centre, position, size);
  return button;
}

// A heart from two discs and a turned square; filled is the "Like" look.
void Heart(SceneObject& parent, const std::string& name, UI::Color color, bool ring) {
  SceneObject& heart = UI::RectTransform::CreateObject(name, &parent).GetSceneObject();
  // The offset of -40 puts the heart left of a button's caption; a caller that uses it elsewhere
  // has to place it again, as the viewer does for its likes icon.
  UI::RectTransform::Of(heart).Place(centre, centre, {-40.0f, 0.0f}, {40.0f, 40.0f});
  const auto disc = ring ? UI::BuiltinSprites::Ring() : UI::BuiltinSprites::Circle();
  Mark(heart, "Left", disc, color, {-7.0f, 5.0f}, {20.0f, 20.0f});
  Mark(heart, "Right", disc, color, {7.0f, 5.0f}, {20.0f, 20.0f});
  // Turned by 45 degrees, the 17-unit square is about 24 units across its corners, so its lower
  // tip reaches y = -16 and its side corners end under the two discs.
  Mark(heart, "Point", ring ? UI::BuiltinSprites::RoundedRect() : UI::BuiltinSprites::White(), color, {0.0f, -4.0f},
       {17.0f, 17.0f}, 45.0f);
}

ButtonInterface& LikeButton(SceneObject& card) {
  ButtonInterface& like = Button(card, "likeButton", "Like", Palette::Paper, {-215.0f, -190.0f}, {190.0f, 64.0f});
  Heart(like.GetSceneObject(), "Heart", heartColor, true);
  // Same place and shape as the outline heart, so showing this one fills the outline and hiding it
  // leaves the outline alone.
  Heart(like.GetSceneObject(), "Liked", heartColor, false);
  // The lookup relies on the name given to Heart just above; the result is used without a null
  // check, so both names must change together.
  SceneObject* liked = like.GetSceneObject().FindChild("Liked");
  liked->SetActive(false);
  InteractableInterface::HighlightInfo look;
  look.objectList =
      std::vector<std::optional<HighlightObj>>{HighlightObj{&UI::RectTransform::Of(*liked), {1.0f, 1.0f, 1.0f}, {}}};
  // The filled heart is the one object of this highlight and starts hidden, so the button shows
  // the plain outline until the highlight is applied.
  like.CustomHighlightDict()[ProjectViewerTab::likeHighlight] = look;
  return like;
}

void Stars(ProjectViewerTab& viewer, SceneObject& card) {
  for (int i = 0; i < 3; ++i) {
    SceneObject& star = UI::RectTransform::CreateObject("Star" + std::to_string(i), &card).GetSceneObject();
    // The three stars sit at x = 160, 216 and 272: a step of 56 for a width of 44 leaves 12
    // between them.
    UI::RectTransform::Of(star).Place(centre, centre, {160.0f + 56.0f * static_cast<float>(i), 40.0f}, {44.0f, 44.0f});
    Mark(star, "Empty", UI::BuiltinSprites::Ring(), starColor, {0.0f, 0.0f}, {44.0f, 44.0f});
    Mark(star, "Earned", UI::BuiltinSprites::Circle(), starColor, {0.0f, 0.0f}, {44.0f, 44.0f})
        .GetSceneObject()
        .SetActive(false);
    // The viewer gets the holder rather than the discs, so code that awards a star has to reach
    // the hidden "Earned" disc through it. The outline stays active beneath.
    viewer.starObjects[static_cast<std::size_t>(i)] = &star;
  }
}

constexpr UI::Vector2 cardSize{150.0f, 200.0f};
constexpr int chunkColumns = 3;
// Three columns of 150 with two gaps of 24 and 40 to spare give 538; two rows of 200 with one gap
// of 20 and 20 to spare give 440. The numbers repeat cardSize, chunkColumns and the grid's
// spacing, so a change to one of those must be made here too.
constexpr UI::Vector2 panelSize{3 * 150.0f + 2 * 24.0f + 40.0f, 2 * 200.0f + 20.0f + 20.0f};

std::string TemplatePath(const std::string& name) { return std::string(UIHandler::UIESSENTIALRESOURCEPATH) + name; }

// The card and row templates the shelf makes its cards from; a kind that
// already has an authored template keeps it.
void RegisterCardTemplates() {
  const std::string chunk = TemplatePath(levelChunkTemplate);
  if (!Platform::Engine::Templates::Exists(chunk)) {
    // The builder captures nothing and works from constants and the root it is given, so it does
    // not depend on anything local to this call.
    Platform::Engine::Templates::Register(chunk, [](SceneObject& root) {
      UI::RectTransform::Of(root).SetSizeDelta(panelSize);
      auto& grid = root.AddComponent<UI::GridLayoutGroup>();
      grid.SetCellSize(cardSize);
      grid.SetSpacing({24.0f, 20.0f});
      // Only the columns are fixed. That a panel holds two rows follows from its height: a third
      // row would need 640 units, and the panel has 440.
      grid.SetConstraint(UI::GridLayoutGroup::Constraint::FixedColumnCount);
      grid.SetConstraintCount(chunkColumns);
      auto& row = root.AddComponent<ChunkInterface>();
      // The cards go directly under the root, because that is the object whose grid arranges them.
      row.elementHolder = &root;
    });
  }
  // Without a live UIManager the card templates are skipped, while the chunk template above is
  // registered either way.
  if (UIManager* manager = UIManager::Instance()) BrowsingTemplates::RegisterCardTemplates(*manager);
}

// An order tab: an underline while its list is shown, dimmed otherwise.
ButtonInterface& OrderButton(SceneObject& canvas, const std::string& name, const std::string& text, float x) {
  ButtonInterface& button = DialogTemplates::BuildButton(canvas, name, text, Palette::AccentDark);
  UI::RectTransform::Of(button.GetSceneObject()).Place({0.5f, 1.0f}, {0.5f, 1.0f}, {x, -170.0f}, {170.0f, 56.0f});
  UI::Image& line = Mark(button.GetSceneObject(), "Underline", UI::BuiltinSprites::White(), Palette::Accent,
                         {0.0f, -24.0f}, {150.0f, 6.0f});
  UI::Image& dim = Mark(button.GetSceneObject(), "Dim", UI::BuiltinSprites::RoundedRect(), {0.0f, 0.0f, 0.0f, 0.25f},
                        {0.0f, 0.0f}, {170.0f, 56.0f});
  // Sliced drawing keeps the rounded corners in shape when the sprite is stretched to the button's
  // 170 x 56.
  dim.SetType(UI::Image::Type::Sliced);
  // Each mark starts hidden and becomes the single object of its own keyword's highlight. A tab
  // with neither highlight applied therefore shows no underline and no dimming.
  for (auto [keyword, image] :
       {std::pair{LevelBrowser::selectedHighlight, &line}, std::pair{LevelBrowser::unselectedHighlight, &dim}}) {
    image->GetSceneObject().SetActive(false);
    InteractableInterface::HighlightInfo look;
    look.objectList = std::vector<std::optional<HighlightObj>>{
        HighlightObj{&UI::RectTransform::Of(image->GetSceneObject()), {1.0f, 1.0f, 1.0f}, {}}};
    button.CustomHighlightDict()[keyword] = look;
  }
  return button;
}

// An arrow button at a screen side: two bars meeting in a point.
ButtonInterface& PageArrow(SceneObject& canvas, const std::string& name, bool next) {
  ButtonInterface& arrow = DialogTemplates::BuildButton(canvas, name, "", Palette::Paper);
  const float side = next ? 1.0f : 0.0f;
  UI::RectTransform::Of(arrow.GetSceneObject())
      .Place({side, 0.5f}, {side, 0.5f}, {next ? -70.0f : 70.0f, -40.0f}, {80.0f, 120.0f});
  // Mirrors the bars' tilt. For "next" the upper bar falls and the lower one rises to the right,
  // so their ends meet near x = 15, y = 0 and the point faces right; a factor of -1 makes them
  // meet on the left.
  const float turn = next ? 1.0f : -1.0f;
  Mark(arrow.GetSceneObject(), "Upper", UI::BuiltinSprites::White(), Palette::AccentDark, {0.0f, 12.0f}, {40.0f, 10.0f},
       -40.0f * turn);
  Mark(arrow.GetSceneObject(), "Lower", UI::BuiltinSprites::White(), Palette::AccentDark, {0.0f, -12.0f},
       {40.0f, 10.0f}, 40.0f * turn);
  return arrow;
}

void Shelf(LevelBrowser& browser, SceneObject& canvas) {
  UI::ScrollRect& scroll = UI::Controls::CreateScrollView(canvas, "selectionShelf");
  SceneObject& node = scroll.GetSceneObject();
  // Clears the background's colour but keeps the Image component. This relies on CreateScrollView
  // having put an Image on the node, as the result is not checked.
  node.GetComponent<UI::Image>()->SetColor({0.0f, 0.0f, 0.0f, 0.0f});
  // The view is 538 + 40 = 578 wide, exactly one panel plus the row's spacing of 40. Moving by one
  // view width therefore moves by one panel; change the spacing and this width together.
  UI::RectTransform::Of(node).Place(centre, centre, {0.0f, -70.0f}, panelSize + UI::Vector2{40.0f, 0.0f});
  scroll.SetHorizontal(true);
  scroll.SetVertical(false);
  UI::RectTransform* content = scroll.Content();
  // Anchored to the left edge and stretched vertically: the size delta's x is then the real width,
  // 538 * 8 = 4304, while its y of 0 means the full height of the parent.
  content->SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
  content->SetPivot({0.0f, 0.5f});
  content->SetSizeDelta({panelSize.x * 8.0f, 0.0f});
  auto& row = content->GetSceneObject().AddComponent<UI::GridLayoutGroup>();
  row.SetCellSize(panelSize);
  row.SetSpacing({40.0f, 0.0f});
  row.SetConstraint(UI::GridLayoutGroup::Constraint::FixedRowCount);
  row.SetConstraintCount(1);
  browser.snapScroll = &node.AddComponent<UI::SnapScrollView>();
  auto& shelf = node.AddComponent<ClickShelf>();
  shelf.shelfCollider = &UI::RectTransform::Of(node);
  // New chunks belong under the scrolled content, where the one-row grid lines them up, and not
  // under the scroll node that serves as the collider.
  shelf.shelfParent = &content->GetSceneObject();
  browser.selectionShelf = &shelf;
}

void DailyPresentation(LevelBrowser& browser, SceneObject& canvas) {
  SceneObject& holder = UI::RectTransform::CreateObject("dailyLevelDisplayHandler", &canvas).GetSceneObject();
  UI::RectTransform::Of(holder).Stretch();
  browser.dailyLevelDisplayHandler = &holder.AddComponent<DailyLevelDisplayHandler>();
  // The holder covers the whole canvas, so it starts inactive; the browser keeps the pointer
  // through which it can be shown.
  holder.SetActive(false);
}

}  // namespace

// Returns a browser whose controls are all made and linked, but fills in no levels. The page
// component lives under pageParent and the controls under canvasRoot, so the raw pointers in the
// browser stay good only while the canvas objects exist.
LevelBrowser& BuildLevelBrowser(SceneObject& pageParent, SceneObject& canvasRoot) {
  RegisterCardTemplates();
  auto& browser = SceneObject::Create("LevelBrowser", &pageParent)->AddComponent<LevelBrowser>();
  MainMenu::MainMenuSceneTemplate::AsTabPage(browser);
  browser.levelChunkPrefab = TemplatePath(levelChunkTemplate);
  SceneObject& canvas = MainMenu::MainMenuSceneTemplate::CanvasPage(canvasRoot, "LevelBrowser", 0, true);
  // Each row pairs a button's name and caption with the browser field that receives it, so a tab
  // cannot be created without being linked.
  const struct {
    const char* name;
    const char* text;
    ButtonInterface* LevelBrowser::*field;
  } orders[] = {{"hotButton", "Hot", &LevelBrowser::hotButton},
                {"topButton", "Top", &LevelBrowser::topButton},
                {"newButton", "New", &LevelBrowser::newButton},
                {"myButton", "Mine", &LevelBrowser::myButton},
                {"recentlyPlayedButton", "Recent", &LevelBrowser::recentlyPlayedButton}};
  // Five tabs 170 wide at a step of 180 stand at x = -540 to 180, the last ending at 265. The
  // search field starts at 420 - 150 = 270, so a sixth tab would run into it.
  float x = -540.0f;
  for (const auto& order : orders) {
    browser.*order.field = &OrderButton(canvas, order.name, order.text, x);
    x += 180.0f;
  }
  UI::Image& background = UI::Controls::CreatePanel(canvas, "searchField", Palette::Paper);
  background.SetSprite(UI::BuiltinSprites::RoundedRect());
  background.SetType(UI::Image::Type::Sliced);
  SceneObject& fieldNode = background.GetSceneObject();
  UI::RectTransform::Of(fieldNode).Place({0.5f, 1.0f}, {0.5f, 1.0f}, {420.0f, -170.0f}, {300.0f, 56.0f});
  auto& search = fieldNode.AddComponent<NativeInputFieldInterface>();
  SceneObject& area = UI::RectTransform::CreateObject("Text Area", &fieldNode).GetSceneObject();
  UI::RectTransform::Of(area).Stretch({16.0f, 8.0f}, {16.0f, 8.0f});
  UI::Label& hint =
      UI::Controls::CreateLabel(area, "Placeholder", "Search levels", Palette::kBodySize, Palette::InkMuted);
  hint.SetStyle(UI::FontStyle::Italic);
  UI::RectTransform::Of(hint.GetSceneObject()).Stretch();
  UI::Label& typed = UI::Controls::CreateLabel(area, "Text", "", Palette::kBodySize, Palette::Ink);
  UI::RectTransform::Of(typed.GetSceneObject()).Stretch();
  search.SetTargetGraphic(&background);
  // Hint and typed text fill the same area; handing them over in separate roles lets the input
  // field tell one from the other.
  search.SetPlaceholder(&hint);
  search.SetTextComponent(&typed);
  browser.searchField = &search;
  Shelf(browser, canvas);
  browser.prevPageButton = &PageArrow(canvas, "prevPageButton", false);
  browser.nextPageButton = &PageArrow(canvas, "nextPageButton", true);
  ButtonInterface& play = DialogTemplates::BuildButton(canvas, "playButton", "Quick play", Palette::Accent);
  UI::RectTransform::Of(play.GetSceneObject()).Place({1.0f, 0.0f}, {1.0f, 0.0f}, {-170.0f, 70.0f}, {260.0f, 72.0f});
  browser.playButton = &play;
  UI::Label& empty =
      UI::Controls::CreateLabel(canvas, "noLevelsIndication", "", Palette::kBodySize, Palette::TextOnDark);
  empty.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
  UI::RectTransform::Of(empty.GetSceneObject()).Place(centre, centre, {0.0f, -40.0f}, {800.0f, 60.0f});
  // Starts hidden and without text, so whoever shows it has to set the message as well.
  empty.GetSceneObject().SetActive(false);
  browser.noLevelsIndication = &empty;
  // Shares its centre with the message above but is left active, so a newly built page shows the
  // circle until something hides it.
  browser.progressCircle =
      &Mark(canvas, "progressCircle", UI::BuiltinSprites::Ring(), Palette::Accent, {0.0f, -40.0f}, {80.0f, 80.0f})
           .GetSceneObject();
  DailyPresentation(browser, canvas);
  return browser;
}

// Builds the card for one level with placeholder content; names, counts and pictures are filled in
// later through the viewer's fields. Positions are offsets from the centre of a 1000 x 500 card,
// so x runs from -500 to 500 and y from -250 to 250.
ProjectViewerTab& BuildLevelViewer(SceneObject& pageParent, SceneObject& canvasRoot) {
  auto& viewer = SceneObject::Create("LevelViewer", &pageParent)->AddComponent<ProjectViewerTab>();
  MainMenu::MainMenuSceneTemplate::AsTabPage(viewer);
  SceneObject& canvas = MainMenu::MainMenuSceneTemplate::CanvasPage(canvasRoot, "LevelViewer", 0, true);
  SceneObject& card = UI::Controls::CreatePanel(canvas, "Card", Palette::Paper).GetSceneObject();
  UI::RectTransform::Of(card).Place(centre, centre, {0.0f, -50.0f}, {1000.0f, 500.0f});

  SceneObject& frame = Mark(card, "PictureFrame", UI::BuiltinSprites::RoundedRect(), Palette::PaperShade,
                            {-250.0f, 25.0f}, {440.0f, 290.0f})
                           .GetSceneObject();
  UI::RawImage& picture = UI::Controls::CreateRawImage(frame, "levelThumbnailImage");
  picture.SetRaycastTarget(false);
  UI::RectTransform::Of(picture.GetSceneObject()).Stretch({10.0f, 10.0f}, {10.0f, 10.0f});
  viewer.levelThumbnailImage = &picture;
  viewer.levelThumbnailAspectRatioFitter = &picture.GetSceneObject().AddComponent<UI::AspectRatioFitter>();
  viewer.levelThumbnailAspectRatioFitter->SetAspectMode(UI::AspectRatioFitter::AspectMode::FitInParent);
  viewer.defaultTumbnailTexture = BrowsingTemplates::HillPicture({0.6f, 0.6f, 0.6f, 1.0f});
  // Shown straight away, so the frame is not empty before a level's own picture is set.
  picture.SetTexture(viewer.defaultTumbnailTexture);

  viewer.projectNameDisplay = &Text(card, "projectNameDisplay", Palette::kTitleSize, {240.0f, 180.0f}, {460.0f, 56.0f});
  viewer.projectNameDisplay->SetStyle(UI::FontStyle::Bold);
  UI::Image& avatar =
      Mark(card, "avatarImage", UI::BuiltinSprites::Circle(), Palette::Accent, {40.0f, 110.0f}, {64.0f, 64.0f});
  viewer.avatarImage = &avatar;
  viewer.creatorText = &Text(card, "creatorText", Palette::kBodySize, {280.0f, 110.0f}, {380.0f, 40.0f});
  // The counts with their icons (a play disc, a heart) and what they count.
  UI::Image& plays =
      Mark(card, "PlaysIcon", UI::BuiltinSprites::Circle(), Palette::Accent, {40.0f, -30.0f}, {32.0f, 32.0f});
  // Two short bars tilted by 35 degrees meet at their right ends and form the play sign on the
  // disc.
  Mark(plays.GetSceneObject(), "Upper", UI::BuiltinSprites::White(), Palette::Paper, {2.0f, 4.0f}, {14.0f, 5.0f},
       -35.0f);
  Mark(plays.GetSceneObject(), "Lower", UI::BuiltinSprites::White(), Palette::Paper, {2.0f, -4.0f}, {14.0f, 5.0f},
       35.0f);
  viewer.nrPlaysText = &Text(card, "nrPlaysText", Palette::kBodySize, {150.0f, -22.0f}, {180.0f, 36.0f});
  Text(card, "PlaysCaption", Palette::kSmallSize, {150.0f, -52.0f}, {180.0f, 26.0f}, Palette::InkMuted)
      .SetText("plays");
  Heart(card, "LikesIcon", heartColor, false);
  // Heart placed the icon for use on a button; here it moves to the card's right half, where its
  // right edge at 320 meets the start of the likes count.
  if (SceneObject* heart = card.FindChild("LikesIcon"))
    UI::RectTransform::Of(*heart).Place(centre, centre, {300.0f, -30.0f}, {40.0f, 40.0f});
  viewer.nrLikesText = &Text(card, "nrLikesText", Palette::kBodySize, {410.0f, -22.0f}, {180.0f, 36.0f});
  Text(card, "LikesCaption", Palette::kSmallSize, {410.0f, -52.0f}, {180.0f, 26.0f}, Palette::InkMuted)
      .SetText("likes");
  Stars(viewer, card);

  UI::Image& old = Mark(card, "oldVersionDisplay", UI::BuiltinSprites::RoundedRect(), Palette::InkMuted,
                        {-290.0f, 205.0f}, {60.0f, 30.0f});
  // Hidden by default, so a level does not look outdated until the viewer turns this on.
  old.GetSceneObject().SetActive(false);
  viewer.oldVersionDisplay = &old.GetSceneObject();
  UI::Image& beaten =
      Mark(card, "Beaten", UI::BuiltinSprites::Circle(), Palette::Success, {-70.0f, 170.0f}, {40.0f, 40.0f});
  viewer.beatenGraphics.push_back(&beaten.GetSceneObject());
  UI::Image& unbeaten =
      Mark(card, "Unbeaten", UI::BuiltinSprites::Ring(), Palette::InkMuted, {-70.0f, 170.0f}, {40.0f, 40.0f});
  // Both marks occupy the same spot and both are still active here. Separate lists allow them to
  // be switched as opposites, which has to happen before the card reads correctly.
  viewer.unbeatenGraphics.push_back(&unbeaten.GetSceneObject());

  viewer.playButton = &Button(card, "playButton", "Play", Palette::Accent, {260.0f, -170.0f}, {300.0f, 96.0f});
  viewer.likeButton = &LikeButton(card);
  // Covers exactly the Like button's rectangle, and neither is hidden here, so the page must
  // choose which of the two to show.
  viewer.unpublishButton =
      &Button(card, "unpublishButton", "Unpublish", Palette::Danger, {-215.0f, -190.0f}, {190.0f, 64.0f});
  viewer.shareButton = &Button(card, "shareButton", "Share", Palette::AccentDark, {-30.0f, -190.0f}, {150.0f, 64.0f});
  // Completes the bottom row without overlap: Report ends at x = -320, Like and Unpublish span
  // -310 to -120, Share -105 to 45, and Play starts at 110.
  viewer.reportButton = &Button(card, "reportButton", "Report", Palette::InkMuted, {-395.0f, -190.0f}, {150.0f, 64.0f});
  // Inside the card's top-left corner, above the picture rather than over it.
  ButtonInterface& close = Button(card, "closeButton", "Back", Palette::InkMuted, {-410.0f, 205.0f}, {150.0f, 56.0f});
  viewer.closeButton = &close;
  return viewer;
}

}  // namespace TambleEngine::GraphicalInterface::BrowsingPageTemplates
