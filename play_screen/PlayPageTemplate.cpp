/*
 * Builds the play page's object tree in code: a PlayManager object under one root and a canvas of
 * the same name under the other. AddToScene picks the interface manager to build under, one AddTo
 * overload unpacks its two roots, and the other creates the page and fills the canvas with the
 * in-game controls, goal button, count-down, finish screens and pause menu, in that order. The
 * anonymous helpers create the widgets and place them by anchor, pivot, position and size.
 * Callbacks are not attached here; the builders set names, looks, layout and the handles that the
 * count-down and pause menu keep.
 */
#include "play_screen/PlayPageTemplate.h"

#include <string>

#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/Controls.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Palette.h"
#include "platform/ui/RectTransform.h"
#include "play_screen/FinishScreenTemplates.h"
#include "play_screen/HealthManager.h"
#include "play_screen/SignalProjectManager.h"
#include "play_screen/PlayManager.h"
#include "play_screen/PlayPauseMenu.h"
#include "shell/input/CanvasEventCaller.h"
#include "shell/pages/UIPage.h"
#include "shell/scenes/GraphicalInterfaceManager.h"
#include "shell/widget_bases/BaseInterface.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "shell/widget_bases/ButtonInterfaceClickEffect.h"
#include "widgets/CountDownObject.h"
#include "widgets/DialogTemplates.h"
#include "widgets/SmallWidgetTemplates.h"
#include "widgets/ToggleInterface.h"

