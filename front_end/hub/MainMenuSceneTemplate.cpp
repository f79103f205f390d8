/*
 * Builds the whole main menu in code as two parallel trees: page objects with the logic under one
 * root, canvases with what is seen and pressed under the other. Build finds the interface manager
 * that owns both roots and hands them to BuildPages, which makes the tab bar first because the tab
 * pages become its children. Each builder then draws its canvas, stores pointers to the labels,
 * buttons and images in the page's fields, and sets start texts and hidden states. Small helpers
 * such as Shape, Box, CanvasPage and TabPage keep placing, press handling and page exclusion alike
 * everywhere.
 */
#include "front_end/hub/MainMenuSceneTemplate.h"

#include <cmath>
#include <string>

#include "front_end/browsing/BrowsingPageTemplates.h"
#include "front_end/contests/ContestTemplates.h"
#include "front_end/contests/EventTab.h"
#include "front_end/browsing/StoryPageTemplate.h"
#include "front_end/hub/CharacterPreviewRenderer.h"
#include "platform/render/RenderTexture.h"
#include "front_end/hub/CreateManageTab.h"
#include "front_end/hub/CreditTab.h"
#include "front_end/hub/MailboxTab.h"
#include "front_end/hub/MainMenuSection.h"
#include "front_end/hub/MainMenuTab.h"
#include "front_end/hub/MenuSelectionTab.h"
#include "front_end/hub/ProfilePagesTemplate.h"
#include "front_end/hub/SettingsManager.h"
#include "front_end/hub/SettingsTab.h"
#include "front_end/hub/ShopTemplates.h"
#include "front_end/rewards/RewardTemplates.h"
#include "platform/ui/Animator.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Sprite.h"
#include "platform/engine/World.h"
#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/AnimatorController.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Palette.h"
#include "platform/ui/RectTransform.h"
#include "shell/input/CanvasEventCaller.h"
#include "shell/pages/UIPage.h"
#include "shell/scenes/GraphicalInterfaceManager.h"
#include "widgets/ClickShelf.h"
#include "widgets/DialogTemplates.h"
#include "widgets/OverlayTemplates.h"
#include "widgets/SmallWidgetTemplates.h"

