/*
 * Builds the widget trees of three editor overlays in code: the info bar around a selected
 * instance, the graphics that follow a selection, and the markers for the player and the goal.
 * Each builder creates its canvas under the given root, adds the component that drives it, and
 * hands that component pointers to the widgets as they are made. The drawn parts start inactive,
 * so nothing shows until they are switched on. Apart from the buttons, the widgets ignore raycasts
 * and so let touches through. Nothing looks for an earlier overlay, so a second call to a builder
 * makes a second set.
 */
#include "editor/workspace/InstanceOverlayTemplates.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/workspace/ImportantInstanceTracker.h"
#include "editor/workspace/InstanceHandler.h"
#include "editor/workspace/InstanceInfoBar.h"
#include "editor/workspace/InstanceWorldSpaceFollow.h"
#include "platform/engine/Transform.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Palette.h"
#include "platform/ui/RectTransform.h"
#include "shell/input/CanvasEventCaller.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "widgets/DialogTemplates.h"

namespace TambleEngine::GraphicalInterface::Editor::InstanceOverlayTemplates {

namespace {

namespace UI = Platform::UI;
using Platform::Engine::SceneObject;

// Over the editing pages and their shelf, under the trash can (4), the
// toolbar (5) and the pop-ups.
constexpr int followerSortOrder = 1;
// The markers draw over the selection's graphics, and the info bar over both, so its buttons are
// not covered by either.
constexpr int markerSortOrder = 2;
constexpr int infoBarSortOrder = 3;
constexpr int spriteSize = 64;
constexpr float barButtonWidth = 124.0f;
// The pitch from one button's left edge to the next: 124 wide plus a gap of 8 is 132.
constexpr float barButtonStep = barButtonWidth + 8.0f;

// Nearly transparent, so the piece inside the frame stays visible.
constexpr UI::Color frameFill{1.0f, 1.0f, 1.0f, 0.12f};
constexpr UI::Color followerColour{1.0f, 1.0f, 1.0f, 0.85f};

UI::RectTransform& Rect(SceneObject& object) { return UI::RectTransform::Of(object); }

}  // namespace

// Rasterises a shape test into a white sprite whose alpha is the shape's coverage. The test gets x
// and y as fractions of the side, from 0 to 1, with y growing upwards from the first pixel row.
// The size must be above zero.
std::shared_ptr<const UI::Sprite> DrawnSprite(const std::string& name, int size,
                                              const std::function<bool(float, float)>& inside) {
  // Pixels outside the shape are white too, with alpha 0. With black there, filtering would darken
  // the edges, and an image's colour could not tint the sprite evenly.
  std::vector<Platform::Render::Color32> pixels(static_cast<std::size_t>(size) * size, {255, 255, 255, 0});
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      int covered = 0;
      // Sixteen samples per pixel, at the centres of a 4 by 4 grid, smooth the edges. With size
      // 64, the first sample of pixel 0 lies at 0.125 / 64.
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx)
          covered += inside((static_cast<float>(x) + (sx + 0.5f) / 4) / static_cast<float>(size),
                            (static_cast<float>(y) + (sy + 0.5f) / 4) / static_cast<float>(size));
      // Multiplying before the integer division keeps the steps: 8 of 16 samples inside give 127,
      // all 16 give 255.
      pixels[static_cast<std::size_t>(y) * size + x].a = static_cast<std::uint8_t>(covered * 255 / 16);
    }
  }
  auto texture = std::make_shared<Platform::Render::Texture2D>(size, size);
  texture->SetPixels32(pixels);
  // Without clamping, filtering at one border could blend in pixels from the opposite one.
  texture->SetWrapMode(Platform::Render::WrapMode::Clamp);
  texture->SetName(name);
  return UI::Sprite::Create(name, std::move(texture));
}