namespace TambleEngine::GraphicalInterface {
namespace {

using Platform::Engine::SceneObject;
namespace UI = Platform::UI;

// The middle, as an anchor or as a pivot, on a scale where {0, 0} is the bottom left and {1, 1}
// the top right.
constexpr UI::Vector2 centre{0.5f, 0.5f};
// The arrow offsets depend on this width: the left arrow spans 40 to 190 and the right one starts
// at 210, which leaves the gap of 20.
constexpr UI::Vector2 inputButtonSize{150.0f, 150.0f};
// The offsets at the top right step by 112, this width plus a gap of 16: 24, 136, 248. Changing
// the size means changing them too.
constexpr UI::Vector2 smallButtonSize{96.0f, 96.0f};
// The release bounce grows a button by 0.7 of this (0.105 of its size, 8
// units on each side), so two neighbours bouncing together stay apart.
constexpr float inputButtonClickForce = 0.15f;
// The fourth component is the alpha, so the level shows through the plates and buttons.
constexpr UI::Color translucentInk{0.17f, 0.18f, 0.26f, 0.55f};

// The anchor doubles as the pivot, so the position runs from a point of the parent to the same
// point of the holder: with {1, 1} and {-24, -24} the holder's top right corner lies 24 units in
// from both edges.
SceneObject& Holder(SceneObject& parent, const std::string& name, UI::Vector2 anchor, UI::Vector2 position,
                    UI::Vector2 size) {
  UI::RectTransform& rect = UI::RectTransform::CreateObject(name, &parent);
  rect.Place(anchor, anchor, position, size);
  return rect.GetSceneObject();
}

// A round control: a translucent ink disc with a paper symbol, the press area the disc.
ButtonInterface& RoundButton(SceneObject& parent, const std::string& name, const std::string& symbol,
                             UI::Vector2 anchor, UI::Vector2 position, UI::Vector2 size, UI::Color color) {
  ButtonInterface& button = DialogTemplates::BuildButton(parent, name, symbol, color);
  // Anchor and pivot are the same here too. Passing centre with a zero position fills a holder of
  // equal size; passing a corner hangs the button by that corner.
  UI::RectTransform::Of(button.GetSceneObject()).Place(anchor, anchor, position, size);
  return button;
}

// A held play control, placed by its corner from the screen's corner: it
// shrinks and bounces about its centre, and only so far that it never
// reaches over its neighbour 20 units away, even when both bounce at once.
void InputButton(SceneObject& parent, const std::string& name, const std::string& symbol, UI::Vector2 corner,
                 UI::Vector2 offset, UI::Color color) {
  ButtonInterface& button = DialogTemplates::BuildButton(parent, name, symbol, color);
  // Points from the corner towards the screen's middle on each axis: +1 from the left or bottom
  // edge, -1 from the right or top.
  const UI::Vector2 inwards{corner.x > 0.5f ? -1.0f : 1.0f, corner.y > 0.5f ? -1.0f : 1.0f};
  // Turns the corner offset into the position of the centre by adding half the size inwards. The
  // left arrow's 40 becomes 40 + 75 = 115, and the jump button's -40 becomes -40 - 75 = -115.
  const UI::Vector2 position{offset.x + inwards.x * inputButtonSize.x * 0.5f,
                             offset.y + inwards.y * inputButtonSize.y * 0.5f};
  // The anchor stays in the screen's corner while the pivot is the button's centre, so the
  // position must be the converted one and not the plain offset.
  UI::RectTransform::Of(button.GetSceneObject()).Place(corner, centre, position, inputButtonSize);
  button.ClickEffectObject().clickEffectForce = inputButtonClickForce;
}

// Left-aligned display text whose position is measured from the middle of the parent's left edge
// to the middle of its own, so callers lay out a row by x alone.
UI::Label& Text(SceneObject& parent, const std::string& name, const std::string& text, float size, UI::Color color,
                UI::Vector2 position, UI::Vector2 box) {
  UI::Label& label = UI::Controls::CreateLabel(parent, name, text, size, color);
  label.SetAlignment(UI::HorizontalAlignment::Left, UI::VerticalAlignment::Middle);
  label.SetStyle(UI::FontStyle::Bold);
  // Display text must not take the presses meant for the controls.
  label.SetRaycastTarget(false);
  label.GetRectTransform().Place({0.0f, 0.5f}, {0.0f, 0.5f}, position, box);
  return label;
}

// A counter plate: a round badge with a letter and the numbers beside it.
SceneObject& Counter(SceneObject& parent, const std::string& name, const std::string& badge, UI::Color color, float y) {
  UI::Image& plate = UI::Controls::CreatePanel(parent, name, translucentInk);
  plate.SetRaycastTarget(false);
  // Hung by its top left corner, so a more negative y moves the plate down.
  plate.GetRectTransform().Place({0.0f, 1.0f}, {0.0f, 1.0f}, {24.0f, y}, {220.0f, 64.0f});
  UI::Image& dot = UI::Controls::CreateImage(plate.GetSceneObject(), "Badge", UI::BuiltinSprites::Circle(), color);
  dot.SetRaycastTarget(false);
  // The badge spans 10 to 54 across the plate, and the callers start their numbers at 66 to clear
  // it.
  dot.GetRectTransform().Place({0.0f, 0.5f}, {0.0f, 0.5f}, {10.0f, 0.0f}, {44.0f, 44.0f});
  UI::Label& letter =
      UI::Controls::CreateLabel(dot.GetSceneObject(), "Letter", badge, UI::Palette::kBodySize, UI::Palette::TextOnDark);
  letter.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
  letter.SetRaycastTarget(false);
  letter.GetRectTransform().Stretch();
  return plate.GetSceneObject();
}

// The controls share one stretched holder, so their corner anchors refer to the corners of the
// whole root and the group can be switched as one object.
void BuildInGameUI(SceneObject& root) {
  UI::RectTransform& holderRect = UI::RectTransform::CreateObject("InGameUI", &root);
  holderRect.Stretch();
  SceneObject& holder = holderRect.GetSceneObject();
  InputButton(holder, "Button_ArrowLeft", "\u25C0", {0.0f, 0.0f}, {40.0f, 40.0f}, translucentInk);
  InputButton(holder, "Button_ArrowRight", "\u25B6", {0.0f, 0.0f}, {210.0f, 40.0f}, translucentInk);
  InputButton(holder, "Button_Jump", "\u25B2", {1.0f, 0.0f}, {-40.0f, 40.0f}, UI::Palette::Accent);
  // Top right, from the corner inwards: pause, restart, quit.
  SceneObject& pause = Holder(holder, "Panel_PauseMenuHolder", {1.0f, 1.0f}, {-24.0f, -24.0f}, smallButtonSize);
  // The holder already carries the corner offset, so the button sits at its centre with no offset
  // of its own and scales about its middle.
  RoundButton(pause, "Button_PauseMenu", "II", centre, {0.0f, 0.0f}, smallButtonSize, translucentInk);
  SceneObject& restart = Holder(holder, "Panel_RestartGameHolder", {1.0f, 1.0f}, {-136.0f, -24.0f}, smallButtonSize);
  RoundButton(restart, "Button_RestartGame", "\u21BB", centre, {0.0f, 0.0f}, smallButtonSize, translucentInk);
  // Placed without a holder, so this one takes the corner anchor and the offset itself.
  RoundButton(holder, "Button_QuitGame", "X", {1.0f, 1.0f}, {-248.0f, -24.0f}, smallButtonSize, UI::Palette::Danger);

  // The plate spans 88 to 152 down from the top; the death plate starts at 164, 12 units below it.
  SceneObject& collectables = Counter(holder, "CollectableDisplay_Holder", "C", UI::Palette::Accent, -88.0f);
  // The row fits the plate's 220 units: current count 66 to 110, slash 112 to 132, maximum 134 to
  // 194. A wider box has to shift the ones after it.
  Text(collectables, "Text_CurrentCollectable", "0", UI::Palette::kBodySize, UI::Palette::TextOnDark, {66.0f, 0.0f},
       {44.0f, 48.0f});
  Text(collectables, "Slash", "/", UI::Palette::kBodySize, UI::Palette::TextOnDark, {112.0f, 0.0f}, {20.0f, 48.0f});
  Text(collectables, "Text_MaxCollectable", "0", UI::Palette::kBodySize, UI::Palette::TextOnDark, {134.0f, 0.0f},
       {60.0f, 48.0f});
  // Deaths have no maximum to show, so a single number gets a box of 140 units, ending at 206.
  SceneObject& deaths = Counter(holder, "DeathDisplay_Holder", "D", UI::Palette::Danger, -164.0f);
  Text(deaths, "Text_CurrentDeath", "0", UI::Palette::kBodySize, UI::Palette::TextOnDark, {66.0f, 0.0f},
       {140.0f, 48.0f});

  UI::Image& special = UI::Controls::CreatePanel(holder, "SpecialTextHolder", UI::Palette::Accent);
  special.SetRaycastTarget(false);
  special.GetRectTransform().Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -24.0f}, {300.0f, 56.0f});
  // Starts empty and fills its plate, so text set later is centred without further layout.
  UI::Label& specialText = UI::Controls::CreateLabel(special.GetSceneObject(), "Text_Special", "",
                                                     UI::Palette::kBodySize, UI::Palette::TextOnDark);
  specialText.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
  specialText.SetStyle(UI::FontStyle::Bold);
  specialText.SetRaycastTarget(false);
  specialText.GetRectTransform().Stretch();
}