namespace TambleEngine::GraphicalInterface::MainMenu::MainMenuSceneTemplate {
namespace {

using Platform::Engine::SceneObject;
namespace UI = Platform::UI;
using UI::Palette;

// Height of the tab bar at the top of the screen. The mailbox and credits pages also subtract it
// from their top offsets, so a change here moves their titles and lists along with the bar.
constexpr float barHeight = 120.0f;
// Serves as anchor and as pivot in Place: given for both, a position is the offset of the object's
// middle from its parent's middle, with y growing upwards.
constexpr UI::Vector2 centre{0.5f, 0.5f};
constexpr UI::Color Pencil{0.98f, 0.78f, 0.26f, 1.0f};
constexpr UI::Color GridLine{0.55f, 0.70f, 0.88f, 0.55f};

// A plain rectangle through Shape, so it inherits Shape's rules: placed from the parent's centre,
// and never in the way of a press.
UI::Image& Box(SceneObject& parent, const std::string& name, UI::Color color, UI::Vector2 position, UI::Vector2 size,
               float degrees = 0.0f) {
  return Shape(parent, name, UI::BuiltinSprites::White(), color, position, size, degrees);
}

// The tab icons, drawn on a 56-unit square centred on the icon's origin.
void HomeIcon(SceneObject& icon, UI::Color ink) {
  // The roof is a 34-unit square stood on its corner, about 24 units from middle to tip. The walls
  // reach up to y 4 and hide its lower half; there the diamond is still about 20 wide to each side
  // against the walls' 18, which leaves small eaves. Walls and door must come after it, since
  // later children lie over earlier ones.
  Box(icon, "Roof", ink, {0.0f, 8.0f}, {34.0f, 34.0f}, 45.0f);
  Box(icon, "Walls", ink, {0.0f, -10.0f}, {36.0f, 28.0f});
  Box(icon, "Door", Palette::Paper, {0.0f, -16.0f}, {10.0f, 16.0f});
}

void PlayIcon(SceneObject& icon, UI::Color ink) {
  Shape(icon, "Disc", UI::BuiltinSprites::Circle(), ink, {0.0f, 0.0f}, {52.0f, 52.0f});
  // A right-pointing arrow head from two bars.
  Box(icon, "Upper", Palette::Paper, {2.0f, 6.0f}, {24.0f, 8.0f}, -35.0f);
  // Positive degrees turn counter-clockwise. This bar rises to the right while the upper one
  // falls, and both end near x 12, y 0, which makes the point of the arrow.
  Box(icon, "Lower", Palette::Paper, {2.0f, -6.0f}, {24.0f, 8.0f}, 35.0f);
}

void CreateIcon(SceneObject& icon, UI::Color ink) {
  // A pencil leaning to the upper right: the 44-unit body turned by -45 degrees ends near (18, 18)
  // and (-14, -14), so the tip sits on its lower end and the band near the upper one. The line
  // below is what it has drawn.
  Box(icon, "Body", Pencil, {2.0f, 2.0f}, {14.0f, 44.0f}, -45.0f);
  Box(icon, "Band", ink, {12.0f, 12.0f}, {14.0f, 6.0f}, -45.0f);
  Box(icon, "Tip", ink, {-14.0f, -14.0f}, {8.0f, 8.0f}, 45.0f);
  Box(icon, "Line", ink, {6.0f, -22.0f}, {30.0f, 3.0f});
}

void StoryIcon(SceneObject& icon, UI::Color ink) {
  Box(icon, "Left", ink, {-12.0f, 0.0f}, {22.0f, 36.0f}, 6.0f);
  Box(icon, "Right", ink, {12.0f, 0.0f}, {22.0f, 36.0f}, -6.0f);
  // Three text lines per page at y 8, 0 and -8. Each line takes the tilt of its own page, 6 or -6
  // degrees, so that it runs parallel to the page's edges.
  for (int line = 0; line < 3; ++line) {
    const float y = 8.0f - 8.0f * static_cast<float>(line);
    Box(icon, "LeftLine" + std::to_string(line), Palette::Paper, {-12.0f, y}, {14.0f, 2.0f}, 6.0f);
    Box(icon, "RightLine" + std::to_string(line), Palette::Paper, {12.0f, y}, {14.0f, 2.0f}, -6.0f);
  }
}

void CogIcon(SceneObject& icon, UI::Color ink) {
  for (int tooth = 0; tooth < 8; ++tooth) {
    // Eight teeth, 45 degrees apart on a circle of radius 20, each turned by its own angle so that
    // a flat side faces outwards. Tooth 1, for example, lands at about (14.1, 14.1) with a turn of
    // 45 degrees.
    const float angle = static_cast<float>(tooth) * 45.0f;
    const float radians = angle * 3.14159265f / 180.0f;
    Box(icon, "Tooth" + std::to_string(tooth), ink, {20.0f * std::cos(radians), 20.0f * std::sin(radians)},
        {12.0f, 12.0f}, angle);
  }
  // Drawn after the teeth to cover their inner ends: a tooth spans radius 14 to 26 and the wheel
  // reaches 19, so 7 units stay visible. The paper-coloured hub then reads as a hole.
  Shape(icon, "Wheel", UI::BuiltinSprites::Circle(), ink, {0.0f, 0.0f}, {38.0f, 38.0f});
  Shape(icon, "Hub", UI::BuiltinSprites::Circle(), Palette::Paper, {0.0f, 0.0f}, {14.0f, 14.0f});
}

}  // namespace

// The base of nearly every drawn part. The position counts from the parent's centre, so a part
// that must stick to an edge or corner needs a new Place afterwards, as Badge does, or a parent
// pinned there, as the mailbox stamp has.
UI::Image& Shape(SceneObject& parent, const std::string& name, std::shared_ptr<const UI::Sprite> sprite,
                 UI::Color color, UI::Vector2 position, UI::Vector2 size, float degrees) {
  UI::Image& image = UI::Controls::CreateImage(parent, name, std::move(sprite), color);
  // Drawn parts lie on top of buttons. As raycast targets they would catch the press meant for the
  // button below them.
  image.SetRaycastTarget(false);
  UI::RectTransform& rect = UI::RectTransform::Of(image.GetSceneObject());
  rect.Place(centre, centre, position, size);
  rect.SetLocalRotation(degrees);
  return image;
}

// Sets how a page displaces others: it excludes the pages that share its parent but not
// everything. The tab bar is the parent of the tab pages, so it stays up while they replace each
// other. Pages that come from other templates, such as the story browser and the viewers, get the
// same setting through this call.
void AsTabPage(UIObject& page) {
  page.GetMoveUIType().excludeAll = false;
  page.GetMoveUIType().excludeSiblings = true;
}

// Makes the visible half of a page: a canvas with its event caller and its UIPage. Callers here
// such as BuildHome give it the same name as the page object in the other tree and set no pointer
// between the two, so a rename has to change both. Higher sorting orders lie in front: pages use
// 0, the tab bar 10 and the settings panel 20.
SceneObject& CanvasPage(SceneObject& canvasRoot, const std::string& name, int sortingOrder, bool background) {
  SceneObject& object = UI::RectTransform::CreateObject(name, &canvasRoot).GetSceneObject();
  UI::Controls::AddCanvas(object, sortingOrder);
  object.AddComponent<CanvasEventCaller>();
  object.AddComponent<UIPage>();
  if (background) {
    UI::Image& desk = UI::Controls::CreatePanel(object, "Background", Palette::Desk);
    // The desk fills the whole canvas, so as a raycast target it would take presses on every empty
    // spot.
    desk.SetRaycastTarget(false);
    UI::RectTransform::Of(desk.GetSceneObject()).Stretch();
  }
  return object;
}

// A heading in the middle of the canvas, for a page that has nothing else there. Pages with
// content, such as the mailbox and the credits, place their own title under the tab bar instead.
void Title(SceneObject& canvas, const std::string& text) {
  UI::Label& title = UI::Controls::CreateLabel(canvas, "Title", text, Palette::kTitleSize, Palette::TextOnDark);
  title.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
  title.SetStyle(UI::FontStyle::Bold);
  UI::RectTransform::Of(title.GetSceneObject()).Place(centre, centre, {0.0f, 0.0f}, {800.0f, 80.0f});
}

namespace {

// A tab of the page tree under the tab bar: it hides its siblings, never the bar.
template <class Page>
Page& TabPage(SceneObject& pageParent, const std::string& name) {
  // Only the logic half is created here; the picture comes from a separate CanvasPage call under
  // the canvas root. The returned page is what the builder then fills with pointers.
  auto& page = SceneObject::Create(name, &pageParent)->template AddComponent<Page>();
  AsTabPage(page);
  return page;
}

// Holds the registered builder in a function-local static, which is constructed on first use. A
// registration made during static initialisation of another file therefore finds it ready. It
// starts empty, and BuildPages tests for that before calling it.
ProjectPagesBuilderFunction& ProjectPagesBuilder() {
  static ProjectPagesBuilderFunction builder;
  return builder;
}

// The button gets no text of its own because icon and label share its 100-unit height: the icon
// covers y -16 to 40 and the label -46 to -18, so they do not touch. The icon is a plain function
// that draws into an empty 56-unit object, so any of the icon functions here fits.
ButtonInterface& TabButton(SceneObject& bar, const std::string& name, const std::string& text, float x,
                           void (*drawIcon)(SceneObject&, UI::Color)) {
  ButtonInterface& button = DialogTemplates::BuildButton(bar, name, "", Palette::Paper);
  UI::RectTransform::Of(button.GetSceneObject()).Place(centre, centre, {x, 0.0f}, {170.0f, barHeight - 20.0f});
  SceneObject& icon = UI::RectTransform::CreateObject("Icon", &button.GetSceneObject()).GetSceneObject();
  UI::RectTransform::Of(icon).Place(centre, centre, {0.0f, 12.0f}, {56.0f, 56.0f});
  drawIcon(icon, Palette::AccentDark);
  UI::Label& label =
      UI::Controls::CreateLabel(button.GetSceneObject(), "Label", text, Palette::kSmallSize, Palette::Ink);
  label.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
  label.SetStyle(UI::FontStyle::Bold);
  UI::RectTransform::Of(label.GetSceneObject()).Place(centre, centre, {0.0f, -32.0f}, {160.0f, 28.0f});
  return button;
}

// The bar's page object becomes the parent of the tab pages, so it must exist before any of them.
// Its canvas has sorting order 10 to stay in front of the pages, and no background, which would
// cover them.
MenuSelectionTab& BuildTabBar(SceneObject& pageRoot, SceneObject& canvasRoot) {
  auto& tabBar = SceneObject::Create("MenuSelectionTab", &pageRoot)->AddComponent<MenuSelectionTab>();
  tabBar.GetMoveUIType().excludeAll = false;
  SceneObject& canvas = CanvasPage(canvasRoot, "MenuSelectionTab", 10, false);
  UI::Image& bar = UI::Controls::CreatePanel(canvas, "Bar", Palette::Paper);
  // Hangs from the top edge by its own top edge, so it stays there at any window height.
  UI::RectTransform::Of(bar.GetSceneObject())
      .Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {Palette::kReferenceWidth, barHeight});
  // Children are placed from the bar's centre, so y -60 is its lower edge and the 6-unit stripe
  // lies half inside and half below it.
  Box(bar.GetSceneObject(), "Edge", Palette::Accent, {0.0f, -barHeight / 2.0f}, {Palette::kReferenceWidth, 6.0f});
  SceneObject& strip = bar.GetSceneObject();
  // The four tab buttons step by 190 units at a width of 170, which leaves gaps of 20 and keeps
  // the row centred. Their actions hold the tab bar by reference, so the bar's component has to
  // live as long as the buttons do.
  TabButton(strip, "homeTabButton", "Home", -285.0f, HomeIcon).SetOnClick([&tabBar] { tabBar.ToHomeTab(nullptr); });
  TabButton(strip, "playTabButton", "Play", -95.0f, PlayIcon).SetOnClick([&tabBar] { tabBar.ToPlay(nullptr); });
  TabButton(strip, "createTabButton", "Create", 95.0f, CreateIcon).SetOnClick([&tabBar] {
    tabBar.ToCreateTab(nullptr);
  });
  TabButton(strip, "storyModeTabButton", "Story", 285.0f, StoryIcon).SetOnClick([&tabBar] {
    tabBar.ToStoryMode(nullptr);
  });
  // Settings and Back are pinned to the ends of the bar rather than to its centre. They get no
  // action here; the tab bar receives them through its fields.
  ButtonInterface& settings = DialogTemplates::BuildButton(strip, "settingsButton", "", Palette::Paper);
  UI::RectTransform::Of(settings.GetSceneObject()).Place({1.0f, 0.5f}, {1.0f, 0.5f}, {-20.0f, 0.0f}, {88.0f, 88.0f});
  CogIcon(settings.GetSceneObject(), Palette::InkMuted);
  tabBar.settingsButton = &settings;
  ButtonInterface& back = DialogTemplates::BuildButton(strip, "backButton", "Back", Palette::InkMuted);
  UI::RectTransform::Of(back.GetSceneObject()).Place({0.0f, 0.5f}, {0.0f, 0.5f}, {20.0f, 0.0f}, {150.0f, 72.0f});
  tabBar.backButton = &back;
  UI::Label& version =
      UI::Controls::CreateLabel(canvas, "versionNumberText", "", Palette::kSmallSize, Palette::InkMuted);
  // Belongs to the canvas, not to the bar, because it sits in the bottom right corner of the
  // screen. The text is empty at first and is set through the tab bar's field.
  version.SetAlignment(UI::HorizontalAlignment::Right, UI::VerticalAlignment::Bottom);
  UI::RectTransform::Of(version.GetSceneObject()).Place({1.0f, 0.0f}, {1.0f, 0.0f}, {-16.0f, 8.0f}, {300.0f, 32.0f});
  tabBar.versionNumberText = &version;
  return tabBar;
}

// Squared paper on the desk with a drawn level on it: the game's own start.
void HomeBackground(SceneObject& canvas) {
  // Everything below is a child of the sheet, so the drawing shares its tilt of -2 degrees and
  // positions are given as if the paper lay straight.
  SceneObject& sheet = Box(canvas, "Sheet", Palette::Paper, {0.0f, -40.0f}, {1000.0f, 520.0f}, -2.0f).GetSceneObject();
  // Lines every 40 units divide the 1000 by 520 sheet into 25 by 13 squares. Both loops start at 1
  // and stop one short, so only inner lines are drawn: columns run from x -460 to 460 and rows
  // from y -220 to 220. A new sheet size needs new loop bounds.
  for (int column = 1; column < 25; ++column) {
    Box(sheet, "Column" + std::to_string(column), GridLine, {-500.0f + 40.0f * static_cast<float>(column), 0.0f},
        {2.0f, 520.0f});
  }
  for (int row = 1; row < 13; ++row) {
    Box(sheet, "Row" + std::to_string(row), GridLine, {0.0f, -260.0f + 40.0f * static_cast<float>(row)},
        {1000.0f, 2.0f});
  }
  // Pencil platforms, a hill and a flag, as a player would draw them.
  Box(sheet, "Ground", Palette::Ink, {-250.0f, -200.0f}, {420.0f, 10.0f});
  Box(sheet, "Ledge", Palette::Ink, {210.0f, -120.0f}, {300.0f, 10.0f}, 4.0f);
  Box(sheet, "Step", Palette::Ink, {-60.0f, -20.0f}, {180.0f, 10.0f}, -3.0f);
  Shape(sheet, "Hill", UI::BuiltinSprites::Circle(), Palette::Success, {-330.0f, -190.0f}, {160.0f, 80.0f});
  // The pole's foot at y -115 reaches into the tilted ledge, whose middle lies near y -112 at this
  // x, so the flag seems planted on it. The cloth's left edge is at x 330, the middle of the pole.
  Box(sheet, "Pole", Palette::Ink, {330.0f, -60.0f}, {6.0f, 110.0f});
  Box(sheet, "Flag", Palette::Danger, {355.0f, -25.0f}, {50.0f, 32.0f});
  Shape(sheet, "Sun", UI::BuiltinSprites::Circle(), Pencil, {380.0f, 170.0f}, {90.0f, 90.0f});
}

// One of the large buttons along the bottom edge. At 260 units wide and 300 apart, the three that
// BuildHome places leave gaps of 40.
ButtonInterface& HomeButton(SceneObject& canvas, const std::string& name, const std::string& text, UI::Color color,
                            float x) {
  ButtonInterface& button = DialogTemplates::BuildButton(canvas, name, text, color);
  UI::RectTransform::Of(button.GetSceneObject()).Place({0.5f, 0.0f}, {0.5f, 0.0f}, {x, 40.0f}, {260.0f, 96.0f});
  return button;
}

// A dot on a button's corner, shown by its attention state or a custom highlight.
SceneObject& Badge(ButtonInterface& button, const std::string& name, UI::Color color) {
  UI::Image& dot =
      Shape(button.GetSceneObject(), name, UI::BuiltinSprites::Circle(), color, {0.0f, 0.0f}, {26.0f, 26.0f});
  // Shape has placed the dot at the button's centre; this moves its middle to 8 units inside the
  // top right corner. With a radius of 13 it sticks out by 5 units on both sides.
  UI::RectTransform::Of(dot.GetSceneObject()).Place({1.0f, 1.0f}, centre, {-8.0f, -8.0f}, {26.0f, 26.0f});
  Shape(dot.GetSceneObject(), "Shine", UI::BuiltinSprites::Circle(), Palette::Paper, {-4.0f, 4.0f}, {8.0f, 8.0f});
  // Hidden from the start: the button's highlight state brings it up.
  dot.GetSceneObject().SetActive(false);
  return dot.GetSceneObject();
}

// Ties a dot to a keyword in the button's custom highlights, so that the button can show it when
// that keyword is raised. The keyword must be the constant the home page uses, such as
// MainMenuTab::mailboxUnread. Registering the same keyword again replaces the earlier entry,
// though the earlier dot object stays in the tree.
void CustomBadge(ButtonInterface& button, const char* keyword, UI::Color color) {
  SceneObject& dot = Badge(button, keyword, color);
  InteractableInterface::HighlightInfo look;
  look.objectList = std::vector<std::optional<InteractableInterface::HighlightInfo::HighlightObj>>{
      InteractableInterface::HighlightInfo::HighlightObj{&UI::RectTransform::Of(dot), {1.0f, 1.0f, 1.0f}, {}}};
  button.CustomHighlightDict()[keyword] = look;
}

// Ties a dot to the button's general attention state instead of a keyword. The assignment replaces
// the whole highlight list, so other highlights of the button must be added after this call.
void AttentionBadge(ButtonInterface& button) {
  button.HighlightArray() = std::vector<Platform::Engine::Handle<UI::RectTransform>>{
      &UI::RectTransform::Of(Badge(button, "New", Palette::Danger))};
}

// A round paper button on the right edge with its drawn icon.
ButtonInterface& SideButton(SceneObject& canvas, const std::string& name, const std::string& text, float y,
                            void (*drawIcon)(SceneObject&, UI::Color)) {
  // Icon and label stand side by side: the icon covers x -80 to -24 and the label continues from
  // -24 to 84 within the 176-unit button. The y counts from the middle of the right edge;
  // BuildHome steps it by 94, which leaves 10 units between buttons of height 84.
  ButtonInterface& button = DialogTemplates::BuildButton(canvas, name, "", Palette::Paper);
  UI::RectTransform::Of(button.GetSceneObject()).Place({1.0f, 0.5f}, {1.0f, 0.5f}, {-20.0f, y}, {176.0f, 84.0f});
  SceneObject& icon = UI::RectTransform::CreateObject("Icon", &button.GetSceneObject()).GetSceneObject();
  UI::RectTransform::Of(icon).Place(centre, centre, {-52.0f, 0.0f}, {56.0f, 56.0f});
  drawIcon(icon, Palette::AccentDark);
  UI::Label& label =
      UI::Controls::CreateLabel(button.GetSceneObject(), "Label", text, Palette::kSmallSize, Palette::Ink);
  label.SetAlignment(UI::HorizontalAlignment::Left, UI::VerticalAlignment::Middle);
  label.SetStyle(UI::FontStyle::Bold);
  UI::RectTransform::Of(label.GetSceneObject()).Place(centre, centre, {30.0f, 0.0f}, {108.0f, 40.0f});
  return button;
}

void ShopIcon(SceneObject& icon, UI::Color ink) {
  Box(icon, "Basket", ink, {0.0f, -8.0f}, {40.0f, 26.0f});
  // The ring's lower part disappears into the basket, which has the same ink, so only an arch
  // remains as the handle. The coin comes last to lie over both.
  Shape(icon, "Handle", UI::BuiltinSprites::Ring(), ink, {0.0f, 8.0f}, {30.0f, 30.0f});
  Shape(icon, "Coin", UI::BuiltinSprites::Circle(), Pencil, {12.0f, -8.0f}, {14.0f, 14.0f});
}

void TrophyIcon(SceneObject& icon, UI::Color ink) {
  Shape(icon, "Cup", UI::BuiltinSprites::Circle(), Pencil, {0.0f, 8.0f}, {36.0f, 36.0f});
  Box(icon, "Stem", ink, {0.0f, -12.0f}, {8.0f, 14.0f});
  Box(icon, "Foot", ink, {0.0f, -22.0f}, {28.0f, 8.0f});
}

void MailIcon(SceneObject& icon, UI::Color ink) {
  Box(icon, "Envelope", ink, {0.0f, 0.0f}, {46.0f, 32.0f});
  // The two strips slope towards each other and cross just below the envelope's middle, which
  // gives the V of a closed flap.
  Box(icon, "FlapLeft", Palette::Paper, {-8.0f, 6.0f}, {26.0f, 3.0f}, -30.0f);
  Box(icon, "FlapRight", Palette::Paper, {8.0f, 6.0f}, {26.0f, 3.0f}, 30.0f);
}

void ProfileIcon(SceneObject& icon, UI::Color ink) {
  Shape(icon, "Head", UI::BuiltinSprites::Circle(), ink, {0.0f, 10.0f}, {22.0f, 22.0f});
  Shape(icon, "Body", UI::BuiltinSprites::Circle(), ink, {0.0f, -14.0f}, {40.0f, 26.0f});
}

void FlagIcon(SceneObject& icon, UI::Color ink) {
  Box(icon, "Pole", ink, {-12.0f, 0.0f}, {4.0f, 46.0f});
  Box(icon, "Cloth", Palette::Danger, {4.0f, 10.0f}, {30.0f, 20.0f});
}

// The presentations of the daily strip: idle, then a short highlight or the finished state.
std::shared_ptr<UI::Animator> DailyStripAnimator() {
  // A new controller and animator for each call, so one strip's state never leaks into another.
  auto controller = std::make_shared<UI::AnimatorController>();
  // The index starts at -1, which no transition matches, so the strip rests in Idle until the
  // handler sets it.
  controller->parameters.push_back(
      {DailyLevelDisplayHandler::animationIndexKey, UI::AnimatorParameterType::Int, -1.0f});
  controller->states.push_back({"Idle", {"Idle", 0.0f, false, {}}});
  controller->states.push_back({"Highlight", {"Highlight", 0.6f, false, {}}});
  controller->states.push_back({"Finished", {"Finished", 0.0f, false, {}}});
  const auto when = [](float index) {
    return std::vector<UI::AnimatorCondition>{
        {DailyLevelDisplayHandler::animationIndexKey, UI::AnimatorCondition::Mode::Equals, index}};
  };
  // Index 1 leads from Idle to Highlight, and index 2 leads to Finished from either of them, so a
  // day already done can skip the highlight. No transition leaves Finished or returns to Idle.
  controller->transitions.push_back({"Idle", "Highlight", when(1.0f), {}});
  controller->transitions.push_back({"Idle", "Finished", when(2.0f), {}});
  controller->transitions.push_back({"Highlight", "Finished", when(2.0f), {}});
  controller->defaultState = "Idle";
  return std::make_shared<UI::Animator>(controller);
}

// The day's strip: a paper band with three card spots and the reward's spot.
DailyLevelDisplayHandler& DailyStrip(SceneObject& canvas) {
  UI::Image& band =
      UI::Controls::CreateImage(canvas, "dailyLevelDisplay", UI::BuiltinSprites::RoundedRect(), Palette::Paper);
  band.SetType(UI::Image::Type::Sliced);
  SceneObject& strip = band.GetSceneObject();
  UI::RectTransform::Of(strip).Place(centre, centre, {-40.0f, 40.0f}, {760.0f, 250.0f});
  UI::Label& title = UI::Controls::CreateLabel(strip, "Title", "Daily Levels", Palette::kBodySize, Palette::Ink);
  title.SetStyle(UI::FontStyle::Bold);
  title.SetAlignment(UI::HorizontalAlignment::Left, UI::VerticalAlignment::Middle);
  UI::RectTransform::Of(title.GetSceneObject()).Place({0.0f, 1.0f}, {0.0f, 1.0f}, {24.0f, -8.0f}, {400.0f, 36.0f});
  auto& display = strip.AddComponent<DailyLevelDisplayHandler>();
  display.animationHandle = DailyStripAnimator();
  // Relies on CanvasPage having put the event caller on this canvas, so the strip has to be built
  // on such a canvas.
  display.canvasEventCaller = canvas.GetComponent<CanvasEventCaller>();
  // The spots go into the list from left to right, at x -270, -100 and 70. They are 150 wide with
  // gaps of 20, while the reward spot at 270 stands 50 units off to set it apart. The offset of
  // -16 keeps their tops at y 79, just under the title, which ends at 81.
  for (int i = 0; i < 3; ++i) {
    UI::Image& spot = Box(strip, "Spot" + std::to_string(i), Palette::PaperShade,
                          {-270.0f + 170.0f * static_cast<float>(i), -16.0f}, {150.0f, 190.0f});
    display.dailyLevelPositionList.push_back(&UI::RectTransform::Of(spot.GetSceneObject()));
  }
  UI::Image& reward = Box(strip, "RewardSpot", Palette::PaperShade, {270.0f, -16.0f}, {150.0f, 190.0f});
  Shape(reward.GetSceneObject(), "Gift", UI::BuiltinSprites::RoundedRect(), Palette::Success, {0.0f, 0.0f},
        {70.0f, 56.0f});
  Box(reward.GetSceneObject(), "Ribbon", Pencil, {0.0f, 0.0f}, {12.0f, 56.0f});
  display.rewardPosition = &UI::RectTransform::Of(reward.GetSceneObject());
  return display;
}

// The player's corner: the avatar in its frame, the border over it, the rank and its bar.
void PlayerCorner(MainMenuTab& home, SceneObject& canvas) {
  SceneObject& corner =
      Box(canvas, "PlayerCorner", Palette::Paper, {-480.0f, 170.0f}, {300.0f, 140.0f}).GetSceneObject();
  // Frame, picture and border are stacked in order of creation: the 104-unit picture leaves an
  // 8-unit rim of the 120-unit frame, and the 128-unit ring lies over the edge of both.
  Shape(corner, "AvatarFrame", UI::BuiltinSprites::Circle(), Palette::Accent, {-80.0f, 0.0f}, {120.0f, 120.0f});
  home.avatarImage = &Shape(corner, "avatarImage", UI::BuiltinSprites::Circle(), Palette::PaperShade, {-80.0f, 0.0f},
                            {104.0f, 104.0f});
  // A drawn face stands for the avatar until the equipped one's picture is set.
  Shape(home.avatarImage->GetSceneObject(), "EyeLeft", UI::BuiltinSprites::Circle(), Palette::Ink, {-16.0f, 10.0f},
        {12.0f, 12.0f});
  Shape(home.avatarImage->GetSceneObject(), "EyeRight", UI::BuiltinSprites::Circle(), Palette::Ink, {16.0f, 10.0f},
        {12.0f, 12.0f});
  Box(home.avatarImage->GetSceneObject(), "Smile", Palette::Ink, {0.0f, -18.0f}, {30.0f, 5.0f});
  home.avatarBorderImage = &Shape(corner, "avatarBorderImage", UI::BuiltinSprites::Ring(), Palette::AccentDark,
                                  {-80.0f, 0.0f}, {128.0f, 128.0f});
  UI::Label& rankTitle = UI::Controls::CreateLabel(corner, "RankTitle", "Rank", Palette::kSmallSize, Palette::InkMuted);
  UI::RectTransform::Of(rankTitle.GetSceneObject()).Place(centre, centre, {60.0f, 34.0f}, {140.0f, 28.0f});
  UI::Label& rank = UI::Controls::CreateLabel(corner, "currentLevel", "1", Palette::kTitleSize, Palette::Ink);
  rank.SetStyle(UI::FontStyle::Bold);
  UI::RectTransform::Of(rank.GetSceneObject()).Place(centre, centre, {60.0f, 0.0f}, {140.0f, 44.0f});
  home.currentLevel = &rank;
  Box(corner, "ProgressTrack", Palette::PaperShade, {60.0f, -40.0f}, {140.0f, 18.0f});
  // Lies exactly over the track and is filled by amount rather than resized, so at 0 only the
  // track shows and at 0.5 half of the 140 units would be covered.
  UI::Image& fill = Box(corner, "progressBarImage", Palette::Success, {60.0f, -40.0f}, {140.0f, 18.0f});
  fill.SetType(UI::Image::Type::Filled);
  fill.SetFillAmount(0.0f);
  home.progressBarImage = &fill;
}

// The order of creation is also the order of drawing: background, player corner and buttons first,
// then the dimming shade, then the daily strip, so the shade darkens everything but the strip. A
// new home button belongs before the shade if it is to be dimmed too.
void BuildHome(MenuSelectionTab& tabBar, SceneObject& canvasRoot) {
  auto& home = TabPage<MainMenuTab>(tabBar.GetSceneObject(), "MainMenuTab");
  SceneObject& canvas = CanvasPage(canvasRoot, "MainMenuTab", 0, true);
  HomeBackground(canvas);
  PlayerCorner(home, canvas);
  home.playButton = &HomeButton(canvas, "playButton", "Play", Palette::Accent, -300.0f);
  CustomBadge(*home.playButton, MainMenuTab::dailyLevelIndication, Pencil);
  home.createButton = &HomeButton(canvas, "createButton", "Create", Palette::Success, 0.0f);
  home.storyModeButton = &HomeButton(canvas, "storyModeButton", "Story", Palette::AccentDark, 300.0f);
  home.shopButton = &SideButton(canvas, "shopButton", "Shop", 190.0f, ShopIcon);
  AttentionBadge(*home.shopButton);
  home.achievementTabButton = &SideButton(canvas, "achievementTabButton", "Goals", 96.0f, TrophyIcon);
  AttentionBadge(*home.achievementTabButton);
  home.mailboxButton = &SideButton(canvas, "mailboxButton", "Mail", 2.0f, MailIcon);
  CustomBadge(*home.mailboxButton, MainMenuTab::mailboxUnread, Palette::Danger);
  home.playerProfileButton = &SideButton(canvas, "playerProfileButton", "Profile", -92.0f, ProfileIcon);
  home.eventButton = &SideButton(canvas, "eventButton", "Contest", -186.0f, FlagIcon);
  home.playHubButton = &SideButton(canvas, "playHubButton", "Levels", -280.0f, PlayIcon);
  UI::RawImage& contestIcon =
      UI::Controls::CreateRawImage(home.eventButton->GetSceneObject(), "eventIndicationInterface");
  // The picture overlaps the corner of the contest button, so it must let presses through. It
  // stays hidden until the home page has something to show in it.
  contestIcon.SetRaycastTarget(false);
  UI::RectTransform::Of(contestIcon.GetSceneObject()).Place({0.0f, 1.0f}, centre, {6.0f, -6.0f}, {44.0f, 44.0f});
  contestIcon.GetSceneObject().SetActive(false);
  home.eventIndicationInterface = &contestIcon;
  ButtonInterface& feedback = DialogTemplates::BuildButton(canvas, "feedbackButton", "Feedback", Palette::InkMuted);
  UI::RectTransform::Of(feedback.GetSceneObject()).Place({0.0f, 0.0f}, {0.0f, 0.0f}, {24.0f, 150.0f}, {200.0f, 56.0f});
  home.feedbackButton = &feedback;
  // Behind the strip while it is presented: dims the page to point at the
  // strip, but lets presses through, since only playing the introduction's
  // levels takes it away and a new player must still reach the home's
  // buttons. Its shade is in its picture: it is made visible by a colour of alpha 1.
  auto shade = std::make_shared<Platform::Render::Texture2D>(1, 1);
  // The pixel holds half the desk's brightness at an alpha of 0.55. The white image colour leaves
  // it unchanged, so showing the shade at full strength does not make it opaque.
  shade->SetPixel(0, 0, {Palette::Desk.r * 0.5f, Palette::Desk.g * 0.5f, Palette::Desk.b * 0.5f, 0.55f});
  shade->Apply(false, false);
  UI::Image& blocker = UI::Controls::CreateImage(canvas, "dailyLevelBackgroundBlocker",
                                                 UI::Sprite::Create("Shade", shade), UI::Color::White());
  UI::RectTransform::Of(blocker.GetSceneObject()).Stretch();
  blocker.SetRaycastTarget(false);
  blocker.GetSceneObject().SetActive(false);
  home.dailyLevelBackgroundBlocker = &blocker;
  home.dailyLevelDisplayHandler = &DailyStrip(canvas);
  // Strip and shade both start hidden; the home page decides through its pointers when to present
  // them.
  home.dailyLevelDisplayHandler->GetSceneObject().SetActive(false);
  // Said when the day's reward card is pressed after the day's levels are all beaten.
  home.dailyLevelCompletedIndication = &OverlayTemplates::BuildHintPoke(
      canvas, "dailyLevelCompletedIndication", "All done for today! New daily levels come tomorrow.");
}

// A page whose canvas holds only the desk and its title. Nothing is wired into the page, so it
// suits page types that need no pointers from this template.
template <class Page>
void TitledTab(MenuSelectionTab& tabBar, SceneObject& canvasRoot, const std::string& name, const std::string& title) {
  TabPage<Page>(tabBar.GetSceneObject(), name);
  Title(CanvasPage(canvasRoot, name, 0, true), title);
}

// Position counts from the middle of the card's bottom edge, so y is positive. PanelLabel counts
// from the top edge instead, with negative y.
ButtonInterface& PanelButton(SceneObject& card, const std::string& name, const std::string& text, UI::Color color,
                             UI::Vector2 position) {
  ButtonInterface& button = DialogTemplates::BuildButton(card, name, text, color);
  UI::RectTransform::Of(button.GetSceneObject()).Place({0.5f, 0.0f}, {0.5f, 0.0f}, position, {230.0f, 64.0f});
  return button;
}

UI::Label& PanelLabel(SceneObject& card, const std::string& name, float size, UI::Vector2 position) {
  UI::Label& label = UI::Controls::CreateLabel(card, name, "", size, Palette::Ink);
  label.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
  UI::RectTransform::Of(label.GetSceneObject()).Place({0.5f, 1.0f}, {0.5f, 1.0f}, position, {560.0f, 60.0f});
  return label;
}

// The panel: a card over a dimmed screen with the four switches, the
// player's id and the panel's buttons.
void BuildSettings(SceneObject& parent) {
  // The manager hangs under the page root beside the tab bar, not under it, so the panel is no
  // sibling of the tab pages and does not take part in their mutual exclusion. Its canvas at order
  // 20 lies in front of the bar at 10.
  auto& manager = SceneObject::Create("SettingsManager", &parent)->AddComponent<SettingsManager>();
  SceneObject& panel = UI::Controls::CreateCanvas("SettingsTab", 20, &manager.GetSceneObject()).GetSceneObject();
  panel.AddComponent<CanvasEventCaller>();
  auto& tab = panel.AddComponent<SettingsTab>();
  UI::Image& shade = UI::Controls::CreatePanel(panel, "Shade", Palette::Shade);
  UI::RectTransform::Of(shade.GetSceneObject()).Stretch();
  SceneObject& card = UI::Controls::CreatePanel(panel, "Card", Palette::Paper).GetSceneObject();
  UI::RectTransform::Of(card).Place(centre, centre, {0.0f, 0.0f}, {620.0f, 640.0f});
  SceneObject& cog = UI::RectTransform::CreateObject("Cog", &card).GetSceneObject();
  UI::RectTransform::Of(cog).Place({0.0f, 1.0f}, {0.0f, 1.0f}, {20.0f, -16.0f}, {56.0f, 56.0f});
  CogIcon(cog, Palette::InkMuted);
  UI::Label& title = PanelLabel(card, "Title", Palette::kTitleSize, {0.0f, -16.0f});
  title.SetText("Settings");
  title.SetStyle(UI::FontStyle::Bold);
  // Each row pairs the toggle's name and caption with the SettingsTab field that receives it, so a
  // new switch needs one row here and a member of type ToggleInterface pointer. It also pushes the
  // rows down, and the labels below have fixed positions.
  const struct {
    const char* name;
    const char* text;
    ToggleInterface* SettingsTab::*field;
  } switches[] = {{"musicToggle", "Music", &SettingsTab::musicToggle},
                  {"sfxToggle", "Sound effects", &SettingsTab::sfxToggle},
                  {"pushNotificationToggle", "Notifications", &SettingsTab::pushNotificationToggle},
                  {"lineRendererToggle", "Light and shadow lines", &SettingsTab::lineRendererToggle}};
  float y = -100.0f;
  // The rows start at y -100, -166, -232 and -298. The last one, 56 high, ends at -354, which is
  // 10 units above the user id label.
  for (const auto& entry : switches) {
    ToggleInterface& toggle = SmallWidgetTemplates::BuildToggle(card, entry.name, entry.text);
    UI::RectTransform::Of(toggle.GetSceneObject()).Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, y}, {460.0f, 56.0f});
    tab.*entry.field = &toggle;
    y -= 66.0f;
  }
  tab.userIDText = &PanelLabel(card, "userIDText", Palette::kSmallSize, {0.0f, -364.0f});
  tab.statusText = &PanelLabel(card, "statusText", Palette::kSmallSize, {0.0f, -404.0f});
  tab.feedbackButton = &PanelButton(card, "feedbackButton", "Feedback", Palette::Success, {-125.0f, 104.0f});
  tab.creditsButton = &PanelButton(card, "creditsButton", "Credits", Palette::AccentDark, {125.0f, 104.0f});
  tab.deleteAccountButton =
      &PanelButton(card, "deleteAccountButton", "Delete account", Palette::Danger, {-125.0f, 24.0f});
  tab.quitButton = &PanelButton(card, "quitButton", "Close", Palette::Accent, {125.0f, 24.0f});
  tab.resetUserButton = &PanelButton(card, "resetUserButton", "Reset", Palette::Danger, {0.0f, 184.0f});
  tab.facebookLink = &PanelButton(card, "facebookLink", "Facebook", Palette::InkMuted, {0.0f, 184.0f});
  // Handed over last, when all the tab's fields are filled, so the manager never holds a
  // half-wired panel.
  manager.settingsTab = &tab;
}