namespace {

// A padlock: the shackle's arc over the body.
std::shared_ptr<const UI::Sprite> LockSprite() {
  // Drawn on the first call and shared from then on. Drawing takes 64 x 64 x 16 = 65536 shape
  // tests, too many to repeat for each of the three lock signs.
  static const auto sprite = DrawnSprite("EditorLock", spriteSize, [](float x, float y) {
    // The body fills this box except for a round hole with a slot below it, which stay
    // transparent.
    if (x >= 0.18f && x <= 0.82f && y >= 0.08f && y <= 0.52f) {
      // The keyhole.
      return std::hypot(x - 0.5f, y - 0.34f) > 0.07f && !(std::abs(x - 0.5f) < 0.03f && y > 0.16f && y < 0.34f);
    }
    // The shackle is a ring cut off at the body's top edge. Its centre sits slightly above that
    // edge, so the two ends run straight into the body.
    const float r = std::hypot(x - 0.5f, y - 0.56f);
    return y >= 0.52f && r >= 0.16f && r <= 0.26f;
  });
  return sprite;
}

// A triangle pointing down, its tip at the bottom middle.
std::shared_ptr<const UI::Sprite> PointerSprite() {
  static const auto sprite = DrawnSprite("EditorPointer", spriteSize, [](float x, float y) {
    // The half-width grows by half the height above the tip: nothing at y 0.05, 0.45 at y 0.95, so
    // the top edge spans x 0.05 to 0.95.
    return y >= 0.05f && y <= 0.95f && std::abs(x - 0.5f) <= (y - 0.05f) * 0.5f;
  });
  return sprite;
}

UI::Image& OverlayImage(SceneObject& parent, const std::string& name, std::shared_ptr<const UI::Sprite> sprite,
                        UI::Color colour) {
  UI::Image& image = UI::Controls::CreateImage(parent, name, std::move(sprite), colour);
  // The overlays lie above the workspace, so an image that took raycasts would swallow touches
  // meant for what is below it.
  image.SetRaycastTarget(false);
  return image;
}

UI::Label& OverlayLabel(SceneObject& parent, const std::string& name, float size, UI::Color colour) {
  UI::Label& label = UI::Controls::CreateLabel(parent, name, "", size, colour);
  label.SetRaycastTarget(false);
  label.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
  label.SetStyle(UI::FontStyle::Bold);
  return label;
}

// A canvas that maps one unit to one screen pixel, for widgets placed at
// computed screen points.
SceneObject& PixelCanvas(SceneObject& parent, const std::string& name, int sortOrder) {
  SceneObject& object = UI::RectTransform::CreateObject(name, &parent).GetSceneObject();
  UI::Canvas& canvas = UI::Controls::AddCanvas(object, sortOrder);
  canvas.SetScaleMode(UI::Canvas::ScaleMode::ConstantPixelSize);
  // At any other factor, a position computed in screen pixels would land in the wrong place.
  canvas.SetScaleFactor(1.0f);
  return object;
}

// Builds one button of the info bar's row. The x is the distance from the holder's left edge to
// the button's own left edge, and the button is centred vertically.
ButtonInterface& BarButton(SceneObject& holder, const char* name, const char* text, UI::Color colour, float x) {
  ButtonInterface& button = DialogTemplates::BuildButton(holder, name, text, colour);
  Rect(button.GetSceneObject()).Place({0.0f, 0.5f}, {0.0f, 0.5f}, {x, 0.0f}, {barButtonWidth, 44.0f});
  // A button without a text field keeps its size and place, and only the label styling is skipped.
  if (UI::Label* label = button.textField.Get()) {
    label->SetFontSize(UI::Palette::kSmallSize);
    // The button has a fixed width, so a caption has to stay on one line.
    label->SetWordWrap(false);
    Rect(label->GetSceneObject()).Stretch({6.0f, 4.0f}, {6.0f, 4.0f});
  }
  return button;
}

}  // namespace

