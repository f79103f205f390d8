/*
 * Draws the guidance overlays piece by piece in code and puts their managers under a host.
 * Register ties four paths to builder functions, and AddUIHelper gives the UI helper the same
 * paths, so PathOf is what keeps the two sides matching. Each builder adds the overlay's component
 * to the root it is given, creates the child objects and then points the component's fields at
 * them. AddManagers works without templates and builds its objects directly. Within a canvas the
 * order of creation matters, since later siblings are drawn over earlier ones.
 */
#include "widgets/OverlayTemplates.h"

#include <array>

#include "platform/engine/Templates.h"
#include "platform/ui/AnimatorController.h"
#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controls.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Palette.h"
#include "platform/ui/RectTransform.h"
#include "shell/input/CanvasEventCaller.h"
#include "shell/pages/SortingOrderUIManager.h"
#include "shell/effects/UIAnimator.h"
#include "shell/pages/UIHandler.h"
#include "widgets/ContentScreenTemplates.h"
#include "widgets/MaskIndicationInterface.h"
#include "widgets/MaskManager.h"
#include "widgets/ScreenBlockerInterface.h"
#include "widgets/ScreenPokeManager.h"
#include "widgets/TooltipInterface.h"
#include "widgets/TouchIndicationInterface.h"
#include "widgets/TextBubbleTemplates.h"
#include "widgets/UIHelper.h"

namespace TambleEngine::GraphicalInterface::OverlayTemplates {
namespace {

using Platform::Engine::SceneObject;
namespace UI = Platform::UI;

// Shared by the mask manager, the poke manager and the UI helper, so that all three carry the same
// invokeOrder.
constexpr int managerInvokeOrder = 2;
// The dark of the spotlight panels and the mask overlay (its alpha is animated).
constexpr UI::Color dim{0.05f, 0.06f, 0.10f, 0.72f};
// For images that are there to take hits and not to be seen.
constexpr UI::Color clear{0.0f, 0.0f, 0.0f, 0.0f};

// A root canvas at `sortOrder` with a raycaster and an event caller.
CanvasEventCaller& AddOverlayCanvas(SceneObject& root, int sortOrder, bool blockRaycast) {
  // The hand hint passes false for blockRaycast, the spotlight and the screen blocker pass true.
  // The tooltip does not come through here, as its canvas has neither raycaster nor event caller.
  UI::Controls::AddCanvas(root, sortOrder);
  root.AddComponent<UI::GraphicRaycaster>();
  CanvasEventCaller& caller = root.AddComponent<CanvasEventCaller>();
  caller.SetBlockRaycast(blockRaycast);
  return caller;
}

// --- Hand hint ---

std::shared_ptr<const UI::AnimatorController> HandController() {
  // Made on the first call and shared by every hand after that; it is const because a change would
  // reach all of them.
  static const std::shared_ptr<const UI::AnimatorController> controller = [] {
    auto made = std::make_shared<UI::AnimatorController>();
    using Hand = TouchIndicationInterface;
    const std::array<const char*, 7> gestures = {Hand::idleTrigger,   Hand::clickTrigger,
                                                 Hand::pointTrigger,  Hand::pinchTrigger,
                                                 Hand::rotateTrigger, Hand::transformationSequenceTrigger,
                                                 Hand::dragTrigger};
    for (const char* gesture : gestures) {
      // One string names the trigger, the state and the transition's target and condition, so
      // setting a trigger leads to the state of the same name. A new gesture needs no more here
      // than its entry in the array.
      made->parameters.push_back({gesture, UI::AnimatorParameterType::Trigger, 0});
      made->states.push_back({gesture, {gesture, 0.6f, true, {}}, 1, ""});
      made->transitions.push_back({"", gesture, {{gesture, UI::AnimatorCondition::Mode::If, 0}}, std::nullopt});
    }
    // Declared as a parameter alone: no transition in this controller tests it.
    made->parameters.push_back({Hand::dragHoldBool, UI::AnimatorParameterType::Bool, 0});
    // Has to name one of the states made in the loop, so idleTrigger must stay in the array.
    made->defaultState = Hand::idleTrigger;
    return made;
  }();
  return controller;
}

// The arrow, the hand and the ring all hang under handRoot, so moving rootObj moves the whole
// hint. The pieces are made with Shape and therefore take no hits, which leaves the control being
// pointed at free to be tapped.
void BuildTouchIndication(SceneObject& root) {
  AddOverlayCanvas(root, SortingOrderUIManager::uiHelperSortOrder, false);
  auto& hand = root.AddComponent<TouchIndicationInterface>();
  root.AddComponent<UIAnimator>(HandController());
  UI::RectTransform& handRoot = UI::RectTransform::CreateObject("Root", &root);
  handRoot.Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {120.0f, 120.0f});
  hand.rootObj = &handRoot;
  SceneObject& rootObject = handRoot.GetSceneObject();