void BuildCredits(MenuSelectionTab& tabBar, SceneObject& canvasRoot) {
  auto& credits = TabPage<CreditTab>(tabBar.GetSceneObject(), "CreditTab");
  SceneObject& canvas = CanvasPage(canvasRoot, "CreditTab", 0, true);
  UI::Label& title = UI::Controls::CreateLabel(canvas, "Title", "Credits", Palette::kTitleSize, Palette::TextOnDark);
  title.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
  // Starts 20 units below the tab bar, which would otherwise cover it because its canvas lies in
  // front.
  UI::RectTransform::Of(title.GetSceneObject())
      .Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -barHeight - 20.0f}, {800.0f, 60.0f});
  SceneObject& shelfObject = UI::Controls::CreatePanel(canvas, "creditShelf", Palette::Paper).GetSceneObject();
  UI::RectTransform::Of(shelfObject).Place(centre, centre, {0.0f, -60.0f}, {900.0f, 420.0f});
  SceneObject& items = UI::RectTransform::CreateObject("Items", &shelfObject).GetSceneObject();
  UI::RectTransform::Of(items).Stretch({20.0f, 20.0f}, {20.0f, 20.0f});
  auto& grid = items.AddComponent<UI::GridLayoutGroup>();
  // The cell takes the full inner width, 900 minus 20 on each side, so the grid becomes a single
  // column. Five rows need 360 of the 380 units of inner height.
  grid.SetCellSize({860.0f, 64.0f});
  grid.SetSpacing({0.0f, 10.0f});
  auto& shelf = shelfObject.AddComponent<ClickShelf>();
  // The outer panel is the area that reacts to input, while the items go into the inset child,
  // where the grid lays them out. The mailbox list is wired the same way.
  shelf.shelfCollider = &UI::RectTransform::Of(shelfObject);
  shelf.shelfParent = &items;
  credits.creditShelf = &shelf;
  ButtonInterface& close = DialogTemplates::BuildButton(canvas, "closeButton", "Close", Palette::Accent);
  UI::RectTransform::Of(close.GetSceneObject()).Place({0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 30.0f}, {220.0f, 72.0f});
  credits.closeButton = &close;
}