void BuildInfoBar(SceneObject& root) {
  SceneObject& object = PixelCanvas(root, "InstanceInfoBar", infoBarSortOrder);
  // The buttons hear their presses through the canvas's caller.
  object.AddComponent<CanvasEventCaller>();
  // Added before its widgets exist; the rest of the builder fills in its fields one by one.
  auto& bar = object.AddComponent<InstanceInfoBar>();

  UI::Image& single = OverlayImage(object, "BorderSingle", UI::BuiltinSprites::White(), frameFill);
  bar.borderSingleImage = &single;
  SceneObject& borders = UI::RectTransform::CreateObject("Borders", &object).GetSceneObject();
  Rect(borders).Stretch();
  // The bar is given only the parent of the strips, so the order of this list is also their child
  // order: left, right, bottom, top.
  for (const char* name : {"BorderLeft", "BorderRight", "BorderBottom", "BorderTop"}) {
    UI::Image& strip = OverlayImage(borders, name, UI::BuiltinSprites::RoundedRect(), UI::Color::White());
    strip.SetType(UI::Image::Type::Sliced);
    // Dividing the sprite's corner radius by 4 makes the multiplier shrink the sliced corners to 4
    // units, whatever that radius is.
    strip.SetPixelsPerUnitMultiplier(UI::BuiltinSprites::kRoundedRadius / 4.0f);
  }
  bar.borderParent = &borders;

  // The pivot: a dot in the middle of the rectangle that follows it.
  UI::RectTransform& pivot = UI::RectTransform::CreateObject("PivotFollow", &object);
  // The ring comes first so that the dot draws over it. Diameters of 18 and 10 leave a rim of 4
  // all round, which keeps the pivot visible on light and dark pieces.
  UI::Image& ring = OverlayImage(pivot.GetSceneObject(), "PivotRing", UI::BuiltinSprites::Circle(), UI::Palette::Ink);
  Rect(ring.GetSceneObject()).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {18.0f, 18.0f});
  UI::Image& dot = OverlayImage(pivot.GetSceneObject(), "PivotDot", UI::BuiltinSprites::Circle(), UI::Color::White());
  Rect(dot.GetSceneObject()).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {10.0f, 10.0f});
  bar.instancePivotFollow = &pivot;

  UI::Image& dial = OverlayImage(object, "RotateIndication", UI::BuiltinSprites::Circle(),
                                 {UI::Palette::Accent.r, UI::Palette::Accent.g, UI::Palette::Accent.b, 0.55f});
  dial.SetType(UI::Image::Type::Filled);
  dial.SetFillMethod(UI::Image::FillMethod::Radial360);
  // An empty dial: the fill amount is the share of the full circle that is drawn, so 0.25 would
  // show a quarter turn.
  dial.SetFillAmount(0);
  dial.GetSceneObject().SetActive(false);
  bar.rotateIndication = &dial;

  // The lock signs, in the frame's middle: an icon, or the reason in words.
  struct Sign {
    // Pointers to members let one loop build the three pairs and store each widget in its own
    // field of the bar.
    UI::Image* InstanceInfoBar::*icon;
    UI::Label* InstanceInfoBar::*text;
    const char* name;
  };
  for (const Sign& sign :
       {Sign{&InstanceInfoBar::lockedTranslationIndication, &InstanceInfoBar::lockedTranslationTextIndication,
             "LockedTranslation"},
        Sign{&InstanceInfoBar::lockedScaleIndication, &InstanceInfoBar::lockedScaleTextIndication, "LockedScale"},
        Sign{&InstanceInfoBar::lockedRotationIndication, &InstanceInfoBar::lockedRotationTextIndication,
             "LockedRotation"}}) {
    // As children of the frame image, the signs stay centred on it and disappear when it is
    // hidden, whatever their own active flags say.
    UI::Image& icon =
        OverlayImage(single.GetSceneObject(), std::string(sign.name) + "Indication", LockSprite(), UI::Color::White());
    Rect(icon.GetSceneObject()).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {56.0f, 56.0f});
    icon.GetSceneObject().SetActive(false);
    bar.*sign.icon = &icon;
    UI::Label& text = OverlayLabel(single.GetSceneObject(), std::string(sign.name) + "TextIndication",
                                   UI::Palette::kSmallSize, UI::Palette::TextOnDark);
    // The words share the icon's centre, so showing both at once would overlap them.
    Rect(text.GetSceneObject()).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {320.0f, 56.0f});
    text.GetSceneObject().SetActive(false);
    bar.*sign.text = &text;
  }

  // The buttons and the channel letters, in a row beside the frame.
  SceneObject& holder = UI::RectTransform::CreateObject("GraphicsHolder", &object).GetSceneObject();
  // Three button pitches and four letters of 30 each: 3 x 132 + 120 = 516. A further button or
  // letter needs this width and the offsets below changed together.
  Rect(holder).SetSizeDelta({3 * barButtonStep + 4 * 30.0f, 48.0f});
  bar.graphicsHolder = &Rect(holder);
  bar.buttonPlaceFront = &BarButton(holder, "PlaceFrontButton", "To front", UI::Palette::Accent, 0.0f);
  bar.buttonPlaceBack = &BarButton(holder, "PlaceBackButton", "To back", UI::Palette::AccentDark, barButtonStep);
  bar.buttonVariableEditor =
      &BarButton(holder, "VariableEditorButton", "Variables", UI::Palette::Success, 2 * barButtonStep);
  // Hidden on its own as well, so showing the holder brings up the two depth buttons without this
  // one.
  bar.buttonVariableEditor->GetSceneObject().SetActive(false);
  // Room for four colour-channel letters.
  bar.variableDisplayTextList.resize(4);
  for (int i = 0; i < 4; ++i) {
    UI::Label& letter =
        OverlayLabel(holder, "ChannelLabel" + std::to_string(i), UI::Palette::kBodySize, UI::Color::White());
    // The letters start where a fourth button would, at 396, then 426, 456 and 486. Each is 28
    // wide, which leaves a gap of 2.
    Rect(letter.GetSceneObject())
        .Place({0.0f, 0.5f}, {0.0f, 0.5f}, {3 * barButtonStep + 30.0f * i, 0.0f}, {28.0f, 44.0f});
    letter.GetSceneObject().SetActive(false);
    bar.variableDisplayLabels.push_back(&letter);
  }
  holder.SetActive(false);
  // The strips are switched off one by one while their parent stays active, so each has to be
  // switched on itself.
  for (std::size_t i = 0; i < borders.ChildCount(); ++i) borders.Child(i)->SetActive(false);
  single.GetSceneObject().SetActive(false);
  pivot.GetSceneObject().SetActive(false);
}

