#include "front_end/hub/MainMenuSceneTemplate.h"

#include <cmath>
#include <string>

#include "front_end/browsing/BrowsingPageTemplates.h"
#include "front_end/browsing/StoryPageTemplate.h"
#include "front_end/hub/CharacterPreviewRenderer.h"
#include "platform/render/RenderTexture.h"
#include "front_end/hub/CreateManageTab.h"
#include "front_end/hub/CreditTab.h"
#include "front_end/hub/MainMenuSection.h"
#include "front_end/hub/MainMenuTab.h"
#include "front_end/hub/MenuSelectionTab.h"
#include "front_end/hub/SettingsManager.h"
#include "front_end/hub/SettingsTab.h"
#include "front_end/hub/ShopTemplates.h"
#include "front_end/hub/StandInPages.h"
#include "platform/engine/World.h"
#include "platform/ui/BuiltinSprites.h"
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
#include "widgets/SmallWidgetTemplates.h"

namespace TambleEngine::GraphicalInterface::MainMenu::MainMenuSceneTemplate {
namespace {

using Platform::Engine::SceneObject;
namespace UI = Platform::UI;
using UI::Palette;

constexpr float barHeight = 120.0f;
constexpr UI::Vector2 centre{0.5f, 0.5f};
constexpr UI::Color Pencil{0.98f, 0.78f, 0.26f, 1.0f};
constexpr UI::Color GridLine{0.55f, 0.70f, 0.88f, 0.55f};

// A shape of the icon set: a sprite placed, sized and turned, never hit.
UI::Image& Shape(SceneObject& parent, const std::string& name, std::shared_ptr<const UI::Sprite> sprite,
                 UI::Color color, UI::Vector2 position, UI::Vector2 size, float degrees = 0.0f) {
  UI::Image& image = UI::Controls::CreateImage(parent, name, std::move(sprite), color);
  image.SetRaycastTarget(false);
  UI::RectTransform& rect = UI::RectTransform::Of(image.GetSceneObject());
  rect.Place(centre, centre, position, size);
  rect.SetLocalRotation(degrees);
  return image;
}

UI::Image& Box(SceneObject& parent, const std::string& name, UI::Color color, UI::Vector2 position, UI::Vector2 size,
               float degrees = 0.0f) {
  return Shape(parent, name, UI::BuiltinSprites::White(), color, position, size, degrees);
}

// The tab icons, drawn on a 56-unit square centred on the icon's origin.
void HomeIcon(SceneObject& icon, UI::Color ink) {
  Box(icon, "Roof", ink, {0.0f, 8.0f}, {34.0f, 34.0f}, 45.0f);
  Box(icon, "Walls", ink, {0.0f, -10.0f}, {36.0f, 28.0f});
  Box(icon, "Door", Palette::Paper, {0.0f, -16.0f}, {10.0f, 16.0f});
}

void PlayIcon(SceneObject& icon, UI::Color ink) {
  Shape(icon, "Disc", UI::BuiltinSprites::Circle(), ink, {0.0f, 0.0f}, {52.0f, 52.0f});
  // A right-pointing arrow head from two bars.
  Box(icon, "Upper", Palette::Paper, {2.0f, 6.0f}, {24.0f, 8.0f}, -35.0f);
  Box(icon, "Lower", Palette::Paper, {2.0f, -6.0f}, {24.0f, 8.0f}, 35.0f);
}

void CreateIcon(SceneObject& icon, UI::Color ink) {
  Box(icon, "Body", Pencil, {2.0f, 2.0f}, {14.0f, 44.0f}, -45.0f);
  Box(icon, "Band", ink, {12.0f, 12.0f}, {14.0f, 6.0f}, -45.0f);
  Box(icon, "Tip", ink, {-14.0f, -14.0f}, {8.0f, 8.0f}, 45.0f);
  Box(icon, "Line", ink, {6.0f, -22.0f}, {30.0f, 3.0f});
}

void StoryIcon(SceneObject& icon, UI::Color ink) {
  Box(icon, "Left", ink, {-12.0f, 0.0f}, {22.0f, 36.0f}, 6.0f);
  Box(icon, "Right", ink, {12.0f, 0.0f}, {22.0f, 36.0f}, -6.0f);
  for (int line = 0; line < 3; ++line) {
    const float y = 8.0f - 8.0f * static_cast<float>(line);
    Box(icon, "LeftLine" + std::to_string(line), Palette::Paper, {-12.0f, y}, {14.0f, 2.0f}, 6.0f);
    Box(icon, "RightLine" + std::to_string(line), Palette::Paper, {12.0f, y}, {14.0f, 2.0f}, -6.0f);
  }
}

void CogIcon(SceneObject& icon, UI::Color ink) {
  for (int tooth = 0; tooth < 8; ++tooth) {
    const float angle = static_cast<float>(tooth) * 45.0f;
    const float radians = angle * 3.14159265f / 180.0f;
    Box(icon, "Tooth" + std::to_string(tooth), ink, {20.0f * std::cos(radians), 20.0f * std::sin(radians)},
        {12.0f, 12.0f}, angle);
  }
  Shape(icon, "Wheel", UI::BuiltinSprites::Circle(), ink, {0.0f, 0.0f}, {38.0f, 38.0f});
  Shape(icon, "Hub", UI::BuiltinSprites::Circle(), Palette::Paper, {0.0f, 0.0f}, {14.0f, 14.0f});
}

// A full-screen canvas page; gives its content root.
}  // namespace

void AsTabPage(UIObject& page) {
  page.GetMoveUIType().excludeAll = false;
  page.GetMoveUIType().excludeSiblings = true;
}

SceneObject& CanvasPage(SceneObject& canvasRoot, const std::string& name, int sortingOrder, bool background) {
  SceneObject& object = UI::RectTransform::CreateObject(name, &canvasRoot).GetSceneObject();
  UI::Controls::AddCanvas(object, sortingOrder);
  object.AddComponent<CanvasEventCaller>();
  object.AddComponent<UIPage>();
  if (background) {
    UI::Image& desk = UI::Controls::CreatePanel(object, "Background", Palette::Desk);
    desk.SetRaycastTarget(false);
    UI::RectTransform::Of(desk.GetSceneObject()).Stretch();
  }
  return object;
}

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
  auto& page = SceneObject::Create(name, &pageParent)->template AddComponent<Page>();
  AsTabPage(page);
  return page;
}

