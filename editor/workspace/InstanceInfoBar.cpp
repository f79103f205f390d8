/*
 * Keeps the overlay around the selected instance in step with the selection. Once Init has found
 * the bar and wired its buttons, UpdateCall runs each frame: it reads the selection from
 * InstanceHandler, resets the bar through SetUp when the selection changes, recomputes the
 * rectangles and fades, and hands over to Draw, which puts those values on the widgets. Static
 * calls such as IndicateLockedScale or SetBorderColor work on the same stored bar and change
 * nothing on it while none is known. The widget pointers may be null and are tested before use.
 * The dial's fill and the border colour bypass Draw: their setters write straight to the widgets.
 */
#include "editor/workspace/InstanceInfoBar.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "editing/SortOrderManager.h"
#include "editor/workspace/EditorManager.h"
#include "editor/workspace/InstanceHandler.h"
#include "editor/workspace/SceneLookup.h"
#include "widgets/VariableManager.h"
#include "engine_objects/GameObject.h"
#include "foundation/Debug.h"
#include "level/Instance.h"
#include "level/Scripting/VariableInstance.h"
#include "platform/engine/Clock.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/render/CameraComponent.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "play_screen/UICameraManager.h"

namespace TambleEngine::GraphicalInterface::Editor {

namespace {

float Now() { return static_cast<float>(Platform::Engine::Clock::Time()); }

void Heard(const std::string& call) {
  if (InstanceInfoBar::callHook) InstanceInfoBar::callHook(call);
}

// The share of the screen's height the editor's ribbon takes at the top.
constexpr float ribbonShare = 0.13f;

// Moves a share of the way from one value to the other. The clamp keeps a long frame from
// overshooting: 0.1 s times 14 gives 1.4, which counts as 1 and lands on the target.
float Blend(float from, float to, float factor) { return from + (to - from) * std::clamp(factor, 0.0f, 1.0f); }

void Show(Platform::Engine::Component* widget, bool shown) {
  if (widget && widget->GetSceneObject().ActiveSelf() != shown) widget->GetSceneObject().SetActive(shown);
}

// A widget laid out in screen pixels from the bottom-left corner.
void PlaceInPixels(Platform::UI::RectTransform& rect, const InstanceInfoBar::ScreenRect& area) {
  rect.SetAnchors({0, 0}, {0, 0});
  rect.SetPivot({0.5f, 0.5f});
  rect.SetAnchoredPosition({area.x + area.width / 2, area.y + area.height / 2});
  rect.SetSizeDelta({area.width, area.height});
}

// Puts one lock sign on its widgets. Blending closes in on 0 without quite reaching it, so an
// alpha of 0.01 or less counts as gone and switches the widget off.
void ShowIndication(Platform::UI::Image* icon, Platform::UI::Label* text,
                    const InstanceInfoBar::Indication& indication) {
  if (icon) {
    icon->SetColor({1, 1, 1, indication.iconAlpha});
    Show(icon, indication.iconAlpha > 0.01f);
  }
  if (text) {
    text->SetText(indication.text);
    const Platform::UI::Color colour = indication.textColor;
    text->SetColor({colour.r, colour.g, colour.b, indication.textAlpha});
    Show(text, indication.textAlpha > 0.01f);
  }
}

}  // namespace

InstanceInfoBar* InstanceInfoBar::Instance() {
  // The error is logged but null is still returned, so callers have to check the result.
  if (!singleton) Debug::LogError(std::string(className) + ": Tried getting instance, but it wasn't in scene.");
  return singleton.Get();
}

void InstanceInfoBar::ClickVariableEditorAction(std::function<void()> action) {
  clickVariableEditorAction = std::move(action);
}

void InstanceInfoBar::Init() {
  if (!singleton) {
    singleton = SceneLookup::FindFirst<InstanceInfoBar>(
        "Found too many InstanceInfoBars in the scene, remove one. Found: ",
        "Couldn't find the InstanceInfoBar, there needs to be one in the scene for the editor to work. Drag it out!");
  }
  InstanceInfoBar* bar = singleton.Get();
  // A second call stops here, so it neither wires the buttons again nor drops an action set since
  // the first.
  if (!bar || bar->isInit) return;
  bar->GetSceneObject().SetActive(true);
  if (bar->buttonPlaceFront) bar->buttonPlaceFront->SetOnClick(ClickPlaceFront);
  if (bar->buttonPlaceBack) bar->buttonPlaceBack->SetOnClick(ClickPlaceBack);
  if (bar->buttonVariableEditor) bar->buttonVariableEditor->SetOnClick(ClickVariableEditor);
  // An action set before the bar is initialised is lost here; set it afterwards.
  clickVariableEditorAction = {};
  if (bar->borderParent) {
    bar->borderImageList.clear();
    for (std::size_t i = 0; i < bar->borderParent->ChildCount(); ++i) {
      // Children without an image are skipped. The order of the children matters: Draw pairs
      // images 0 to 3 with the left, right, bottom and top strips.
      if (auto* image = bar->borderParent->Child(i)->GetComponent<Platform::UI::Image>()) {
        bar->borderImageList.push_back(image);
      }
    }
    if (bar->borderImageList.size() != 4)
      Debug::LogError(std::string(shortName) + ": Found the wrong amount of image borders.");
  }
  bar->isInit = true;
  locked = false;
}

InstanceInfoBar::Color InstanceInfoBar::GetNormalBorderColor() {
  Play::Instance* selected = InstanceHandler::CurrentInstance();
  return selected ? EditorManager::GetTagColor(selected->GetTag()) : Color::White();
}

void InstanceInfoBar::SetBorderColor(Color color) {
  Heard("SetBorderColor");
  InstanceInfoBar* bar = singleton.Get();
  if (!bar) return;
  bar->borderColor = color;
  for (Platform::UI::Image* image : bar->borderImageList) image->SetColor(color);
  if (bar->borderSingleImage) {
    // The single image tints the whole frame faintly; the strips carry the colour.
    bar->borderSingleImage->SetColor({color.r, color.g, color.b, 0.12f});
  }
}

// Sets how far the dial is filled and which way it turns. A signed angle is measured against half
// a turn and fills at most half the dial, an unsigned one against a full turn. So 90 degrees gives
// 0.5 * 90 / 180 = 0.25 or 90 / 360 = 0.25, a quarter either way.
void InstanceInfoBar::SetRotationAngle(float angle, bool isSigned) {
  std::ostringstream text;
  text << "SetRotationAngle " << angle << (isSigned ? " signed" : " unsigned");
  Heard(text.str());
  InstanceInfoBar* bar = singleton.Get();
  if (!bar) return;
  const float range = isSigned ? 180.0f : 360.0f;
  const float wrapped = std::fmod(angle, range);
  // Fills in the turning direction.
  bar->dialScaleY = wrapped > 0 ? -std::fabs(bar->dialScaleY) : std::fabs(bar->dialScaleY);
  bar->dialFill = (isSigned ? 0.5f : 1.0f) * std::fabs(wrapped) / range;
  if (Platform::UI::Image* dial = bar->rotateIndication) {
    dial->SetFillAmount(bar->dialFill);
    auto& rect = dial->GetRectTransform();
    const auto scale = rect.LocalScale();
    rect.SetLocalScale({scale.x, bar->dialScaleY, scale.z});
    Show(dial, bar->dialFill > 0);
  }
}

void InstanceInfoBar::Indicate(Indication& indication, const std::string& message) {
  // Each call restarts the time. An empty message leaves the earlier text in place, so a sign that
  // has shown text keeps showing it until a new message or SetUp replaces it.
  indication.untilTime = Now() + lockedIndicationTime;
  if (!message.empty()) indication.text = message;
}

void InstanceInfoBar::IndicateLockedTranslate(const std::string& message) {
  Heard("IndicateLockedTranslate " + message);
  if (InstanceInfoBar* bar = singleton.Get()) Indicate(bar->translation, message);
}

void InstanceInfoBar::IndicateLockedRotation(const std::string& message) {
  Heard("IndicateLockedRotation " + message);
  if (InstanceInfoBar* bar = singleton.Get()) Indicate(bar->rotation, message);
}

void InstanceInfoBar::IndicateLockedScale(const std::string& message) {
  Heard("IndicateLockedScale " + message);
  if (InstanceInfoBar* bar = singleton.Get()) Indicate(bar->scale, message);
}

bool InstanceInfoBar::GetInfoPanelActive() {
  const float now = Now();
  // The pause is extended here and nowhere else, so the fingers are noticed only if this is polled
  // while they touch. Two fingers last seen at 10.0 s keep the panel off until 10.6 s.
  if (Platform::UI::Input::TouchCount() >= 2) infoPanelDeactiveTimer = now + 0.6f;
  return now >= infoPanelDeactiveTimer;
}

// Takes 5 percent off each dimension and keeps the centre: 200 by 100 at the origin becomes 190 by
// 95 at (5, 2.5).
InstanceInfoBar::ScreenRect InstanceInfoBar::ShrunkRect(const ScreenRect& inputRect) {
  const float width = inputRect.width * 0.95f;
  const float height = inputRect.height * 0.95f;
  return {inputRect.x + (inputRect.width - width) / 2, inputRect.y + (inputRect.height - height) / 2, width, height};
}

std::array<InstanceInfoBar::ScreenRect, 4> InstanceInfoBar::FrameStrips(const ScreenRect& inputRect) {
  // The strips lie outside the shrunk rectangle. The bottom and top ones are longer by a margin at
  // each end to fill the corners: with x 5 and width 190 they start at -8 and are 216 wide.
  const ScreenRect r = ShrunkRect(inputRect);
  const float m = borderMargin;
  const float xMax = r.x + r.width;
  const float yMax = r.y + r.height;
  return {{
      {r.x - m, r.y, m, r.height},
      {xMax, r.y, m, r.height},
      {r.x - m, r.y - m, r.width + 2 * m, m},
      {r.x - m, yMax, r.width + 2 * m, m},
  }};
}

void InstanceInfoBar::ClickPlaceFront() {
  if (Play::Instance* selected = InstanceHandler::CurrentInstance()) SortOrderManager::PlaceFront(selected, true);
}

void InstanceInfoBar::ClickPlaceBack() {
  if (Play::Instance* selected = InstanceHandler::CurrentInstance()) SortOrderManager::PlaceBack(selected, true);
}

void InstanceInfoBar::ClickVariableEditor() {
  if (clickVariableEditorAction) clickVariableEditorAction();
}

Play::Instance* InstanceInfoBar::CurrentInstance() const { return currInstance.Get(); }

// Clears the shown state and draws it at once. Forgetting the instance matters: selecting the same
// one again then counts as a change in UpdateCall and runs SetUp.
void InstanceInfoBar::Hide() {
  buttonsShown = false;
  frameShown = false;
  pivotShown = false;
  currInstance.Reset();
  for (Indication* indication : {&translation, &scale, &rotation}) {
    indication->iconAlpha = 0;
    indication->textAlpha = 0;
  }
  Draw();
}

void InstanceInfoBar::PlaceGraphicsHolder() {
  if (!graphicsHolder) return;
  // Above the frame, or under it when it would reach into the editor's ribbon
  // across the top; kept on the screen.
  const ScreenRect frame{strips[2].x, strips[2].y, strips[2].width, strips[3].y + strips[3].height - strips[2].y};
  const auto size = graphicsHolder->SizeDelta();
  const float screenWidth = static_cast<float>(Platform::UI::Screen::Width());
  const float screenHeight = static_cast<float>(Platform::UI::Screen::Height());
  const float gap = 8.0f;
  float y = frame.y + frame.height + gap;
  // On a screen 1000 high the ribbon starts at 870. A holder 100 high above a frame ending at 800
  // would reach 908, so it goes below the frame instead.
  if (y + size.y > screenHeight * (1.0f - ribbonShare)) y = frame.y - gap - size.y;
  // std::clamp needs an upper bound no smaller than its lower one; the inner max ensures this when
  // the holder is larger than the screen.
  y = std::clamp(y, 0.0f, std::max(0.0f, screenHeight - size.y));
  const float x = std::clamp(frame.x + frame.width / 2 - size.x / 2, 0.0f, std::max(0.0f, screenWidth - size.x));
  holderRect = {x, y, size.x, size.y};
  PlaceInPixels(*graphicsHolder, holderRect);
}

std::vector<InstanceInfoBar::ScreenRect> InstanceInfoBar::CoveredRects() const {
  std::vector<ScreenRect> covered;
  if (frameShown) {
    covered.push_back({strips[2].x, strips[2].y, strips[2].width, strips[3].y + strips[3].height - strips[2].y});
  }
  if (buttonsShown && graphicsHolder) covered.push_back(holderRect);
  return covered;
}

void InstanceInfoBar::Draw() {
  for (std::size_t i = 0; i < borderImageList.size() && i < strips.size(); ++i) {
    Show(borderImageList[i], frameShown);
    if (frameShown) PlaceInPixels(borderImageList[i]->GetRectTransform(), strips[i]);
  }
  if (borderSingleImage) {
    Show(borderSingleImage, frameShown);
    if (frameShown) PlaceInPixels(borderSingleImage->GetRectTransform(), singleBorder);
  }
  if (instancePivotFollow) {
    Show(instancePivotFollow, pivotShown);
    if (pivotShown) PlaceInPixels(*instancePivotFollow, pivotRect);
  }
  if (rotateIndication && frameShown) {
    // The dial takes 80 percent of the frame's shorter side, within 48 to 160 pixels: a 100 by 300
    // frame gives 80, a 400 by 400 one 160.
    const float side = std::clamp(std::min(singleBorder.width, singleBorder.height) * 0.8f, 48.0f, 160.0f);
    PlaceInPixels(rotateIndication->GetRectTransform(),
                  {singleBorder.x + singleBorder.width / 2 - side / 2,
                   singleBorder.y + singleBorder.height / 2 - side / 2, side, side});
  }
  // Draw can hide the dial but does not show it; SetRotationAngle does that when the fill is above
  // 0.
  if (!frameShown) Show(rotateIndication, false);
  if (graphicsHolder) {
    Show(graphicsHolder, buttonsShown);
    if (buttonsShown) PlaceGraphicsHolder();
  }
  Show(buttonVariableEditor, buttonsShown && static_cast<bool>(clickVariableEditorAction));
  ShowIndication(lockedTranslationIndication, lockedTranslationTextIndication, translation);
  ShowIndication(lockedScaleIndication, lockedScaleTextIndication, scale);
  ShowIndication(lockedRotationIndication, lockedRotationTextIndication, rotation);
  for (std::size_t i = 0; i < variableDisplayLabels.size(); ++i) {
    Platform::UI::Label* widget = variableDisplayLabels[i];
    const Label* label = i < variableDisplayTextList.size() ? &variableDisplayTextList[i] : nullptr;
    if (!widget) continue;
    Show(widget, label && label->shown && buttonsShown);
    if (label && label->shown) {
      widget->SetText(label->text);
      widget->SetColor(label->color);
    }
  }
}

// Starts afresh for a new selection. Visible(false) therefore lasts until the selection changes,
// and lock signs of the previous instance do not carry over.
void InstanceInfoBar::SetUp(Play::Instance* selected) {
  currInstance = InstanceReference(selected);
  visible = true;
  for (Indication* indication : {&translation, &scale, &rotation}) {
    indication->untilTime = 0;
    indication->iconAlpha = 0;
    indication->textAlpha = 0;
    indication->text.clear();
  }
  FillLabels();
}

// Reads the channel values once per SetUp, so a later change of a variable does not reach the
// labels until the bar is set up again.
void InstanceInfoBar::FillLabels() {
  for (Label& label : variableDisplayTextList) label.shown = false;
  const InstanceHandler::BehaviorData* data = InstanceHandler::CurrentBehaviorData();
  if (!data) return;
  const std::string channelTag[] = {"ChannelABC"};
  std::size_t next = 0;
  for (const auto& [variable, description] : data->VariableList()) {
    if (next >= variableDisplayTextList.size()) break;
    if (!variable || !description || !description->HasTag(channelTag)) continue;
    float value = variable->GetValue<float>().second;
    Label& label = variableDisplayTextList[next++];
    Platform::Render::Color color;
    VariableManager::HandleChannelABC(value, label.text, color);
    label.color = {color.r, color.g, color.b, color.a};
    label.shown = true;
  }
}

// A sign with text shows the text, one without shows the icon. The other alpha is set to 0 at once
// so that the two do not overlap while fading.
void InstanceInfoBar::Fade(Indication& indication, float factor, float now) {
  const float target = now < indication.untilTime ? 1.0f : 0.0f;
  if (indication.text.empty()) {
    indication.iconAlpha = Blend(indication.iconAlpha, target, factor);
    indication.textAlpha = 0;
  } else {
    indication.iconAlpha = 0;
    indication.textAlpha = Blend(indication.textAlpha, target, factor);
  }
}

void InstanceInfoBar::UpdateCall() {
  InstanceInfoBar* bar = singleton.Get();
  if (!bar) return;
  ++bar->frameUpdates;
  Play::Instance* selected = InstanceHandler::CurrentInstance();
  InstanceHandler* handler = InstanceHandler::Singleton();
  if (EditorManager::Mode() == EditorManager::EditorMode::PLAY || !selected || !handler ||
      !handler->GetSceneObject().ActiveInHierarchy() || !bar->isInit) {
    bar->Hide();
    // Hide does not touch the dial's fill, so an angle of 0 empties it; otherwise DialFill would
    // still report the old turn.
    SetRotationAngle(0, true);
    return;
  }
  if (selected != bar->currInstance.Get()) bar->SetUp(selected);
  // Locked takes down both the buttons and the frame, Visible just the buttons.
  bar->buttonsShown = !locked && visible;
  if (auto* own = Platform::Engine::Transform::Of(bar->GetSceneObject())) own->SetLocalPosition({0, 0, 100});

  const float now = Now();
  // Scales the fade with the frame time: at 60 frames a second the factor is about 0.23, so each
  // frame covers some 23 percent of what is left.
  const float factor = static_cast<float>(Platform::Engine::Clock::DeltaTime()) * 14.0f;
  for (Indication* indication : {&bar->translation, &bar->scale, &bar->rotation}) Fade(*indication, factor, now);

  const ScreenRect input = InstanceHandler::InputRect();
  bar->frameShown = !locked;
  if (bar->frameShown) {
    bar->strips = FrameStrips(input);
    bar->singleBorder = ShrunkRect(input);
  }

  bar->pivotShown = false;
  // No such rectangle, camera or game object means no pivot mark this frame. Otherwise its size
  // comes from that rectangle and its centre from the object's projected position.
  if (const auto unchanged = InstanceHandler::InputUnchangedRect()) {
    UICameraManager::Camera* camera = UICameraManager::WorldCamera();
    DataType::GameObject* gameObject = selected->GetGameObject();
    if (camera && gameObject) {
      const auto position = gameObject->Position();
      const auto screen = camera->View().WorldToScreenPoint({position.x, position.y, position.z});
      bar->pivotRect = {screen.x - unchanged->width / 2, screen.y - unchanged->height / 2, unchanged->width,
                        unchanged->height};
      bar->pivotShown = !locked;
    }
  }
  bar->Draw();
}

void InstanceInfoBar::ResetForTests() {
  singleton = nullptr;
  locked = false;
  visible = true;
  clickVariableEditorAction = {};
  infoPanelDeactiveTimer = 0;
}

}  // namespace TambleEngine::GraphicalInterface::Editor