  // The arrow along the drag, behind the hand: a shaft and a head pointing right.
  UI::RectTransform& arrow = UI::RectTransform::CreateObject("IndicationArrow", &rootObject);
  // The pivot is the middle of the left edge, so the arrow turns and grows from its tail at the
  // root's centre. The shaft's centre lies at 75 - 10 = 65 from the tail and its width is 110, so
  // it runs from 10 to 120.
  arrow.Place({0.5f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.0f}, {150.0f, 40.0f});
  SceneObject& arrowObject = arrow.GetSceneObject();
  Shape(arrowObject, "Shaft", UI::BuiltinSprites::RoundedRect(), UI::Palette::Accent, {-10.0f, 0.0f}, {110.0f, 14.0f});
  // The two bars mirror each other about the shaft's line. Turned by -40 degrees, the upper bar's
  // right end drops by 22 * sin 40, about 14, from y 10 to about -4, so the bars cross near the
  // tip.
  Shape(arrowObject, "HeadUpper", UI::BuiltinSprites::RoundedRect(), UI::Palette::Accent, {50.0f, 10.0f},
        {44.0f, 14.0f}, -40.0f);
  Shape(arrowObject, "HeadLower", UI::BuiltinSprites::RoundedRect(), UI::Palette::Accent, {50.0f, -10.0f},
        {44.0f, 14.0f}, 40.0f);
  hand.indicationArrow = &arrow;