ProjectPagesBuilderFunction& ProjectPagesBuilder() {
  static ProjectPagesBuilderFunction builder;
  return builder;
}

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

MenuSelectionTab& BuildTabBar(SceneObject& pageRoot, SceneObject& canvasRoot) {
  auto& tabBar = SceneObject::Create("MenuSelectionTab", &pageRoot)->AddComponent<MenuSelectionTab>();
  tabBar.GetMoveUIType().excludeAll = false;
  SceneObject& canvas = CanvasPage(canvasRoot, "MenuSelectionTab", 10, false);
  UI::Image& bar = UI::Controls::CreatePanel(canvas, "Bar", Palette::Paper);
  UI::RectTransform::Of(bar.GetSceneObject())
      .Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {Palette::kReferenceWidth, barHeight});
  Box(bar.GetSceneObject(), "Edge", Palette::Accent, {0.0f, -barHeight / 2.0f}, {Palette::kReferenceWidth, 6.0f});
  SceneObject& strip = bar.GetSceneObject();
  TabButton(strip, "homeTabButton", "Home", -285.0f, HomeIcon).SetOnClick([&tabBar] { tabBar.ToHomeTab(nullptr); });
  TabButton(strip, "playTabButton", "Play", -95.0f, PlayIcon).SetOnClick([&tabBar] { tabBar.ToPlay(nullptr); });
  TabButton(strip, "createTabButton", "Create", 95.0f, CreateIcon).SetOnClick([&tabBar] {
    tabBar.ToCreateTab(nullptr);
  });
  TabButton(strip, "storyModeTabButton", "Story", 285.0f, StoryIcon).SetOnClick([&tabBar] {
    tabBar.ToStoryMode(nullptr);
  });
  ButtonInterface& settings = DialogTemplates::BuildButton(strip, "settingsButton", "", Palette::Paper);
  UI::RectTransform::Of(settings.GetSceneObject()).Place({1.0f, 0.5f}, {1.0f, 0.5f}, {-20.0f, 0.0f}, {88.0f, 88.0f});
  CogIcon(settings.GetSceneObject(), Palette::InkMuted);
  tabBar.settingsButton = &settings;
  ButtonInterface& back = DialogTemplates::BuildButton(strip, "backButton", "Back", Palette::InkMuted);
  UI::RectTransform::Of(back.GetSceneObject()).Place({0.0f, 0.5f}, {0.0f, 0.5f}, {20.0f, 0.0f}, {150.0f, 72.0f});
  tabBar.backButton = &back;
  UI::Label& version =
      UI::Controls::CreateLabel(canvas, "versionNumberText", "", Palette::kSmallSize, Palette::InkMuted);
  version.SetAlignment(UI::HorizontalAlignment::Right, UI::VerticalAlignment::Bottom);
  UI::RectTransform::Of(version.GetSceneObject()).Place({1.0f, 0.0f}, {1.0f, 0.0f}, {-16.0f, 8.0f}, {300.0f, 32.0f});
  tabBar.versionNumberText = &version;
  return tabBar;
}