// A text of the message view, plain: titles, names and bodies come from other players.
UI::Label& ViewLabel(SceneObject& parent, const std::string& name, float size, UI::Color color, UI::Vector2 position,
                     UI::Vector2 extent) {
  UI::Label& label = UI::Controls::CreateLabel(parent, name, "", size, color);
  // With rich text off, markup typed into a message appears as plain characters and cannot change
  // size, colour or layout.
  label.SetRichText(false);
  label.SetWordWrap(true);
  label.SetAlignment(UI::HorizontalAlignment::Left, UI::VerticalAlignment::Top);
  UI::RectTransform::Of(label.GetSceneObject()).Place({0.0f, 1.0f}, {0.0f, 1.0f}, position, extent);
  return label;
}

// The list on the left, the open letter on the right, on the desk.
void BuildMailbox(MenuSelectionTab& tabBar, SceneObject& canvasRoot) {
  // The page gets its shelf, indications, letter and buttons as pointers and switches them by
  // itself. The list and the letter differ in one respect: items are made at run time inside the
  // shelf, while the letter is a single view that is refilled for each message.
  auto& mailbox = TabPage<MailboxTab>(tabBar.GetSceneObject(), "MailboxTab");
  SceneObject& canvas = CanvasPage(canvasRoot, "MailboxTab", 0, true);
  UI::Label& title = UI::Controls::CreateLabel(canvas, "Title", "Mailbox", Palette::kTitleSize, Palette::TextOnDark);
  title.SetStyle(UI::FontStyle::Bold);
  title.SetAlignment(UI::HorizontalAlignment::Left, UI::VerticalAlignment::Middle);
  UI::RectTransform::Of(title.GetSceneObject())
      .Place({0.0f, 1.0f}, {0.0f, 1.0f}, {40.0f, -barHeight - 10.0f}, {400.0f, 52.0f});

  // The list and the letter fill the desk below the title row, at any window height.
  const auto belowTitle = [](SceneObject& object, float anchorX, float left, float right) {
    // Both anchors share one x but span the full height, so the width is fixed by the offsets and
    // the height follows the window. On a canvas 800 units high, 16 at the bottom and 192 at the
    // top leave 592. The list becomes 420 wide from the left edge, the letter 740 wide from the
    // right edge.
    UI::RectTransform& rect = UI::RectTransform::Of(object);
    rect.SetAnchors({anchorX, 0.0f}, {anchorX, 1.0f});
    rect.SetOffsetMin({left, 16.0f});
    rect.SetOffsetMax({right, -barHeight - 72.0f});
  };
  SceneObject& shelfObject = UI::Controls::CreatePanel(canvas, "messageShelf", Palette::PaperShade).GetSceneObject();
  belowTitle(shelfObject, 0.0f, 40.0f, 460.0f);
  SceneObject& items = UI::RectTransform::CreateObject("Items", &shelfObject).GetSceneObject();
  UI::RectTransform::Of(items).Stretch({20.0f, 20.0f}, {20.0f, 20.0f});
  auto& grid = items.AddComponent<UI::GridLayoutGroup>();
  // The list is 420 wide with 20 inset on each side, so a 380-unit cell fills the row and the
  // messages form one column.
  grid.SetCellSize({380.0f, 96.0f});
  grid.SetSpacing({0.0f, 12.0f});
  auto& shelf = shelfObject.AddComponent<ClickShelf>();
  shelf.shelfCollider = &UI::RectTransform::Of(shelfObject);
  shelf.shelfParent = &items;
  mailbox.messageShelf = &shelf;

  UI::Label& noMail = UI::Controls::CreateLabel(canvas, "noMailIndication",
                                                "No mail yet: the makers write when there "
                                                "is news or a gift.",
                                                Palette::kBodySize, Palette::TextOnDark);
  noMail.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
  noMail.SetWordWrap(true);
  UI::RectTransform::Of(noMail.GetSceneObject()).Place(centre, centre, {240.0f, -70.0f}, {560.0f, 120.0f});
  // This text and the loading text both start hidden, so the page shows neither until it knows
  // whether it is waiting or has no mail.
  noMail.GetSceneObject().SetActive(false);
  mailbox.noMailIndication = &noMail.GetSceneObject();

  UI::Label& loading = UI::Controls::CreateLabel(canvas, "loadingIndication", "Fetching mail...", Palette::kBodySize,
                                                 Palette::TextOnDark);
  loading.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
  UI::RectTransform::Of(loading.GetSceneObject()).Place({0.0f, 0.5f}, {0.0f, 0.5f}, {40.0f, -70.0f}, {420.0f, 60.0f});
  loading.GetSceneObject().SetActive(false);
  mailbox.loadingIndication = &loading.GetSceneObject();

  // The letter: paper with a stamp, the texts and the reward tiles.
  UI::Image& letter = UI::Controls::CreatePanel(canvas, "messageGraphic", Palette::Paper);
  SceneObject& view = letter.GetSceneObject();
  belowTitle(view, 1.0f, -780.0f, -40.0f);
  auto& root = view.AddComponent<BaseInterface>();
  // The stamp sits inside the letter's top-right corner, whatever the letter's height.
  SceneObject& corner = UI::RectTransform::CreateObject("StampCorner", &view).GetSceneObject();
  // Shape places parts from the parent's centre, and the letter's centre moves with its height.
  // This small object is pinned to the corner, so its own centre stays put and the stamp with it.
  UI::RectTransform::Of(corner).Place({1.0f, 1.0f}, {1.0f, 1.0f}, {-90.0f, -70.0f}, {10.0f, 10.0f});
  Box(corner, "Stamp", Palette::Accent, {20.0f, 4.0f}, {70.0f, 84.0f}, 4.0f);
  Shape(corner, "StampMark", UI::BuiltinSprites::Ring(), Palette::AccentDark, {-10.0f, -16.0f}, {90.0f, 90.0f});
  // A reference to the page's own member: filling it here fills the page's view, whereas a copy
  // would be lost at the end of the function.
  MailboxTab::MessageGraphic& graphic = mailbox.messageGraphic;
  graphic.rootInterface = &root;
  graphic.titleText =
      &ViewLabel(view, "titleText", Palette::kTitleSize, Palette::Ink, {28.0f, -24.0f}, {560.0f, 56.0f});
  // Long titles shrink, down to the small size, to fit their box. The box ends at x 588, just
  // before the ring of the stamp, which begins at 590 on the 740-unit letter.
  graphic.titleText->SetAutoSize(true, Palette::kSmallSize, Palette::kTitleSize);
  graphic.authorNameText =
      &ViewLabel(view, "authorNameText", Palette::kSmallSize, Palette::InkMuted, {28.0f, -82.0f}, {400.0f, 30.0f});
  graphic.dateText =
      &ViewLabel(view, "dateText", Palette::kSmallSize, Palette::InkMuted, {28.0f, -110.0f}, {400.0f, 30.0f});
  graphic.bodyText = &ViewLabel(view, "bodyText", Palette::kBodySize, Palette::Ink, {28.0f, -150.0f}, {680.0f, 130.0f});
  graphic.bodyText->SetAutoSize(true, Palette::kSmallSize * 0.7f, Palette::kBodySize);
  // Three tiles at x 28, 200 and 372, each 160 wide; the last ends at 532, just short of the claim
  // button at 536. A fourth tile would run under the buttons. They start hidden and are kept in
  // order from left to right.
  for (int i = 0; i < 3; ++i) {
    RewardInterface& tile = RewardTemplates::BuildRewardTile(view);
    UI::RectTransform::Of(tile.GetSceneObject())
        .Place({0.0f, 0.0f}, {0.0f, 0.0f}, {28.0f + 172.0f * static_cast<float>(i), 24.0f}, {160.0f, 200.0f});
    tile.GetSceneObject().SetActive(false);
    graphic.claimableRewardShowers.push_back(&tile);
  }
  ButtonInterface& claim = DialogTemplates::BuildButton(view, "claimButton", "Claim", Palette::Success);
  UI::RectTransform::Of(claim.GetSceneObject()).Place({1.0f, 0.0f}, {1.0f, 0.0f}, {-24.0f, 100.0f}, {180.0f, 72.0f});
  graphic.claimButton = &claim;
  ButtonInterface& remove = DialogTemplates::BuildButton(view, "deleteMessageButton", "Delete", Palette::Danger);
  UI::RectTransform::Of(remove.GetSceneObject()).Place({1.0f, 0.0f}, {1.0f, 0.0f}, {-24.0f, 20.0f}, {180.0f, 64.0f});
  mailbox.deleteMessageButton = &remove;
  // The letter stays hidden until a message is chosen. Claim and Delete are its children and
  // vanish with it, so neither can be pressed without an open message. Close belongs to the canvas
  // and stays in reach.
  view.SetActive(false);

  ButtonInterface& close = DialogTemplates::BuildButton(canvas, "closeButton", "Close", Palette::Accent);
  UI::RectTransform::Of(close.GetSceneObject())
      .Place({1.0f, 1.0f}, {1.0f, 1.0f}, {-40.0f, -barHeight - 8.0f}, {180.0f, 56.0f});
  mailbox.closeButton = &close;
}