// Builds four discs and registers them with the count-down component, which gets its items from
// this list alone here.
void BuildCountDown(SceneObject& root) {
  UI::RectTransform& rect = UI::RectTransform::CreateObject("CountDown", &root);
  rect.Stretch();
  auto& countDown = rect.GetSceneObject().AddComponent<CountDownObject>();
  const char* const texts[] = {"3", "2", "1", "GO!"};
  // The bound must match the number of texts, and i == 3 picks the "GO!" disc for its own colour;
  // adding a step means changing both.
  for (int i = 0; i < 4; ++i) {
    UI::Image& disc =
        UI::Controls::CreateImage(rect.GetSceneObject(), "Item" + std::to_string(i), UI::BuiltinSprites::Circle(),
                                  i == 3 ? UI::Palette::Success : UI::Palette::Accent);
    disc.SetRaycastTarget(false);
    // The discs lie exactly on top of one another, 40 units above the middle, so they are meant to
    // be seen one at a time.
    disc.GetRectTransform().Place(centre, centre, {0.0f, 40.0f}, {220.0f, 220.0f});
    UI::Label& label =
        UI::Controls::CreateLabel(disc.GetSceneObject(), "Text", texts[i], 96.0f, UI::Palette::TextOnDark);
    label.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
    label.SetStyle(UI::FontStyle::Bold);
    label.SetRaycastTarget(false);
    label.GetRectTransform().Stretch();
    // The item points at the disc and label just made and repeats the text. List order follows
    // texts, so index 0 is "3" and index 3 is "GO!".
    CountDownObject::CountDownItem item;
    item.graphicRoot = &disc.GetRectTransform();
    item.textComponent = &label;
    item.textToShow = texts[i];
    countDown.countDownItemList.push_back(std::move(item));
  }
}