// Squared paper on the desk with a drawn level on it: the game's own start.
void HomeBackground(SceneObject& canvas) {
  SceneObject& sheet = Box(canvas, "Sheet", Palette::Paper, {0.0f, -40.0f}, {1000.0f, 520.0f}, -2.0f).GetSceneObject();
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
  Box(sheet, "Pole", Palette::Ink, {330.0f, -60.0f}, {6.0f, 110.0f});
  Box(sheet, "Flag", Palette::Danger, {355.0f, -25.0f}, {50.0f, 32.0f});
  Shape(sheet, "Sun", UI::BuiltinSprites::Circle(), Pencil, {380.0f, 170.0f}, {90.0f, 90.0f});
}

ButtonInterface& HomeButton(SceneObject& canvas, const std::string& name, const std::string& text, UI::Color color,
                            float x) {
  ButtonInterface& button = DialogTemplates::BuildButton(canvas, name, text, color);
  UI::RectTransform::Of(button.GetSceneObject()).Place({0.5f, 0.0f}, {0.5f, 0.0f}, {x, 40.0f}, {260.0f, 96.0f});
  return button;
}

void BuildHome(MenuSelectionTab& tabBar, SceneObject& canvasRoot) {
  auto& home = TabPage<MainMenuTab>(tabBar.GetSceneObject(), "MainMenuTab");
  SceneObject& canvas = CanvasPage(canvasRoot, "MainMenuTab", 0, true);
  HomeBackground(canvas);
  home.playButton = &HomeButton(canvas, "playButton", "Play", Palette::Accent, -300.0f);
  home.createButton = &HomeButton(canvas, "createButton", "Create", Palette::Success, 0.0f);
  home.storyModeButton = &HomeButton(canvas, "storyModeButton", "Story", Palette::AccentDark, 300.0f);
}

template <class Page>
void TitledTab(MenuSelectionTab& tabBar, SceneObject& canvasRoot, const std::string& name, const std::string& title) {
  TabPage<Page>(tabBar.GetSceneObject(), name);
  Title(CanvasPage(canvasRoot, name, 0, true), title);
}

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
  const struct {
    const char* name;
    const char* text;
    ToggleInterface* SettingsTab::*field;
  } switches[] = {{"musicToggle", "Music", &SettingsTab::musicToggle},
                  {"sfxToggle", "Sound effects", &SettingsTab::sfxToggle},
                  {"pushNotificationToggle", "Notifications", &SettingsTab::pushNotificationToggle},
                  {"lineRendererToggle", "Light and shadow lines", &SettingsTab::lineRendererToggle}};
  float y = -100.0f;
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
  manager.settingsTab = &tab;
}