// Splits the follower in two: a plain object with a world transform that carries the component,
// and a pixel canvas beside it that holds what is drawn.
void BuildSelectionFollower(SceneObject& root) {
  SceneObject* followerObject = SceneObject::Create("InstanceWorldSpaceFollow", &root);
  followerObject->AddComponent<Platform::Engine::Transform>();
  auto& follow = followerObject->AddComponent<InstanceWorldSpaceFollow>();

  SceneObject& canvas = PixelCanvas(root, "SelectionFollowGraphics", followerSortOrder);
  // The trail under the graphics, head first.
  for (std::size_t i = 0; i < InstanceWorldSpaceFollow::trailLength; ++i) {
    // Created before the holder because later siblings draw on top. The list keeps creation order,
    // so index 0 is the head.
    UI::Image& trailDot =
        OverlayImage(canvas, "TrailDot" + std::to_string(i), UI::BuiltinSprites::Circle(), UI::Palette::Accent);
    trailDot.GetSceneObject().SetActive(false);
    follow.trailDots.push_back(&trailDot);
  }
  SceneObject& holder = UI::RectTransform::CreateObject("GraphicsHolder", &canvas).GetSceneObject();
  Rect(holder).SetPivot({0.5f, 0.5f});
  follow.graphicsHolder = &Rect(holder);

  // Moving: a dot at each side's middle; scaling: a dot at each corner;
  // rotating: a ring around the piece.
  auto dots = [&](const char* name, std::initializer_list<UI::Vector2> anchors) {
    SceneObject& group = UI::RectTransform::CreateObject(name, &holder).GetSceneObject();
    Rect(group).Stretch();
    for (const UI::Vector2 anchor : anchors) {
      UI::Image& mark = OverlayImage(group, "Mark", UI::BuiltinSprites::Circle(), followerColour);
      Rect(mark.GetSceneObject()).Place(anchor, {0.5f, 0.5f}, {0.0f, 0.0f}, {16.0f, 16.0f});
    }
    group.SetActive(false);
    return &group;
  };
  SceneObject* move = dots("MoveGraphics", {{0.5f, 0.0f}, {0.5f, 1.0f}, {0.0f, 0.5f}, {1.0f, 0.5f}});
  SceneObject* scale = dots("ScaleGraphics", {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}});
  UI::Image& ring = OverlayImage(holder, "RotateGraphics", UI::BuiltinSprites::Ring(), followerColour);
  // Negative insets push the ring 12 past each side: a holder 100 wide gets a ring 124 wide.
  Rect(ring.GetSceneObject()).Stretch({-12.0f, -12.0f}, {-12.0f, -12.0f});
  ring.GetSceneObject().SetActive(false);
  using Action = InstanceHandler::ActionType;
  follow.actionTypeGraphicDict[Action::Moving].graphics = {move};
  follow.actionTypeGraphicDict[Action::Rotating].graphics = {&ring.GetSceneObject()};
  follow.actionTypeGraphicDict[Action::Scaling].graphics = {scale};
  // Shares its ring and corner dots with the two entries above. When changing from one action to
  // another, the old entry has to be hidden before the new one is shown, or the shared graphics
  // end up hidden.
  follow.actionTypeGraphicDict[Action::ScalingAndRotating].graphics = {&ring.GetSceneObject(), scale};
  holder.SetActive(false);
}