// Creates the menu's widgets and stores them in the handles of PlayPauseMenu, which reaches them
// through those handles and not by name. A new button needs its handle set here as well as its
// wiring there.
void BuildPauseMenu(SceneObject& root) {
  UI::RectTransform& rect = UI::RectTransform::CreateObject("PlayPauseMenu", &root);
  rect.Stretch();
  SceneObject& object = rect.GetSceneObject();
  auto& menu = object.AddComponent<PlayPauseMenu>();
  // Made before the panel so that it lies behind it. It covers the whole screen and, unlike the
  // counters, is not taken out of raycasting.
  UI::Image& shade = UI::Controls::CreateImage(object, "Shade", UI::BuiltinSprites::White(), UI::Palette::Shade);
  shade.GetRectTransform().Stretch();
  UI::Image& panel = UI::Controls::CreatePanel(object, "Panel");
  panel.GetRectTransform().Place(centre, centre, {0.0f, 0.0f}, {620.0f, 520.0f});
  SceneObject& panelObject = panel.GetSceneObject();
  // The reveal effect runs on the panel alone; the shade is its sibling and does not move with it.
  menu.graphicAnimateRoot = &panelObject.AddComponent<BaseInterface>();
  UI::Label& name = UI::Controls::CreateLabel(panelObject, "LevelName", "", UI::Palette::kTitleSize);
  name.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
  name.GetRectTransform().Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -24.0f}, {560.0f, 60.0f});
  menu.levelName = &name;
  // Places a button by its centre relative to the panel's centre. Resume, the row and quit lie at
  // y 110, 20 and -70, an even step of 90.
  const auto button = [&panelObject](const char* buttonName, const char* text, UI::Color color, float x, float y) {
    ButtonInterface& made = DialogTemplates::BuildButton(panelObject, buttonName, text, color);
    UI::RectTransform::Of(made.GetSceneObject()).Place(centre, centre, {x, y}, DialogTemplates::buttonSize);
    return &made;
  };
  menu.resumeButton = button("Button_Resume", "Resume", UI::Palette::Success, 0.0f, 110.0f);
  // Restart, checkpoint and skip share a row that stays centred on the ones shown.
  UI::RectTransform& row = UI::RectTransform::CreateObject("RestartRow", &panelObject);
  // Three cells of 180 with two gaps of 14 take 568 units, which fits the row's width of 580.
  row.Place(centre, centre, {0.0f, 20.0f}, {580.0f, DialogTemplates::buttonSize.y});
  auto& rowLayout = row.GetSceneObject().AddComponent<UI::GridLayoutGroup>();
  rowLayout.SetConstraint(UI::GridLayoutGroup::Constraint::FixedRowCount);
  // One fixed row keeps the buttons side by side however many are shown.
  rowLayout.SetConstraintCount(1);
  rowLayout.SetCellSize({180.0f, DialogTemplates::buttonSize.y});
  rowLayout.SetSpacing({14.0f, 0.0f});
  rowLayout.SetCentreRows(true);
  const auto rowButton = [&row](const char* buttonName, const char* text) {
    return &DialogTemplates::BuildButton(row.GetSceneObject(), buttonName, text, UI::Palette::Accent);
  };
  menu.restartHardButton = rowButton("Button_Restart", "Restart");
  menu.restartFromLastCheckpointButton = rowButton("Button_Checkpoint", "Checkpoint");
  menu.skipButton = rowButton("Button_Skip", "Skip");
  menu.quitButton = button("Button_Quit", "Quit", UI::Palette::Danger, 0.0f, -70.0f);
  // Shares the place of the other quit button; SetButtons shows one of the two, depending on
  // whether the current section is the editor.
  menu.quitInEditorButton = button("Button_QuitEditor", "Back to editor", UI::Palette::Danger, 0.0f, -70.0f);
  ToggleInterface& music = SmallWidgetTemplates::BuildToggle(panelObject, "Toggle_Music", "Music");
  // The two switches span -270 to -10 and 10 to 270, a gap of 20 around the panel's middle.
  UI::RectTransform::Of(music.GetSceneObject()).Place(centre, centre, {-140.0f, -170.0f}, {260.0f, 56.0f});
  ToggleInterface& sfx = SmallWidgetTemplates::BuildToggle(panelObject, "Toggle_SFX", "Sounds");
  UI::RectTransform::Of(sfx.GetSceneObject()).Place(centre, centre, {140.0f, -170.0f}, {260.0f, 56.0f});
  menu.musicToggle = &music;
  menu.sfxToggle = &sfx;
  // The menu starts hidden; Show switches the object on.
  object.SetActive(false);
}

}  // namespace