// Both story pages are built by StoryPageTemplate; this function adds what only the menu knows:
// the page exclusion, the way into the editor, the avatar preview and the step from a map node to
// the viewer.
void BuildStory(MenuSelectionTab& tabBar, SceneObject& canvasRoot) {
  SceneObject& canvas = CanvasPage(canvasRoot, "StoryModeLevelBrowser", 0, true);
  StoryModeLevelBrowser& story = StoryPageTemplate::Build(tabBar.GetSceneObject(), canvasRoot, canvas);
  AsTabPage(story);
  story.enterEditorWithNewProject = [] { CreateManageTab::EnterEditorWithNewProject(1); };
  // The avatar on the map is the avatar preview's picture, walking and jumping with it.
  using Preview = CharacterPreviewRenderer;
  // The preview is shown and hidden on the browser's request, so it need not render while the map
  // is out of sight.
  story.showAvatarPreview = [](bool shown) {
    if (shown) {
      Preview::Show(Preview::Genre::Platformer, true);
    } else {
      Preview::Hide();
    }
  };
  // Without a chapter display the avatar hooks are left out and the rest of the page still works.
  // The character is taken by reference so that the assignments reach the map's own avatar.
  if (StoryModeChapterDisplay* map = story.chapterDisplayer.Get()) {
    auto& avatar = map->Character();
    // The former texture function is copied into the capture before the assignment replaces it;
    // calling the member from inside would call this same function without end. The rendered
    // preview wins, the former source fills in while there is none, and null results when neither
    // exists.
    avatar.previewTexture = [fallback = avatar.previewTexture]() -> std::shared_ptr<Platform::Render::Texture> {
      if (auto rendered = Preview::GetRenderTexture()) return rendered;
      return fallback ? fallback() : nullptr;
    };
    // Only walking uses the direction: a jump or the idle pose ignores faceRight. Any pose other
    // than Walk and Jump falls through to idle.
    avatar.setPose = [](StoryModeChapterDisplay::CharacterHandler::Pose pose, bool faceRight) {
      using Pose = StoryModeChapterDisplay::CharacterHandler::Pose;
      if (pose == Pose::Walk) {
        Preview::PlayWalkAnim(faceRight ? Preview::Direction::Right : Preview::Direction::Left);
      } else if (pose == Pose::Jump) {
        Preview::PlayJump();
      } else {
        Preview::PlayIdleAnim();
      }
    };
  }
  StoryModeLevelViewer& viewer = StoryPageTemplate::BuildStoryViewer(
      tabBar.GetSceneObject(), CanvasPage(canvasRoot, "StoryModeLevelViewer", 0, true));
  AsTabPage(viewer);
  // The callback keeps a handle instead of a bare pointer, so that a press after the viewer is
  // gone is dropped by the test in the callback rather than reaching a dead object.
  const Platform::Engine::Handle<StoryModeLevelViewer> shown(&viewer);
  story.openViewer = [shown](const StoryModeLevelBrowser::Levels& levels, StoryModeLevelInterface& node) {
    if (!shown) return;
    // Story levels show no report button.
    shown->Set(levels, false);
    // Comes after Set, so the viewer already has its levels when it opens. The pressed node's
    // rectangle goes along as the transition's data.
    shown->GoTo(true, nullptr,
                std::make_shared<UIElement::UXData>(&Platform::UI::RectTransform::Of(node.GetSceneObject())));
  };
  AsTabPage(StoryPageTemplate::BuildDailyViewer(tabBar.GetSceneObject(),
                                                CanvasPage(canvasRoot, "DailyLevelViewer", 0, true)));
}

}  // namespace