  // The hand: a palm with a raised finger whose tip is the root's pivot.
  SceneObject& handObject = UI::RectTransform::CreateObject("Hand", &rootObject).GetSceneObject();
  // The top pivot hangs the 120 high box below the root's centre. The finger's top is 26 + 32 = 58
  // above the middle of the box, so it ends 2 below the root's centre; resizing the box or the
  // finger shifts the point the hand seems to touch.
  UI::RectTransform::Of(handObject).Place({0.5f, 0.5f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {120.0f, 120.0f});
  // The outlines are larger Ink copies at the same centres: 34 against 24 wide leaves a rim of 5
  // on each side of the finger. Both outlines come before both fills, otherwise the palm's rim
  // would cut across the finger.
  Shape(handObject, "FingerOutline", UI::BuiltinSprites::RoundedRect(), UI::Palette::Ink, {-14.0f, 26.0f},
        {34.0f, 74.0f});
  Shape(handObject, "PalmOutline", UI::BuiltinSprites::Circle(), UI::Palette::Ink, {4.0f, -24.0f}, {86.0f, 80.0f});
  Shape(handObject, "Finger", UI::BuiltinSprites::RoundedRect(), UI::Palette::Paper, {-14.0f, 26.0f}, {24.0f, 64.0f});
  Shape(handObject, "Palm", UI::BuiltinSprites::Circle(), UI::Palette::Paper, {4.0f, -24.0f}, {76.0f, 70.0f});
  Shape(handObject, "Cuff", UI::BuiltinSprites::RoundedRect(), UI::Palette::Accent, {8.0f, -62.0f}, {70.0f, 18.0f});

  // A child of the root and not of the hand, so it stays centred on the touch point whatever is
  // done to the hand object. Being made last, it is drawn over the hand.
  hand.indicationPopUp = &Shape(rootObject, "IndicationPopUp", UI::BuiltinSprites::Ring(), UI::Palette::Accent,
                                {0.0f, 0.0f}, {90.0f, 90.0f});
}

// --- Spotlight ---

void BuildMaskIndication(SceneObject& root) {
  // Three below the hand hint and two below the tooltip, so both show over the dimmed panels; the
  // screen blocker at minus 4 lies beneath.
  AddOverlayCanvas(root, SortingOrderUIManager::uiHelperSortOrder - 3, true);
  auto& spotlight = root.AddComponent<MaskIndicationInterface>();
  const auto panel = [&root](const char* name) {
    UI::Image& image = UI::Controls::CreateImage(root, name, UI::BuiltinSprites::White(), dim);
    UI::RectTransform& rect = UI::RectTransform::Of(image.GetSceneObject());
    // With both anchors in the bottom-left corner and no size, a panel dims nothing until its
    // anchors or size are changed.
    rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    return &rect;
  };
  spotlight.leftMask = panel("LeftMask");
  spotlight.rightMask = panel("RightMask");
  spotlight.botMask = panel("BotMask");
  spotlight.topMask = panel("TopMask");
  UI::Image& blocker = UI::Controls::CreateImage(root, "RaycastBlocker", UI::BuiltinSprites::White(), clear);
  UI::RectTransform::Of(blocker.GetSceneObject()).Stretch();
  // Stretched over the whole canvas, it would take the taps meant for the spotlit hole, so it
  // starts inactive. The pointer stored below refers to the inactive object's rectangle.
  blocker.GetSceneObject().SetActive(false);
  spotlight.raycastBlocker = &UI::RectTransform::Of(blocker.GetSceneObject());
}

// --- Tooltip ---

void BuildStandardToolTip(SceneObject& root) {
  // Without a raycaster on this canvas, and with hits switched off on the card and the band, the
  // tooltip does not get in the way of taps on what it covers.
  UI::Controls::AddCanvas(root, SortingOrderUIManager::uiHelperSortOrder - 1);
  auto& tooltip = root.AddComponent<TooltipInterface>();
  UI::Image& card = UI::Controls::CreatePanel(root, "Graphic");
  card.SetRaycastTarget(false);
  UI::Controls::RoundCorners(card);
  UI::RectTransform& cardRect = UI::RectTransform::Of(card.GetSceneObject());
  // The pivot is the middle of the bottom edge, so the card stands on the point it is positioned
  // at.
  cardRect.Place({0.5f, 0.5f}, {0.5f, 0.0f}, {0.0f, 0.0f}, {420.0f, 170.0f});
  tooltip.graphicObj = &cardRect;
  UI::Image& band = UI::Controls::CreatePanel(card.GetSceneObject(), "Band", UI::Palette::Accent);
  band.SetRaycastTarget(false);
  // As high as the card, 170, so that the strip fills its left edge; change the two heights
  // together.
  UI::RectTransform::Of(band.GetSceneObject()).Place({0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.0f}, {10.0f, 170.0f});

  UI::Label& headerLabel = UI::Controls::CreateLabel(card.GetSceneObject(), "Header", "", UI::Palette::kBodySize);
  headerLabel.SetStyle(UI::FontStyle::Bold);
  headerLabel.SetAlignment(UI::HorizontalAlignment::Left, UI::VerticalAlignment::Middle);
  // The header takes 14 to 54 below the card's top edge and the description 60 to 156, which
  // leaves 14 free at the bottom of the 170 high card.
  UI::RectTransform::Of(headerLabel.GetSceneObject())
      .Place({0.5f, 1.0f}, {0.5f, 1.0f}, {6.0f, -14.0f}, {380.0f, 40.0f});
  tooltip.textHeader = &headerLabel;

  UI::Label& body = UI::Controls::CreateLabel(card.GetSceneObject(), "Description", "", UI::Palette::kSmallSize,
                                              UI::Palette::InkMuted);
  body.SetAlignment(UI::HorizontalAlignment::Left, UI::VerticalAlignment::Top);
  body.SetWordWrap(true);
  UI::RectTransform::Of(body.GetSceneObject()).Place({0.5f, 1.0f}, {0.5f, 1.0f}, {6.0f, -60.0f}, {380.0f, 96.0f});
  tooltip.textDescription = &body;
  // The four visible parts go into the component's lists; a part added to the card later needs its
  // own entry to be among them.
  tooltip.AllGraphicImages().emplace_back(&card);
  tooltip.AllGraphicImages().emplace_back(&band);
  tooltip.AllGraphicTexts().emplace_back(&headerLabel);
  tooltip.AllGraphicTexts().emplace_back(&body);
}

// --- Screen blocker ---

void BuildScreenBlocker(SceneObject& root) {
  AddOverlayCanvas(root, SortingOrderUIManager::uiHelperSortOrder - 4, true);
  auto& blocker = root.AddComponent<ScreenBlockerInterface>();
  UI::Image& panel = UI::Controls::CreateImage(root, "Root", UI::BuiltinSprites::White(), UI::Palette::Shade);
  UI::RectTransform& panelRect = UI::RectTransform::Of(panel.GetSceneObject());
  // Both anchors at the centre and no size: the panel covers nothing until it is given an extent.
  panelRect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  panelRect.SetSizeDelta({0.0f, 0.0f});
  blocker.rootObj = &panelRect;
  UI::Image& catcher =
      UI::Controls::CreateImage(panel.GetSceneObject(), "RaycastBlocker", UI::BuiltinSprites::White(), clear);
  // Stretched inside the panel, so the area that takes hits follows the panel's size without being
  // set separately.
  UI::RectTransform::Of(catcher.GetSceneObject()).Stretch();
  blocker.raycastBlocker = &UI::RectTransform::Of(catcher.GetSceneObject());
  // The clear catcher is left out of the list, so work done on the listed images does not touch
  // its colour.
  blocker.AllGraphicImages().emplace_back(&panel);
}

// --- Managers ---

// The manager on an object of its own under the host, with a canvas (and a
// raycaster for its buttons) at `sortOrder` below it.
template <class Manager>
Manager& AddManagerWithCanvas(SceneObject& host, const char* canvasName, int sortOrder, UI::Canvas*& canvas) {
  SceneObject& object = *SceneObject::Create(Manager::shortName, &host);
  auto& manager = object.AddComponent<Manager>();
  manager.invokeOrder = managerInvokeOrder;
  SceneObject& canvasObject = UI::RectTransform::CreateObject(canvasName, &object).GetSceneObject();
  // Handed back through the reference because the managers keep it in differently named fields,
  // maskCanvas and canvas; each caller stores it itself. The canvas sits on a child object, apart
  // from the manager's own.
  canvas = &UI::Controls::AddCanvas(canvasObject, sortOrder);
  canvasObject.AddComponent<UI::GraphicRaycaster>();
  return manager;
}

void AddMaskManager(SceneObject& host) {
  UI::Canvas* canvas = nullptr;
  auto& manager = AddManagerWithCanvas<MaskManager>(host, "MaskCanvas", SortingOrderUIManager::maskSortOrder, canvas);
  manager.maskCanvas = canvas;
  SceneObject& canvasObject = canvas->GetSceneObject();
  // Takes the colour of dim with alpha 0, so the overlay is active but invisible until its alpha
  // is raised.
  UI::Image& overlay =
      UI::Controls::CreateImage(canvasObject, "Overlay", UI::BuiltinSprites::White(), {dim.r, dim.g, dim.b, 0.0f});
  // The dimming itself takes no hits; catching taps is left to the separate button below, so the
  // two can be switched independently.
  overlay.SetRaycastTarget(false);
  UI::RectTransform::Of(overlay.GetSceneObject()).Stretch();
  manager.visualInterface = &overlay;
  UI::Image& catcher = UI::Controls::CreateImage(canvasObject, "CollisionButton", UI::BuiltinSprites::White(), clear);
  UI::RectTransform::Of(catcher.GetSceneObject()).Stretch();
  manager.collisionButton = &catcher.GetSceneObject().AddComponent<UI::Button>();
  // The catcher fills the canvas, so it would swallow taps meant for the interface beneath if it
  // started active.
  catcher.GetSceneObject().SetActive(false);
}

// The line each poke says.
struct PokeLook {
  // The key of the poke in the manager's dictionary, and the source of its object's name.
  ScreenPokeManager::GraphicType type;
  const char* line;
};

// One entry per type. An entry too many fails to compile, but a missing one leaves a zeroed
// element with a null line, from which BuildPoke's string cannot be made. A repeated type would
// replace the earlier poke in the dictionary and leave that one orphaned under the canvas.
constexpr std::array<PokeLook, ScreenPokeManager::graphicTypeCount> pokeLooks = {{
    {ScreenPokeManager::GraphicType::WorkshopKeeper_TryLevel, "Try your level out!"},
    {ScreenPokeManager::GraphicType::WorkshopKeeper_CompleteLevel, "Can you beat it?"},
    {ScreenPokeManager::GraphicType::WorkshopKeeper_CompleteLevelFireflies, "Catch every firefly!"},
    {ScreenPokeManager::GraphicType::Ahundis_Sniff, "Sniff sniff..."},
    {ScreenPokeManager::GraphicType::WorkshopKeeper_WelcomeToTambleGame, "Welcome to Tamble!"},
    {ScreenPokeManager::GraphicType::StoryMode_AlreadyClaimedReward, "Reward already claimed."},
    {ScreenPokeManager::GraphicType::StoryMode_PromptFinishChapterToGetReward, "Finish the chapter for a reward."},
    {ScreenPokeManager::GraphicType::StoryMode_LevelNotMetRequirement, "Beat the levels before it first."},
    {ScreenPokeManager::GraphicType::StoryMode_ChaptersComingSoon, "More chapters are coming soon."},
    {ScreenPokeManager::GraphicType::StoryMode_ChapterNotCompleted, "Complete this chapter first."},
}};

// Used for the manager's pokes and for a page's own hint. The stretched outer object carries the
// component, and the card within it is the part that moves.
ScreenPokeGraphic& BuildPoke(SceneObject& parent, const std::string& name, const std::string& text) {
  UI::RectTransform& rect = UI::RectTransform::CreateObject(name, &parent);
  rect.Stretch();
  auto& poke = rect.GetSceneObject().AddComponent<ScreenPokeGraphic>();
  // A card at the lower right that slides in from beyond the right edge.
  UI::Image& card = UI::Controls::CreatePanel(rect.GetSceneObject(), "DockingPart");
  UI::Controls::RoundCorners(card);
  UI::RectTransform& cardRect = UI::RectTransform::Of(card.GetSceneObject());
  // With no size delta and no offset, the card's rectangle is exactly its anchors, so changing the
  // anchors alone slides it.
  cardRect.SetSizeDelta({0.0f, 0.0f});
  cardRect.SetAnchoredPosition({0.0f, 0.0f});
  poke.dockingPart = &cardRect;
  // Left, bottom, right and top as fractions of the parent. Open and closed are both 0.38 wide and
  // 0.20 high and differ by 0.42 in x, so the card moves without changing size; a closed left edge
  // of 1.02 is just past the right border.
  poke.dockingPartOpenAnchors = {0.60f, 0.04f, 0.98f, 0.24f};
  poke.dockingPartClosedAnchors = {1.02f, 0.04f, 1.40f, 0.24f};
  // The same numbers as the closed anchors, so that the first opening starts off screen; keep them
  // in step.
  cardRect.SetAnchors({1.02f, 0.04f}, {1.40f, 0.24f});
  // The button is on the card itself, and the face, eyes and line take no hits, so a tap on any of
  // them still reaches it.
  poke.clickDownButton = &card.GetSceneObject().AddComponent<UI::Button>();
  SceneObject& cardObject = card.GetSceneObject();
  // The speaker: a round face with two eyes.
  UI::Image& face = UI::Controls::CreateImage(cardObject, "Face", UI::BuiltinSprites::Circle(), UI::Palette::Accent);
  face.SetRaycastTarget(false);
  UI::RectTransform::Of(face.GetSceneObject()).Place({0.0f, 0.5f}, {0.0f, 0.5f}, {16.0f, 0.0f}, {96.0f, 96.0f});
  Shape(face.GetSceneObject(), "EyeLeft", UI::BuiltinSprites::Circle(), UI::Palette::Ink, {-16.0f, 10.0f},
        {14.0f, 18.0f});
  Shape(face.GetSceneObject(), "EyeRight", UI::BuiltinSprites::Circle(), UI::Palette::Ink, {16.0f, 10.0f},
        {14.0f, 18.0f});
  UI::Label& line = UI::Controls::CreateLabel(cardObject, "Line", text, UI::Palette::kBodySize);
  line.SetRaycastTarget(false);
  line.SetWordWrap(true);
  line.SetAlignment(UI::HorizontalAlignment::Left, UI::VerticalAlignment::Middle);
  // The face ends at 16 + 96 = 112, so a left inset of 128 keeps the text 16 clear of it.
  UI::RectTransform::Of(line.GetSceneObject()).Stretch({128.0f, 12.0f}, {16.0f, 12.0f});
  return poke;
}

void AddScreenPokeManager(SceneObject& host) {
  UI::Canvas* canvas = nullptr;
  auto& manager = AddManagerWithCanvas<ScreenPokeManager>(host, "PokeCanvas",
                                                          SortingOrderUIManager::screenPokeManagerSortOrder, canvas);
  manager.canvas = canvas;
  // All the pokes are built up front, under the manager's canvas, and entered in the dictionary by
  // type.
  for (const PokeLook& look : pokeLooks) {
    manager.graphicDictionary[look.type] = &BuildPoke(
        manager.canvas->GetSceneObject(), "Poke_" + ScreenPokeManager::GraphicTypeName(look.type), look.line);
  }
}

}  // namespace

ScreenPokeGraphic& BuildHintPoke(SceneObject& parent, const std::string& name, const std::string& line) {
  ScreenPokeGraphic& poke = BuildPoke(parent, name, line);
  // BuildPoke leaves its object active, so the hint is switched off here and the page has to
  // activate it.
  poke.GetSceneObject().SetActive(false);
  return poke;
}

UI::Image& Shape(SceneObject& parent, std::string name, std::shared_ptr<const UI::Sprite> sprite, UI::Color color,
                 UI::Vector2 position, UI::Vector2 size, float rotation) {
  UI::Image& image = UI::Controls::CreateImage(parent, std::move(name), std::move(sprite), color);
  // Keeps decoration from taking taps meant for a button underneath, such as the poke card below
  // the eyes.
  image.SetRaycastTarget(false);
  UI::RectTransform& rect = UI::RectTransform::Of(image.GetSceneObject());
  rect.Place({0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
  rect.SetLocalRotation(rotation);
  return image;
}

std::string PathOf(std::string_view name) {
  // Registering and looking up must both build the key here; a path put together elsewhere could
  // miss its template.
  return std::string(UIHandler::UIESSENTIALRESOURCEPATH) + std::string(name);
}

// Stores the builder functions under their paths and builds nothing yet.
void Register() {
  Platform::Engine::Templates::Register(PathOf(touchIndication), BuildTouchIndication);
  Platform::Engine::Templates::Register(PathOf(maskIndication), BuildMaskIndication);
  Platform::Engine::Templates::Register(PathOf(standardToolTip), BuildStandardToolTip);
  Platform::Engine::Templates::Register(PathOf(screenBlocker), BuildScreenBlocker);
}

void Unregister() {
  // The same four names as in Register; a template added there has to be added here too, or it
  // stays registered.
  for (const char* name : {touchIndication, maskIndication, standardToolTip, screenBlocker}) {
    Platform::Engine::Templates::Unregister(PathOf(name));
  }
}

static void AddUIHelper(SceneObject& host) {
  auto& helper = SceneObject::Create(UIHelper::shortName, &host)->AddComponent<UIHelper>();
  helper.invokeOrder = managerInvokeOrder;
  helper.touchIndicationPrefab = PathOf(touchIndication);
  helper.tooltipPrefab = PathOf(standardToolTip);
  helper.maskIndicationPrefab = PathOf(maskIndication);
  helper.screenBlockerPrefab = PathOf(screenBlocker);
  // The helper holds paths here, not objects. Register does not cover the content screens, so
  // their templates need registering separately.
  helper.contentScreenDict[UIHelper::ContentScreenType::GEASTURES] = {PathOf(ContentScreenTemplates::gesturesScreen)};
  helper.contentScreenDict[UIHelper::ContentScreenType::GEOMETRYCONFIG] = {
      PathOf(ContentScreenTemplates::geometryConfigScreen)};
  helper.textBubbleDict = TextBubbleTemplates::Dictionary();
}

// Creates new objects on each call without looking for existing ones, so call it once per host.
void AddManagers(SceneObject& host) {
  AddMaskManager(host);
  AddScreenPokeManager(host);
  AddUIHelper(host);
}

}  // namespace TambleEngine::GraphicalInterface::OverlayTemplates