// Returns null when no manager has both of its roots, in which case nothing is built.
PlayManager* PlayPageTemplate::AddToScene() {
  // While the new scene is built the previous scene's manager is still the
  // registered one: the new scene's is the other live one.
  const GraphicalInterfaceManager* previous = GraphicalInterfaceManager::Find();
  // With a registered manager A and a new one B, A is skipped and B gets the page. If A is the
  // sole manager it is used after all, and with none registered the first one that has both roots
  // wins.
  for (GraphicalInterfaceManager* manager : Platform::Engine::World::FindComponents<GraphicalInterfaceManager>(true)) {
    if (manager == previous && Platform::Engine::World::FindComponents<GraphicalInterfaceManager>(true).size() > 1)
      continue;
    // AddTo dereferences both roots without a check, so a manager lacking either must be passed
    // over here.
    if (!manager->rootUIObjects.Get() || !manager->rootUIPages.Get()) continue;
    return &AddTo(*manager);
  }
  return nullptr;
}

// Gives each relay a child object of its own, named after it, so both live as long as the host
// does.
void PlayPageTemplate::AddManagers(SceneObject& host) {
  SceneObject::Create(HealthManager::shortName, &host)->AddComponent<HealthManager>();
  SceneObject::Create(SignalProjectManager::shortName, &host)->AddComponent<SignalProjectManager>();
}

// Both root handles must be set; they are dereferenced unchecked.
PlayManager& PlayPageTemplate::AddTo(GraphicalInterfaceManager& manager) {
  return AddTo(*manager.rootUIObjects.Get(), *manager.rootUIPages.Get());
}

// The page object and the canvas carry the same name under different roots. No pointer between
// them is set here, so renaming one apart from the other needs care.
PlayManager& PlayPageTemplate::AddTo(SceneObject& rootUIObjects, SceneObject& rootUIPages) {
  SceneObject* pageObject = SceneObject::Create(pageName, &rootUIObjects);
  auto& page = pageObject->AddComponent<PlayManager>();

  UI::RectTransform& canvasRect = UI::RectTransform::CreateObject(pageName, &rootUIPages);
  SceneObject& canvasObject = canvasRect.GetSceneObject();
  UI::Controls::AddCanvas(canvasObject, sortOrder);
  canvasObject.AddComponent<UI::GraphicRaycaster>();
  canvasObject.AddComponent<CanvasEventCaller>();
  canvasObject.AddComponent<UIPage>();
  // The play scenes hold no other event system; the page's buttons need one.
  if (!UI::EventSystem::Current()) UI::Controls::CreateEventSystem(&canvasObject);

  // One stretched root holds everything visible. Children made later lie over earlier ones, so the
  // count-down and finish screens cover the controls and the pause menu covers them all.
  UI::RectTransform& rootRect = UI::RectTransform::CreateObject("PlayUIRoot", &canvasObject);
  rootRect.Stretch();
  SceneObject& root = rootRect.GetSceneObject();
  BuildInGameUI(root);
  ButtonInterface& moveToGoal =
      DialogTemplates::BuildButton(root, "Button_MovePlayerToGoal", "Goal", UI::Palette::Accent);
  UI::RectTransform::Of(moveToGoal.GetSceneObject()).Place(centre, centre, {0.0f, 0.0f}, smallButtonSize);
  BuildCountDown(root);
  FinishScreenTemplates::AddTo(root);
  BuildPauseMenu(root);
  return page;
}

}  // namespace TambleEngine::GraphicalInterface