// Order matters at two points: the tab bar comes before all pages that are attached to it, and the
// home page before the shop, which is looked up by the name given in BuildHome. If that name
// changes in one place only, the lookup finds nothing and the menu is built without a shop.
void BuildPages(SceneObject& pageRoot, SceneObject& canvasRoot) {
  MenuSelectionTab& tabBar = BuildTabBar(pageRoot, canvasRoot);
  BuildHome(tabBar, canvasRoot);
  // The shop is a child page of the home page, which opens it.
  if (SceneObject* home = tabBar.GetSceneObject().FindChild("MainMenuTab"))
    ShopTemplates::BuildShopPage(*home, canvasRoot);
  BrowsingPageTemplates::BuildLevelBrowser(tabBar.GetSceneObject(), canvasRoot);
  BrowsingPageTemplates::BuildLevelViewer(tabBar.GetSceneObject(), canvasRoot);
  TitledTab<CreateManageTab>(tabBar, canvasRoot, "CreateManageTab", "Create");
  BuildStory(tabBar, canvasRoot);
  // The registered pages are added only if a builder was set; otherwise the menu is built without
  // them.
  if (ProjectPagesBuilder()) ProjectPagesBuilder()(tabBar, canvasRoot);
  Events::ContestTemplates::BuildEventTab(tabBar.GetSceneObject(), canvasRoot);
  Events::ContestTemplates::BuildProjectSelection(tabBar.GetSceneObject(), canvasRoot);
  Events::ContestTemplates::BuildEventLevelBrowser(tabBar.GetSceneObject(), canvasRoot);
  Events::ContestTemplates::BuildEventLevelViewer(tabBar.GetSceneObject(), canvasRoot);
  BuildCredits(tabBar, canvasRoot);
  ProfilePagesTemplate::BuildPages(tabBar, canvasRoot);
  BuildMailbox(tabBar, canvasRoot);
  BuildSettings(pageRoot);
}