// Builds the player and goal markers with one shared routine. Unlike the other two overlays, this
// canvas keeps the scaling that AddCanvas gives it, so its units need not be screen pixels.
void BuildImportantInstanceTracker(SceneObject& root) {
  auto& tracker = SceneObject::Create("ImportantInstanceTracker", &root)->AddComponent<ImportantInstanceTracker>();
  SceneObject& canvas = UI::RectTransform::CreateObject("ImportantInstanceMarkers", &root).GetSceneObject();
  UI::Controls::AddCanvas(canvas, markerSortOrder);
  UI::RectTransform& graphicsRoot = UI::RectTransform::CreateObject("GraphicsRoot", &canvas);
  graphicsRoot.Stretch();
  tracker.graphicsRoot = &graphicsRoot;

  using GraphicType = FollowObject::GraphicType;
  struct Look {
    GraphicType key;
    const char* text;
    UI::Color colour;
  };
  // Fills in one marker: a root that is moved as a whole, a child that can turn, and a set of
  // graphics for each look. Both looks occupy the same place, so only one should be active at a
  // time.
  auto build = [&](FollowObject& marker, const char* name, const char* title, UI::Color colour) {
    UI::RectTransform& rootObject = UI::RectTransform::CreateObject(name, &graphicsRoot.GetSceneObject());
    rootObject.SetSizeDelta({150.0f, 112.0f});
    UI::RectTransform& rotate = UI::RectTransform::CreateObject("Rotate", &rootObject.GetSceneObject());
    rotate.Stretch();
    marker.rootObject = &rootObject;
    marker.rotateObject = &rotate;
    // The graphics are appended below, so leftover entries would stay in the lists beside the new
    // ones.
    marker.followGraphicDict.clear();
    // The normal look names the piece; the other asks for a way to it.
    for (const Look& look : {Look{GraphicType::NORMAL, title, colour},
                             Look{GraphicType::BUILDTOREACH, "Build a way here", UI::Palette::Danger}}) {
      auto& graphics = marker.followGraphicDict[look.key].followGraphics;
      // Only the pointer hangs under the turning child. The badge belongs to the root, so its
      // words stay upright when the pointer turns.
      UI::Image& pointer = OverlayImage(rotate.GetSceneObject(), "Pointer", PointerSprite(), look.colour);
      Rect(pointer.GetSceneObject()).Place({0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.0f}, {36.0f, 34.0f});
      UI::Image& badge = OverlayImage(rootObject.GetSceneObject(), "Badge", nullptr, look.colour);
      UI::Controls::RoundCorners(badge, 20.0f);
      // In the root's height of 112 the badge spans 42 to 86 and the unturned pointer 0 to 34,
      // which leaves a gap of 8 between them.
      Rect(badge.GetSceneObject()).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 8.0f}, {150.0f, 44.0f});
      UI::Label& label =
          OverlayLabel(badge.GetSceneObject(), "Label", UI::Palette::kSmallSize, UI::Palette::TextOnDark);
      label.SetText(look.text);
      Rect(label.GetSceneObject()).Stretch({8.0f, 2.0f}, {8.0f, 2.0f});
      // The element type is spelled out because image and label pointers have no common type to
      // deduce. The label must stay last, as the line after the loop relies on it.
      for (UI::Graphic* graphic : std::initializer_list<UI::Graphic*>{&pointer, &badge, &label}) {
        graphic->GetSceneObject().SetActive(false);
        graphics.push_back({graphic});
      }
      // The words stay readable however faint the marker.
      graphics.back().doFade = false;
    }
  };
  build(tracker.playerFollower, "PlayerMarker", "Player", UI::Palette::Accent);
  build(tracker.goalFollower, "GoalMarker", "Goal", UI::Palette::Success);
  // Hides both markers at once. Their graphics are inactive too, so a marker appears only when
  // this root and the graphics of one look are switched on.
  graphicsRoot.GetSceneObject().SetActive(false);
}

}  // namespace TambleEngine::GraphicalInterface::Editor::InstanceOverlayTemplates