void BuildCredits(MenuSelectionTab& tabBar, SceneObject& canvasRoot) {
  auto& credits = TabPage<CreditTab>(tabBar.GetSceneObject(), "CreditTab");
  SceneObject& canvas = CanvasPage(canvasRoot, "CreditTab", 0, true);
  UI::Label& title = UI::Controls::CreateLabel(canvas, "Title", "Credits", Palette::kTitleSize, Palette::TextOnDark);
  title.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
  UI::RectTransform::Of(title.GetSceneObject())
      .Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -barHeight - 20.0f}, {800.0f, 60.0f});
  SceneObject& shelfObject = UI::Controls::CreatePanel(canvas, "creditShelf", Palette::Paper).GetSceneObject();
  UI::RectTransform::Of(shelfObject).Place(centre, centre, {0.0f, -60.0f}, {900.0f, 420.0f});
  SceneObject& items = UI::RectTransform::CreateObject("Items", &shelfObject).GetSceneObject();
  UI::RectTransform::Of(items).Stretch({20.0f, 20.0f}, {20.0f, 20.0f});
  auto& grid = items.AddComponent<UI::GridLayoutGroup>();
  grid.SetCellSize({860.0f, 64.0f});
  grid.SetSpacing({0.0f, 10.0f});
  auto& shelf = shelfObject.AddComponent<ClickShelf>();
  shelf.shelfCollider = &UI::RectTransform::Of(shelfObject);
  shelf.shelfParent = &items;
  credits.creditShelf = &shelf;
  ButtonInterface& close = DialogTemplates::BuildButton(canvas, "closeButton", "Close", Palette::Accent);
  UI::RectTransform::Of(close.GetSceneObject()).Place({0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 30.0f}, {220.0f, 72.0f});
  credits.closeButton = &close;
}

void BuildStory(MenuSelectionTab& tabBar, SceneObject& canvasRoot) {
  SceneObject& canvas = CanvasPage(canvasRoot, "StoryModeLevelBrowser", 0, true);
  StoryModeLevelBrowser& story = StoryPageTemplate::Build(tabBar.GetSceneObject(), canvasRoot, canvas);
  AsTabPage(story);
  story.enterEditorWithNewProject = [] { CreateManageTab::EnterEditorWithNewProject(1); };
  // The avatar on the map is the avatar preview's picture, walking and jumping with it.
  using Preview = CharacterPreviewRenderer;
  story.showAvatarPreview = [](bool shown) {
    if (shown) {
      Preview::Show(Preview::Genre::Platformer, true);
    } else {
      Preview::Hide();
    }
  };
  if (StoryModeChapterDisplay* map = story.chapterDisplayer.Get()) {
    auto& avatar = map->Character();
    avatar.previewTexture = [fallback = avatar.previewTexture]() -> std::shared_ptr<Platform::Render::Texture> {
      if (auto rendered = Preview::GetRenderTexture()) return rendered;
      return fallback ? fallback() : nullptr;
    };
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
  const Platform::Engine::Handle<StoryModeLevelViewer> shown(&viewer);
  story.openViewer = [shown](const StoryModeLevelBrowser::Levels& levels, StoryModeLevelInterface& node) {
    if (!shown) return;
    // Story levels show no report button.
    shown->Set(levels, false);
    shown->GoTo(true, nullptr,
                std::make_shared<UIElement::UXData>(&Platform::UI::RectTransform::Of(node.GetSceneObject())));
  };
  AsTabPage(StoryPageTemplate::BuildDailyViewer(tabBar.GetSceneObject(),
                                                CanvasPage(canvasRoot, "DailyLevelViewer", 0, true)));
}

}  // namespace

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
  if (ProjectPagesBuilder()) ProjectPagesBuilder()(tabBar, canvasRoot);
  BuildCredits(tabBar, canvasRoot);
  BuildSettings(pageRoot);
}

void SetProjectPagesBuilder(ProjectPagesBuilderFunction builder) { ProjectPagesBuilder() = std::move(builder); }

void Build(SceneObject& sectionObject) {
  sectionObject.AddComponent<MainMenuSection>();
  // The scene being built holds the newest manager; the scene left may still hold its own.
  const auto managers = Platform::Engine::World::FindComponents<GraphicalInterfaceManager>(true);
  GraphicalInterfaceManager* manager = managers.empty() ? nullptr : managers.back();
  if (!manager || !manager->rootUIObjects.Get() || !manager->rootUIPages.Get()) return;
  BuildPages(*manager->rootUIObjects.Get(), *manager->rootUIPages.Get());
}

}  // namespace TambleEngine::GraphicalInterface::MainMenu::MainMenuSceneTemplate