// Must run before Build, which reads the builder once while the pages are made; a later call
// affects only the next build. An empty function removes the current one.
void SetProjectPagesBuilder(ProjectPagesBuilderFunction builder) { ProjectPagesBuilder() = std::move(builder); }

// The entry point for the scene. The interface manager and its two roots must already exist when
// this runs, since they are looked up here and not created.
void Build(SceneObject& sectionObject) {
  sectionObject.AddComponent<MainMenuSection>();
  // The scene's own event system: the dialogs' text fields take their focus from its presses.
  Platform::UI::Controls::CreateEventSystem(&sectionObject);
  // The scene being built holds the newest manager; the scene left may still hold its own.
  const auto managers = Platform::Engine::World::FindComponents<GraphicalInterfaceManager>(true);
  GraphicalInterfaceManager* manager = managers.empty() ? nullptr : managers.back();
  // Without a manager or either root there is nowhere to attach pages, so the function stops
  // quietly. The section component and the event system made above remain on the object.
  if (!manager || !manager->rootUIObjects.Get() || !manager->rootUIPages.Get()) return;
  BuildPages(*manager->rootUIObjects.Get(), *manager->rootUIPages.Get());
}

}  // namespace TambleEngine::GraphicalInterface::MainMenu::MainMenuSceneTemplate
